// The creation panel's filters. They work on characters (code points); every
// character a filter keeps apart from white space lies in "!" to "~", so a kept
// text's UTF-16 length is its number of characters.

#include "protocol/account_rules.h"

#include <algorithm>
#include <array>
#include <vector>

#include "protocol/utf8.h"

namespace protocol {
namespace {

using Text = std::vector<char32_t>;

// Words are matched anywhere in a name, as exact bytes, so "grass" shrinks to "gr". The array size
// must equal the number of words: a spare slot would hold an empty word, which removeWord finds at
// the same place forever.
constexpr std::array<std::string_view, 18> nameWords = {
    "fuck", "sex",   "nude",  "naked", "slut",  "whore",  "bitch", "prostitute", "hooker",
    "lesiban", "gay", "nudist", "suck", "boob", "vulva", "dick", "penis", "ass",
};

// The three sets list only refused characters from "!" to "~"; isRefused settles everything
// outside that range by itself.
constexpr std::u32string_view nameRefused = U"'/:=[\\]|";
constexpr std::u32string_view passwordRefused = U"#$'./:=[\\]|";
constexpr std::u32string_view repeatRefused = U"'/:=[\\]|";

// White space passes, since the filters treat it separately. Other characters outside "!" to "~",
// such as accented letters and control characters, are refused without being listed.
bool isRefused(char32_t c, std::u32string_view refusedPrintables) {
    if (c >= U'!' && c <= U'~') return refusedPrintables.find(c) != std::u32string_view::npos;
    return !utf8::isWhiteSpace(c);
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

void removeAll(Text& text, char32_t c) { std::erase(text, c); }

// Every refused character becomes a space, then trailing white space is cut
// off; a text without refused characters stays as it is.
void blankRefused(Text& text, std::u32string_view refusedPrintables) {
    // Remembers whether anything was replaced: "ab:" becomes "ab", but "ab " keeps its space.
    bool any = false;
    for (char32_t& c : text) {
        if (isRefused(c, refusedPrintables)) {
            c = U' ';
            any = true;
        }
    }
    if (!any) return;
    while (!text.empty() && utf8::isWhiteSpace(text.back())) text.pop_back();
}

// The search goes on from the cut, so a word formed across it is left for the next run: "sesexx"
// becomes "sex" here and empty only on a second run.
std::string removeWord(std::string text, std::string_view word) {
    std::size_t at = text.find(word);
    while (at != std::string::npos) {
        text.erase(at, word.size());
        at = text.find(word, at);
    }
    return text;
}

// Ends because a run that changes the text either shortens it or turns refused characters into
// spaces, which are not refused again.
template <typename Run>
std::string untilSettled(std::string text, Run run) {
    for (;;) {
        std::string next = run(text);
        if (next == text) return text;
        text = std::move(next);
    }
}

}  // namespace

// A run makes one kind of change after dropping the spaces: digits, words or refused characters,
// in that order. The early returns leave the rest to later runs, which filterName supplies.
NameFilterRun filterNameOnce(std::string_view input) {
    Text text = utf8::decode(input);
    removeAll(text, U' ');
    NameFilterRun run;
    if (!text.empty() && isDigit(text.front())) {
        // A leading digit costs the name all its digits: "1ab2" becomes "ab".
        std::erase_if(text, isDigit);
        run.numberAtFirst = true;
        run.text = utf8::encode(text);
        return run;
    }
    std::string joined = utf8::encode(text);
    const bool holdsWord = std::any_of(nameWords.begin(), nameWords.end(), [&](std::string_view word) {
        return joined.find(word) != std::string::npos;
    });
    if (holdsWord) {
        for (const std::string_view word : nameWords) joined = removeWord(std::move(joined), word);
        run.text = std::move(joined);
        return run;
    }
    // The spaces put in here go in the next run: "ab:cd" becomes "ab cd", then "abcd".
    blankRefused(text, nameRefused);
    run.text = utf8::encode(text);
    return run;
}

// The first character picks the branch. A leading space removes all spaces and a leading zero all
// zeros, so "0a0b" becomes "ab"; refused characters are blanked only in a run that starts with
// neither.
std::string filterPasswordOnce(std::string_view input) {
    Text text = utf8::decode(input);
    if (!text.empty() && text.front() == U' ') {
        removeAll(text, U' ');
    } else if (!text.empty() && text.front() == U'0') {
        removeAll(text, U'0');
    } else {
        blankRefused(text, passwordRefused);
    }
    return utf8::encode(text);
}

// Unlike the password filter, a leading digit removes the spaces here: "12 34" becomes "1234".
std::string filterRepeatOnce(std::string_view input) {
    Text text = utf8::decode(input);
    if (!text.empty() && (text.front() == U' ' || isDigit(text.front()))) {
        removeAll(text, U' ');
    } else {
        blankRefused(text, repeatRefused);
    }
    return utf8::encode(text);
}

// Removing a word can bring a digit to the front: "sex1abcde" becomes "1abcde", then "abcde",
// which counts one run. The count replaces the caller's value.
std::string filterName(std::string_view text, int* numberAtFirstRuns) {
    int logged = 0;
    std::string settled = untilSettled(std::string(text), [&logged](const std::string& current) {
        NameFilterRun run = filterNameOnce(current);
        if (run.numberAtFirst) ++logged;
        return run.text;
    });
    if (numberAtFirstRuns != nullptr) *numberAtFirstRuns = logged;
    return settled;
}

std::string filterPassword(std::string_view text) {
    return untilSettled(std::string(text), [](const std::string& current) { return filterPasswordOnce(current); });
}

std::string filterRepeat(std::string_view text) {
    return untilSettled(std::string(text), [](const std::string& current) { return filterRepeatOnce(current); });
}

// Validity comes first because the later steps decode the text, and the byte limit comes before
// the filter to bound its repeated runs. The first failing rule is the one reported.
AccountRuleProblem checkNewName(std::string_view name) {
    if (!utf8::isValid(name)) return AccountRuleProblem::notUtf8;
    if (name.empty()) return AccountRuleProblem::nameEmpty;
    if (name.size() > maximumNameBytes) return AccountRuleProblem::nameTooLong;
    if (filterName(name) != name) return AccountRuleProblem::nameNotAsTyped;
    if (utf8::utf16Length(name) < minimumNameLength) return AccountRuleProblem::nameTooShort;
    return AccountRuleProblem::none;
}

// "1234 5678" shows why both filters count: the password filter keeps it, the repeat filter drops
// the space. An empty password passes both and is reported as too short.
AccountRuleProblem checkNewPassword(std::string_view password) {
    if (!utf8::isValid(password)) return AccountRuleProblem::notUtf8;
    if (password.size() > maximumPasswordBytes) return AccountRuleProblem::passwordTooLong;
    // The panel creates an account only when the password and its repeat match,
    // so a password has to pass both filters unchanged.
    if (filterPassword(password) != password || filterRepeat(password) != password) {
        return AccountRuleProblem::passwordNotAsTyped;
    }
    if (utf8::utf16Length(password) < minimumPasswordLength) return AccountRuleProblem::passwordTooShort;
    return AccountRuleProblem::none;
}

// The 5 and 8 in these texts are written out, so they must change together with minimumNameLength
// and minimumPasswordLength.
std::string_view describe(AccountRuleProblem problem) {
    switch (problem) {
        case AccountRuleProblem::none: return "acceptable";
        case AccountRuleProblem::notUtf8: return "the text is not valid UTF-8";
        case AccountRuleProblem::nameEmpty: return "the name is empty";
        case AccountRuleProblem::nameTooShort: return "the name has fewer than 5 characters";
        case AccountRuleProblem::nameTooLong: return "the name is too long";
        case AccountRuleProblem::nameNotAsTyped: return "the name holds characters or words a name cannot hold";
        case AccountRuleProblem::passwordTooShort: return "the password has fewer than 8 characters";
        case AccountRuleProblem::passwordTooLong: return "the password is too long";
        case AccountRuleProblem::passwordNotAsTyped: return "the password holds characters a password cannot hold";
    }
    return "refused";
}

}  // namespace protocol
