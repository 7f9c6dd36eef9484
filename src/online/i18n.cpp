/*
 * Chooses which language table the texts use, reads it and keeps it for later calls. LoadLanguage
 * leads: it stores the device's position, takes the code from codeToLoad, and calls read only when
 * no table is kept under that code. The player's stored choice comes before the device's language,
 * and English is the last resort.
 */
#include "online/i18n.h"

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"

namespace game::online {
namespace {

// The device languages that pick their own table; every other one, Persian and
// Hindi among them, reads English until the player chooses.
constexpr int reachableFromTheDevice = 15;

}  // namespace

// Saved numbers are positions in this list, so a new entry placed before German would make a
// stored 3 load another table. The first 15 entries are also the ones a device language can
// select.
const std::array<Language, 17> languages{{
    {"en", "English", "language"},
    // The Arabic and Persian labels are stored already joined, in display order.
    {"ar", "Arabic", "\uFE94\uFED0\uFEE0\uFEDF\uFE8D"},
    {"de", "German", "Sprache"},
    {"nl", "Dutch", "taal"},
    {"fr", "French", "la langue"},
    {"in", "Indonesian", "bahasa"},
    {"it", "Italian", "linguaggio"},
    {"pl", "Polish", "język"},
    {"pt", "Portuguese", "língua"},
    {"ro", "Romanian", "limba"},
    {"es", "Spanish", "el idioma"},
    {"sv", "Swedish", "språk"},
    {"tr", "Turkish", "dil"},
    {"ru", "Russian", "язык"},
    {"uk", "Ukrainian", "мова"},
    {"fa", "Persian", "\uFEE5\uFE8E\uFE91\uFEAF"},
    {"hi", "Hindi", "भाषा"},
}};

std::optional<int> positionOfLanguage(std::string_view code) {
    for (std::size_t p = 0; p < languages.size(); ++p)
        if (languages[p].code == code) return static_cast<int>(p);
    return std::nullopt;
}

std::string languageCodeOf(std::string_view platformLanguage) {
    std::string code;
    for (const char c : platformLanguage) {
        if (c >= 'A' && c <= 'Z') {
            code.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (c >= 'a' && c <= 'z') {
            code.push_back(c);
        } else {
            break;  // "pt_BR", "zh-Hant": the language part only
        }
    }
    // The list names Indonesian "in"; without this step an Indonesian device would read English.
    if (code == "id") return "in";
    if (code == "he") return "iw";
    if (code == "zh" || code == "zho" || code == "chi") return "zh";
    // "fil" or an empty report becomes "en". Two letters pass even when the list lacks them, and
    // codeToLoad then answers "en".
    return code.size() == 2 ? code : "en";
}

I18n::I18n(platform::PrefsStore& store, const platform::Resources& resources, std::string deviceLanguage)
    : store_(store), resources_(resources), deviceLanguage_(std::move(deviceLanguage)) {}

std::string I18n::codeToLoad() const {
    const int chosen = store_.getInt(progress::key::chossenLang);
    // 17 gives index 16, Hindi; 0 or 18 counts as no choice and leaves it to the device.
    if (chosen >= 1 && chosen <= static_cast<int>(languages.size()))
        return std::string(languages[static_cast<std::size_t>(chosen - 1)].code);
    const std::optional<int> device = positionOfLanguage(GetLanguage());
    if (device && *device < reachableFromTheDevice) return std::string(languages[static_cast<std::size_t>(*device)].code);
    return "en";
}

const platform::ui::TextTable* I18n::LoadLanguage() {
    const std::optional<int> device = positionOfLanguage(GetLanguage());
    store_.setInt(progress::key::theLang, device && *device < reachableFromTheDevice ? *device : 0);

    const std::string code = codeToLoad();
    // The code compared is the one asked for, so a language that fell back to English, or found no
    // table, is not read again until a scene loads.
    if (loaded_ && loaded_->code == code) return loaded_->table.get();
    std::unique_ptr<platform::ui::TextTable> table = read(code);
    if (!table && code != "en") table = read("en");
    if (!table) platform::log::error("File not found for I18n: Assets/Resources/I18n/" + code + ".txt");
    // Replacing the kept table frees the one before, so a pointer returned earlier must not be
    // used after this.
    loaded_ = Loaded{code, std::move(table)};
    return loaded_->table.get();
}

std::unique_ptr<platform::ui::TextTable> I18n::read(std::string_view code) const {
    const std::string path = "I18n/" + std::string(code);
    const std::optional<std::string> text = resources_.readText(path);
    // Only a missing text gives null and so the English fallback; a table with a faulty line is
    // still returned, cut short.
    if (!text) return nullptr;
    auto read = platform::ui::TextTable::parse(*text);
    if (!read.error.empty())
        platform::log::error("I18n: " + path + " line " + std::to_string(read.errorLine) + ": " + read.error +
                             "; the table stops there");
    return std::make_unique<platform::ui::TextTable>(std::move(read.table));
}

}  // namespace game::online
