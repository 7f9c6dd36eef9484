// The seventeen interface tables under assets/i18n against the English one.
// English is the table the texts are written in first; every other language
// must carry exactly its identifiers, in its order, with every "{name}" the
// code fills, so that no language shows an identifier instead of a word or a
// raw placeholder. When a check fails it names the table and the identifiers.

#include "art_files.h"
#include "platform/ui/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using platform::ui::TextTable;

namespace {

// The language dropdown's order; "in" is Indonesian.
constexpr std::array<std::string_view, 17> languageCodes = {"en", "ar", "de", "nl", "fr", "in", "it", "pl", "pt",
                                                            "ro", "es", "sv", "tr", "ru", "uk", "fa", "hi"};

// The code is the file's name as it stands, so "in" leads to `i18n/in.txt`. A new entry in
// `languageCodes` needs a table of that name.
std::filesystem::path tableFile(std::string_view code) {
    return art_test::assetsDir() / "i18n" / (std::string(code) + ".txt");
}

// Puts ", " between the names and nothing at the ends: "a" and "c" become "a, c", and an empty
// list gives an empty text.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Every "{name}" of a text, as the code's placeholder filling sees them.
std::set<std::string> placeholders(std::string_view text) {
    // A set, because a translation may move a placeholder or repeat it; what counts is which names
    // occur.
    std::set<std::string> found;
    // The search goes on one character after the brace rather than after its closing one. In "{
    // {price}" the first brace yields " {price", which is no name, and the second is still found
    // and yields "{price}".
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open + 1);
        // With no closing brace after this point, no later opening brace can have one either, so
        // the search can end.
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const bool isName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            // Plain ASCII ranges keep the result independent of the locale, and the bytes of a
            // multi-byte UTF-8 letter fall outside them, so "{größe}" does not count as a
            // placeholder.
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        // The braces are kept so that the messages show the placeholder as it is written in the
        // table.
        if (isName) found.insert("{" + std::string(name) + "}");
    }
    return found;
}

// The identifiers in the order of their lines, read the way the table reads them.
std::vector<std::string> identifiersInOrder(std::string_view text) {
    std::vector<std::string> ids;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On a last line without a line end, `end` is `npos` and this takes all that is left; the
        // next statement then empties `text`, which ends the loop.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // The first "=" ends the identifier, so the text after it may contain more of them:
        // "a=x=y" gives "a". A line without one is passed over, and a repeated identifier is kept
        // each time it occurs.
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) ids.emplace_back(line.substr(0, equals));
    }
    return ids;
}

// Empty when `bytes` is well-formed UTF-8; else where it first is not.
std::string utf8Fault(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // `char` may be signed, and a byte such as 0xC3 would then be negative and pass for ASCII
        // in the comparison below.
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t point = 0;
        // The high bits of the first byte give the length of the sequence, and its remaining low
        // bits are the top bits of the code point. For 0xC3 that is two bytes and the value 3.
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            // Reached by a continuation byte, 0x80 to 0xBF, standing where a sequence should
            // start, and by 0xF8 to 0xFF, which start none.
            return "a stray byte at offset " + std::to_string(i);
        }
        // This has to come before the loop below, which reads `length - 1` bytes past `i`. For
        // "a=\xC3" the sequence would end at 4 in a text of 3 bytes.
        if (i + length > bytes.size()) return "a cut sequence at offset " + std::to_string(i);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return "a broken sequence at offset " + std::to_string(i);
            // Each further byte adds six bits. For C3 BC, 3 shifted by six is 192, and the 60 from
            // BC makes 252, the code point of "ü".
            point = (point << 6) | (next & 0x3F);
        }
        // The smallest code point that needs a sequence of each length, indexed by `length`; the
        // entry at 0 just fills the place. C0 AF decodes to 0x2F, which is below 0x80 and so is
        // refused as written too long.
        constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
        // The other two conditions refuse values past the end of Unicode and the surrogates, which
        // UTF-8 may not carry: ED A0 80 decodes to 0xD800.
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return "an invalid code point at offset " + std::to_string(i);
        }
        i += length;
    }
    return {};
}

