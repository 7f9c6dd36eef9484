/*
 * Holds the fixed list of countries with their flags and serves it as names, as file paths, as
 * loaded pictures and as the options of a dropdown. The constant table is the single source:
 * lookups scan it by exact name, fileOf() turns a flag entry into a path, and flagPicture() loads
 * that flag through the sprite library. The names and the dropdown options are made in table
 * order, so an index means the same country in both.
 */
#include "online/countries.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/render/sprite_library.h"
#include "platform/ui/dropdown.h"

namespace game::online {
namespace {

// A country and its flag: an ISO code of Debian's set, or a file of the game's
// own below the sprite folder (a code that starts with "countries/").
struct CountryFlag {
    std::string_view name;
    // Two forms are told apart by their prefix alone: "fr" becomes fr.svg in Debian's flag folder,
    // while "countries/england.svg" already carries its folder and extension.
    std::string_view flag;
};

// In the dropdown's order. Wales and Scotland are in Debian's set under names
// of their own; Caribbean Netherlands is Bonaire's code, Saint Helena,
// Ascension and Tristan da Cunha shares Saint Helena's.
// Four to a line, in the list's order.
// clang-format off
constexpr std::array<CountryFlag, countryCount> countries = {{
    {"Afghanistan", "af"}, {"Åland Islands", "ax"}, {"Albania", "al"}, {"Algeria", "dz"},
    {"American Samoa", "as"}, {"Andorra", "ad"}, {"Angola", "ao"}, {"Anguilla", "ai"},
    {"Antarctica", "aq"}, {"Antigua and Barbuda", "ag"}, {"Argentina", "ar"}, {"Armenia", "am"},
    {"Aruba", "aw"}, {"Australia", "au"}, {"Austria", "at"}, {"Azerbaijan", "az"},
    {"Bahamas", "bs"}, {"Bahrain", "bh"}, {"Bangladesh", "bd"}, {"Barbados", "bb"},
    {"Belarus", "by"}, {"Belgium", "be"}, {"Belize", "bz"}, {"Benin", "bj"},
    {"Bermuda", "bm"}, {"Bhutan", "bt"}, {"Bolivia", "bo"}, {"Bosnia and Herzegovina", "ba"},
    {"Botswana", "bw"}, {"Bouvet Island", "bv"}, {"Brazil", "br"}, {"British Indian Ocean Territory", "io"},
    {"British Virgin Islands", "vg"}, {"Brunei", "bn"}, {"Bulgaria", "bg"}, {"Burkina Faso", "bf"},
    {"Burundi", "bi"}, {"Cambodia", "kh"}, {"Cameroon", "cm"}, {"Canada", "ca"},
    {"Cape Verde", "cv"}, {"Caribbean Netherlands", "bq"}, {"Cayman Islands", "ky"},
    {"Central African Republic", "cf"}, {"Chad", "td"}, {"Chile", "cl"}, {"China", "cn"},
    {"Christmas Island", "cx"}, {"Cocos Islands", "cc"}, {"Colombia", "co"}, {"Comoros", "km"},
    {"Congo", "cg"}, {"Cook Islands", "ck"}, {"Costa Rica", "cr"}, {"Côte d'Ivoire", "ci"},
    {"Croatia", "hr"}, {"Cuba", "cu"}, {"Curaçao", "cw"}, {"Cyprus", "cy"},
    {"Czechia", "cz"}, {"Denmark", "dk"}, {"Djibouti", "dj"}, {"Dominica", "dm"},
    {"Dominican Republic", "do"}, {"DR Congo", "cd"}, {"Ecuador", "ec"}, {"Egypt", "eg"},
    {"El Salvador", "sv"}, {"England", "countries/england.svg"}, {"Equatorial Guinea", "gq"}, {"Eritrea", "er"},
    {"Estonia", "ee"}, {"Eswatini", "sz"}, {"Ethiopia", "et"}, {"Falkland Islands", "fk"},
    {"Faroe Islands", "fo"}, {"Fiji", "fj"}, {"Finland", "fi"}, {"France", "fr"},
    {"French Guiana", "gf"}, {"French Polynesia", "pf"}, {"French Southern and Antarctic Lands", "tf"},
    {"Gabon", "ga"}, {"Gambia", "gm"}, {"Georgia", "ge"}, {"Germany", "de"},
    {"Ghana", "gh"}, {"Gibraltar", "gi"}, {"Greece", "gr"}, {"Greenland", "gl"},
    {"Grenada", "gd"}, {"Guadeloupe", "gp"}, {"Guam", "gu"}, {"Guatemala", "gt"},
    {"Guernsey", "gg"}, {"Guinea", "gn"}, {"Guinea-Bissau", "gw"}, {"Guyana", "gy"},
    {"Haiti", "ht"}, {"Heard Island and McDonald Islands", "hm"}, {"Honduras", "hn"}, {"Hong Kong", "hk"},
    {"Hungary", "hu"}, {"Iceland", "is"}, {"India", "in"}, {"Indonesia", "id"},
    {"Iran", "ir"}, {"Iraq", "iq"}, {"Ireland", "ie"}, {"Isle of Man", "im"},
    {"Israel", "il"}, {"Italy", "it"}, {"Jamaica", "jm"}, {"Japan", "jp"},
    {"Jersey", "je"}, {"Jordan", "jo"}, {"Kazakhstan", "kz"}, {"Kenya", "ke"},
    {"Kiribati", "ki"}, {"Kosovo", "countries/kosovo.svg"}, {"Kuwait", "kw"}, {"Kyrgyzstan", "kg"},
    {"Laos", "la"}, {"Latvia", "lv"}, {"Lebanon", "lb"}, {"Lesotho", "ls"},
    {"Liberia", "lr"}, {"Libya", "ly"}, {"Liechtenstein", "li"}, {"Lithuania", "lt"},
    {"Luxembourg", "lu"}, {"Macau", "mo"}, {"Madagascar", "mg"}, {"Malawi", "mw"},
    {"Malaysia", "my"}, {"Maldives", "mv"}, {"Mali", "ml"}, {"Malta", "mt"},
    {"Marshall Islands", "mh"}, {"Martinique", "mq"}, {"Mauritania", "mr"}, {"Mauritius", "mu"},
    {"Mayotte", "yt"}, {"Mexico", "mx"}, {"Micronesia", "fm"}, {"Moldova", "md"},
    {"Monaco", "mc"}, {"Mongolia", "mn"}, {"Montenegro", "me"}, {"Montserrat", "ms"},
    {"Morocco", "ma"}, {"Mozambique", "mz"}, {"Myanmar", "mm"}, {"Namibia", "na"},
    {"Nauru", "nr"}, {"Nepal", "np"}, {"Netherlands", "nl"}, {"New Caledonia", "nc"},
    {"New Zealand", "nz"}, {"Nicaragua", "ni"}, {"Niger", "ne"}, {"Nigeria", "ng"},
    {"Niue", "nu"}, {"Norfolk Island", "nf"}, {"North Korea", "kp"}, {"North Macedonia", "mk"},
    {"Northern Ireland", "countries/northern_ireland.svg"}, {"Northern Mariana Islands", "mp"}, {"Norway", "no"},
    {"Oman", "om"}, {"Pakistan", "pk"}, {"Palau", "pw"}, {"Palestine", "ps"},
    {"Panama", "pa"}, {"Papua New Guinea", "pg"}, {"Paraguay", "py"}, {"Peru", "pe"},
    {"Philippines", "ph"}, {"Pitcairn Islands", "pn"}, {"Poland", "pl"}, {"Portugal", "pt"},
    {"Puerto Rico", "pr"}, {"Qatar", "qa"}, {"Réunion", "re"}, {"Romania", "ro"},
    {"Russia", "ru"}, {"Rwanda", "rw"}, {"Saint Barthélemy", "bl"},
    {"Saint Helena, Ascension and Tristan da Cunha", "sh"}, {"Saint Kitts and Nevis", "kn"},
    {"Saint Lucia", "lc"}, {"Saint Martin", "mf"}, {"Saint Pierre and Miquelon", "pm"},
    {"Saint Vincent and the Grenadines", "vc"}, {"Samoa", "ws"}, {"San Marino", "sm"},
    {"Sao Tome and Principe", "st"}, {"Saudi Arabia", "sa"}, {"Scotland", "_scotland"}, {"Senegal", "sn"},
    {"Serbia", "rs"}, {"Seychelles", "sc"}, {"Sierra Leone", "sl"}, {"Singapore", "sg"},
    {"Sint Maarten", "sx"}, {"Slovakia", "sk"}, {"Slovenia", "si"}, {"Solomon Islands", "sb"},
    {"Somalia", "so"}, {"South Africa", "za"}, {"South Georgia", "gs"}, {"South Korea", "kr"},
    {"South Sudan", "ss"}, {"Spain", "es"}, {"Sri Lanka", "lk"}, {"Sudan", "sd"},
    {"Suriname", "sr"}, {"Svalbard and Jan Mayen", "sj"}, {"Sweden", "se"}, {"Switzerland", "ch"},
    {"Syria", "sy"}, {"Taiwan", "tw"}, {"Tajikistan", "tj"}, {"Thailand", "th"},
    {"Timor-Leste", "tl"}, {"Togo", "tg"}, {"Tokelau", "tk"}, {"Tonga", "to"},
    {"Trinidad and Tobago", "tt"}, {"Tunisia", "tn"}, {"Turkey", "tr"}, {"Turkmenistan", "tm"},
    {"Turks and Caicos Islands", "tc"}, {"Tuvalu", "tv"}, {"Uganda", "ug"}, {"Ukraine", "ua"},
    {"United Arab Emirates", "ae"}, {"United Kingdom", "gb"}, {"United States Minor Outlying Islands", "um"},
    {"United States of America", "us"}, {"United States Virgin Islands", "vi"}, {"Uruguay", "uy"},
    {"Uzbekistan", "uz"}, {"Vanuatu", "vu"}, {"Vatican City", "va"}, {"Venezuela", "ve"},
    {"Vietnam", "vn"}, {"Wales", "_wales"}, {"Wallis and Futuna", "wf"}, {"Western Sahara", "eh"},
    {"Yemen", "ye"}, {"Zambia", "zm"}, {"Zimbabwe", "zw"},
}};
// clang-format on

constexpr std::string_view ownFlagPrefix = "countries/";

// Names such as "_scotland" and "_wales" lack the prefix, so they are looked for in Debian's
// folder like the ISO codes.
bool isOwnFlag(std::string_view flag) { return flag.starts_with(ownFlagPrefix); }

// Compares whole names byte for byte, so case and accents must match the table: "france" or "Aland
// Islands" finds nothing. The pointer leads into the constant table, stays valid for the whole
// program and is null for an unknown name.
const CountryFlag* find(std::string_view name) {
    const auto it = std::find_if(countries.begin(), countries.end(),
                                 [name](const CountryFlag& country) { return country.name == name; });
    return it != countries.end() ? &*it : nullptr;
}

// Only puts a path together and does not look whether the file exists. "France" gives fr.svg below
// debianFlagFolder, "Kosovo" gives sprites/countries/kosovo.svg.
std::filesystem::path fileOf(const CountryFlag& country) {
    // The flag text already begins with "countries/", so only the sprite folder goes in front and
    // no extension is added.
    if (isOwnFlag(country.flag)) return std::filesystem::path("sprites") / std::string(country.flag);
    return std::filesystem::path(std::string(debianFlagFolder)) / (std::string(country.flag) + ".svg");
}

}  // namespace

// The reference stays valid for the whole program, and the views in it point at the table's string
// literals, so callers may keep either without copying.
const std::array<std::string_view, countryCount>& countryNames() {
    // Built on the first call and reused after that; the language makes this initialisation happen
    // once even if several threads arrive together.
    static const std::array<std::string_view, countryCount> names = [] {
        std::array<std::string_view, countryCount> made{};
        std::transform(countries.begin(), countries.end(), made.begin(),
                       [](const CountryFlag& country) { return country.name; });
        return made;
    }();
    return names;
}

// An unknown or empty name gives nullopt, so a caller can tell a country missing from the list
// from a path.
std::optional<std::filesystem::path> flagFile(std::string_view name) {
    const CountryFlag* country = find(name);
    if (country == nullptr) return std::nullopt;
    return fileOf(*country);
}

// Makes a new map on each call, which the caller owns. It is sorted by the bytes of the names, not
// in the dropdown's order: "Åland Islands" comes after "Zimbabwe", because its first byte is above
// the ASCII letters. The transparent std::less<> lets callers search with a string_view without
// building a string.
std::map<std::string, std::filesystem::path, std::less<>> flagTable() {
    std::map<std::string, std::filesystem::path, std::less<>> table;
    // emplace keeps the first entry if a name ever appears twice, which is also the one find()
    // would return.
    for (const CountryFlag& country : countries) table.emplace(std::string(country.name), fileOf(country));
    return table;
}

// Gives a null picture for an empty name, an unknown name or a missing library, so callers need no
// test of their own before asking.
platform::render::SpriteRef flagPicture(std::string_view name, platform::render::SpriteLibrary* sprites) {
    const CountryFlag* country = name.empty() ? nullptr : find(name);
    if (country == nullptr || sprites == nullptr) return nullptr;
    // Every flag, Debian's and ours, is drawn on a 640x480 page.
    constexpr float flagWidth = 640.0f;
    // Both sizes go to getFile() for every flag, so a new flag file has to be drawn on a page of
    // the same 4:3 shape to fit them.
    constexpr float flagHeight = 480.0f;
    // Our own flags are taken from the library's root here, not from the relative "sprites" folder
    // that fileOf() uses; Debian's flags have the same path in both.
    const std::filesystem::path file =
        isOwnFlag(country->flag) ? sprites->root() / std::string(country->flag) : fileOf(*country);
    // The name handed over with the file is made from the country, not the code: Germany's is
    // "countries/Germany", though its file is de.svg.
    return sprites->getFile(file, "countries/" + std::string(country->name), flagWidth, flagHeight);
}

// Replaces whatever options the dropdown had. Without a sprite library the list is still filled,
// with names and null pictures.
void fillCountries(platform::ui::Dropdown& dropdown, platform::render::SpriteLibrary* sprites) {
    std::vector<platform::ui::DropdownOption> options;
    options.reserve(countries.size());
    for (const CountryFlag& country : countries)
        options.push_back({std::string(country.name), flagPicture(country.name, sprites)});
    // The old options must go before the new ones are added; otherwise the new countries would
    // follow them and the indices would no longer match countryNames().
    dropdown.clearOptions();
    dropdown.addOptions(std::move(options));
    // Index 0 is the table's first entry, Afghanistan. It is set only after the options are in, so
    // that it refers to the new list, and the shown value is refreshed last, once the choice is
    // made.
    dropdown.setValue(0);
    dropdown.select();
    dropdown.refreshShownValue();
}

}  // namespace game::online
