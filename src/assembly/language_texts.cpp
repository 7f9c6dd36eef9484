/*
 * Refills the shared text table by layering: the English entries are read first, the chosen
 * language's are written over them, and the finished table replaces the old one in a single step.
 * The table object itself stays the same, so references to it remain valid.
 */
#include "assembly/language_texts.h"

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/text_table.h"

namespace game::assembly {

LanguageTexts::LanguageTexts(platform::PrefsStore& store, const platform::Resources& resources,
                             std::string deviceLanguage, platform::ui::TextTable& texts)
    : i18n_(store, resources, std::move(deviceLanguage)), resources_(resources), texts_(texts) {}

void LanguageTexts::refresh() {
    i18n_.sceneLoaded();
    const std::string code = i18n_.codeToLoad();
    const platform::ui::TextTable* chosen = i18n_.LoadLanguage();

    if (chosen != nullptr && code == "en") {
        texts_ = *chosen;  // English is the language: no table beneath it to read again
        return;
    }
    platform::ui::TextTable merged;
    if (const std::optional<std::string> english = resources_.readText("I18n/en")) {
        auto read = platform::ui::TextTable::parse(*english);
        if (!read.error.empty())
            platform::log::error("I18n: I18n/en line " + std::to_string(read.errorLine) + ": " + read.error);
        merged = std::move(read.table);
    }
    if (chosen == nullptr) {
        // No table at all: keep what the service holds rather than blanking every text.
        if (merged.size() == 0) return;
    } else {
        for (const auto& [id, english] : merged.entries()) {
            // The set's insert reports whether the key is new: a gap "fr/play" is logged on the
            // first refresh and skipped on later ones. Testing contains first keeps translated
            // identifiers out of the set.
            if (chosen->contains(id) || !reportedGaps_.insert(code + "/" + id).second) continue;
            platform::log::warning("I18n: I18n/" + code + " has no \"" + id + "\"; shown in English");
        }
        // Overwrites the English entry of the same identifier and also adds those that English
        // lacks.
        for (const auto& [id, text] : chosen->entries()) merged.set(id, text);
    }
    texts_ = std::move(merged);
}

}  // namespace game::assembly