// What keeps `table` of language `code` from standing in for `english`: one
// line per fault, naming the identifiers.
std::vector<std::string> faultsAgainstEnglish(std::string_view code, const TextTable& english,
                                              const TextTable& table) {
    // Missing and unknown identifiers are gathered into one line each, while placeholder faults
    // get a line for every name.
    std::vector<std::string> missing;
    std::vector<std::string> unknown;
    std::vector<std::string> faults;
    for (const auto& [id, text] : english.entries()) {
        const std::string* translation = table.find(id);
        if (translation == nullptr) {
            missing.push_back(id);
            // A missing entry is reported once as missing, without also listing the placeholders
            // it would have had.
            continue;
        }
        const std::set<std::string> wanted = placeholders(text);
        const std::set<std::string> given = placeholders(*translation);
        // The names are compared in both directions, so a renamed placeholder gives two lines, one
        // for the name that was lost and one for the name that took its place.
        for (const std::string& name : wanted) {
            if (!given.contains(name)) faults.push_back(std::string(code) + ": " + id + " lacks " + name);
        }
        for (const std::string& name : given) {
            if (!wanted.contains(name)) faults.push_back(std::string(code) + ": " + id + " has " + name +
                                                         ", which the English text does not fill");
        }
    }
    for (const auto& [id, text] : table.entries()) {
        if (!english.contains(id)) unknown.push_back(id);
    }
    // Inserted at the front, so the result reads: missing identifiers, placeholder faults in the
    // order of the English entries, then unknown identifiers. The check of this function relies on
    // that order.
    if (!missing.empty()) faults.insert(faults.begin(), std::string(code) + ": missing " + joined(missing));
    if (!unknown.empty()) faults.push_back(std::string(code) + ": not in en.txt " + joined(unknown));
    return faults;
}

// Shares the raw text of all the tables among its tests. They are read once for the suite, in the
// order of `languageCodes`, so one index serves both lists and index 0 is English. The tests reach
// the texts through a const reference and parse them as they need.
class LanguageTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (std::string_view code : languageCodes) texts_.push_back(art_test::readFile(tableFile(code)));
    }
    static const std::string& text(std::size_t language) { return texts_.at(language); }
    // Takes just the table and drops the parser's error; the first test below is where a parse
    // error in the English file is reported.
    static TextTable english() { return TextTable::parse(text(0)).table; }

    static inline std::vector<std::string> texts_;
};

}  // namespace

TEST_F(LanguageTables, EachLanguageHasATableThatReadsWholeAsUtf8WithLfLines) {
    for (std::size_t i = 0; i < languageCodes.size(); ++i) {
        const std::string_view code = languageCodes[i];
        SCOPED_TRACE(std::string(code));
        ASSERT_TRUE(std::filesystem::is_regular_file(tableFile(code))) << tableFile(code);
        // The parse result is kept whole here, since the error and its line are what the next
        // expectation shows.
        const auto read = TextTable::parse(text(i));
        EXPECT_EQ(read.error, "") << "stopped at line " << read.errorLine;
        EXPECT_GT(read.table.size(), 0u);
        EXPECT_EQ(utf8Fault(text(i)), "");
        // `utf8Fault` does not catch this: the mark is a well-formed U+FEFF. It would become part
        // of the first line, and so of an identifier or comment there.
        EXPECT_FALSE(text(i).starts_with("\xEF\xBB\xBF")) << "starts with a byte order mark";
        // Lines are split at the line feed alone, so a carriage return would stay at the end of
        // every text.
        EXPECT_EQ(text(i).find('\r'), std::string::npos) << "has a CR line end";
    }
}

TEST_F(LanguageTables, EachTranslationHasTheEnglishIdentifiersAndPlaceholders) {
    const TextTable en = english();
    // Makes sure that the English table was really read, since it is the measure for all the
    // others.
    ASSERT_TRUE(en.contains("titleGameName"));
    for (std::size_t i = 1; i < languageCodes.size(); ++i) {
        const auto faults = faultsAgainstEnglish(languageCodes[i], en, TextTable::parse(text(i)).table);
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }
}

