#include "online/language_dropdown.h"

#include "online/i18n.h"
#include "platform/core/engine.h"
#include "platform/core/scene_registry.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"

namespace game::online {

void dropdown::start() {
    auto* store = engine().service<platform::PrefsStore>();
    if (store == nullptr || !languageDropdown) return;
    firstLoad = true;
    const int chosen = store->getInt(progress::key::chossenLang);
    const int position = chosen != 0 ? chosen - 1 : store->getInt(progress::key::theLang);
    // The label names the language the list stands at, even when it does not move.
    if (dropValue && position == languageDropdown->value() && position >= 0 &&
        position < static_cast<int>(languages.size()))
        dropValue->setText(std::string(languages[static_cast<std::size_t>(position)].label));
    // Reports through the value-changed event (HandleInputData) only when it moves.
    languageDropdown->setValue(position);
    firstLoad = false;
}

void dropdown::HandleInputData(int position) {
    if (position < 0 || position >= static_cast<int>(languages.size())) return;
    if (dropValue) dropValue->setText(std::string(languages[static_cast<std::size_t>(position)].label));
    if (auto* store = engine().service<platform::PrefsStore>()) store->setInt(progress::key::chossenLang, position + 1);
    if (firstLoad) {
        firstLoad = false;
        return;
    }
    engine().scenes().load("main");
}

}  // namespace game::online
