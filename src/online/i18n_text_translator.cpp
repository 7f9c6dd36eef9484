#include "online/i18n_text_translator.h"

#include "online/i18n.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text.h"
#include "progress/keys.h"

namespace game::online {
namespace {

// "chossenLang" of Arabic: its position (1) plus one.
constexpr int arabicChosen = 2;

}  // namespace

void I18nTextTranslator::start() {
    auto* text = gameObject().getComponent<platform::ui::Text>();
    I18n* i18n = engine().service<I18n>();
    if (text == nullptr || i18n == nullptr) {
        platform::log::error("I18nTextTranslator on \"" + gameObject().name() + "\": " +
                             (text == nullptr ? "no text on its object" : "no language service"));
        return;
    }
    if (TextId == "ISOCode") {
        text->setText(i18n->GetLanguage());
    } else if (const auto* store = engine().service<platform::PrefsStore>();
               store != nullptr && store->getInt(progress::key::chossenLang) == arabicChosen) {
        text->setFont(myNewFont);
    }
    const platform::ui::TextTable* table = i18n->LoadLanguage();
    if (table == nullptr) return;
    if (const std::string* entry = table->find(TextId)) text->setText(*entry);
}

}  // namespace game::online