TEST_F(LanguageTables, EachTranslationKeepsTheEnglishOrder) {
    // A table in en.txt's order takes the next group of identifiers by appending it.
    const std::vector<std::string> englishOrder = identifiersInOrder(text(0));
    for (std::size_t i = 1; i < languageCodes.size(); ++i) {
        const std::vector<std::string> order = identifiersInOrder(text(i));
        // Both lists are cut down to the identifiers the two tables share. A missing or unknown
        // one is the previous test's matter and does not show up here as a wrong order.
        const std::set<std::string> present(order.begin(), order.end());
        std::vector<std::string> expected;
        std::copy_if(englishOrder.begin(), englishOrder.end(), std::back_inserter(expected),
                     [&](const std::string& id) { return present.contains(id); });
        std::vector<std::string> shared;
        const std::set<std::string> inEnglish(englishOrder.begin(), englishOrder.end());
        std::copy_if(order.begin(), order.end(), std::back_inserter(shared),
                     [&](const std::string& id) { return inEnglish.contains(id); });
        // The first place where the two lists differ. With a, b, c in English and c, a in the
        // table, the lists are "c, a" and "a, c", so the message names c and says that English has
        // a there. An identifier repeated in the table also shows, as its list is then the longer
        // one.
        const auto [wrong, wanted] = std::mismatch(shared.begin(), shared.end(), expected.begin(), expected.end());
        // At the end of the list there is nothing to read, and the empty text stands for no
        // difference.
        const std::string from = wrong == shared.end() ? std::string() : *wrong;
        EXPECT_EQ(from, "") << languageCodes[i] << ": out of en.txt's order from " << from << ", where en.txt has "
                            << (wanted == expected.end() ? std::string() : *wanted);
    }
}

TEST(LanguageTableCheck, NamesTheMissingIdentifiersAndTheLostPlaceholders) {
    const TextTable en = TextTable::parse("a=One\nb=Pay {price}\nc=Three\n").table;
    struct Case {
        std::string_view table;
        std::vector<std::string> faults;
    };
    // The rows are a complete table, one with two entries missing, one with a renamed placeholder
    // and an extra entry, and one where the braces were lost. "Zahle price" has the word but no
    // placeholder, so it counts as lacking "{price}".
    const std::vector<Case> cases = {
        {"a=Eins\nb=Zahle {price}\nc=Drei\n", {}},
        {"b=Zahle {price}\n", {"xx: missing a, c"}},
        {"a=Eins\nb=Zahle {preis}\nc=Drei\nd=Vier\n",
         {"xx: b lacks {price}", "xx: b has {preis}, which the English text does not fill", "xx: not in en.txt d"}},
        {"a=Eins\nb=Zahle price\n", {"xx: missing c", "xx: b lacks {price}"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(faultsAgainstEnglish("xx", en, TextTable::parse(c.table).table), c.faults) << c.table;
    }
}

TEST(LanguageTableCheck, FindsTheFirstFaultOfAByteSequence) {
    // Every faulty row reports offset 2, just after "a=", because a fault is placed at the first
    // byte of its sequence and not at the byte that broke it. In the third row that byte is "(",
    // which is no continuation byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"titlePlay=Spielen \xC3\xBC \xD8\xA7 \xE0\xA4\xAD", ""},
        {"a=\xC3", "a cut sequence at offset 2"},
        {"a=\xC3(", "a broken sequence at offset 2"},
        {"a=\xC0\xAF", "an invalid code point at offset 2"},
        {"a=\xED\xA0\x80", "an invalid code point at offset 2"},
        {"a=\xFF", "a stray byte at offset 2"},
    };
    for (const auto& [bytes, fault] : cases) EXPECT_EQ(utf8Fault(bytes), fault) << bytes;
}
