#pragma once
// The interface's language: which of the 17 tables the texts come from.
//
// The player picks a language in the main page's dropdown ("chossenLang" holds
// its position + 1); until then the device's own language is used when it is
// one of the first 15 of the list, otherwise English. Persian and Hindi are
// reached only by choosing them. Every load of a table also stores the
// position of the device's language under "theLang" (0 when it is not one of
// them), which the dropdown starts from.
//
// A table is the text resource "I18n/<code>" (platform::ui::TextTable's line
// format). It is read once per language and scene load, however many texts of
// the scene ask for it: `LoadLanguage` answers the table already read when the
// code is the same and no scene was loaded since.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/text_table.h"

namespace platform {
class PrefsStore;
class Resources;
}  // namespace platform

namespace game::online {

struct Language {
    std::string_view code;   // the table's name: "I18n/" + code
    std::string_view name;   // in English, for the log
    std::string_view label;  // what the dropdown's label shows once chosen
};

// In dropdown order: position p is stored as p + 1 under "chossenLang".
extern const std::array<Language, 17> languages;

// The position of `code` in `languages`, or nullopt.
std::optional<int> positionOfLanguage(std::string_view code);

// The platform's language code as the game names it: two lowercase letters,
// with the old codes "in" (Indonesian), "iw" (Hebrew) and "sh" (Serbo-Croatian),
// "zh" for every form of Chinese, and "en" for anything that is not a language
// code at all.
std::string languageCodeOf(std::string_view platformLanguage);

class I18n {
public:
    // `deviceLanguage` is the platform's report (platform::device::Device::language()).
    I18n(platform::PrefsStore& store, const platform::Resources& resources, std::string deviceLanguage);

    // The device's language code (lowercase), not the chosen one.
    std::string GetLanguage() const { return languageCodeOf(deviceLanguage_); }

    // Stores "theLang", then gives the table of the chosen language, or of the
    // device's, falling back to English when that table is missing. Null when
    // not even the English table exists (logged): the texts then keep what the
    // scene gave them. A repeated identifier stops the table at that line
    // (logged); the entries before it stay.
    const platform::ui::TextTable* LoadLanguage();

    // A scene was loaded: the next LoadLanguage reads its table again, so a
    // table changed on disk or a language chosen meanwhile shows.
    void sceneLoaded() { loaded_.reset(); }

    // The code of the table LoadLanguage would read now.
    std::string codeToLoad() const;

private:
    struct Loaded {
        std::string code;  // the code asked for (the table may be the English fallback)
        std::unique_ptr<platform::ui::TextTable> table;  // null: no table at all
    };
    std::unique_ptr<platform::ui::TextTable> read(std::string_view code) const;

    platform::PrefsStore& store_;
    const platform::Resources& resources_;
    std::string deviceLanguage_;
    std::optional<Loaded> loaded_;
};

}  // namespace game::online
