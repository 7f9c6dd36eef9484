#include "protocol/account_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using protocol::AccountRuleProblem;

// Types `typed` one character after another into the name field, the filter
// running after each keystroke as the panel runs it.
std::string typeIntoName(const std::string& typed, int* numberAtFirst = nullptr) {
    std::string field;
    int logged = 0;
    for (const char c : typed) {
        int runs = 0;
        field = protocol::filterName(field + c, &runs);
        logged += runs;
    }
    if (numberAtFirst != nullptr) *numberAtFirst = logged;
    return field;
}

std::string typeInto(const std::string& typed, std::string (*filter)(std::string_view)) {
    std::string field;
    for (const char c : typed) field = filter(field + c);
    return field;
}

TEST(NameFilter, SpacesAndLeadingDigitsVanish) {
    EXPECT_EQ(typeIntoName(" "), "");
    int logged = 0;
    EXPECT_EQ(typeIntoName("9", &logged), "");
    EXPECT_EQ(logged, 1);
    // Pasting a name that starts with a digit removes every digit in it.
    EXPECT_EQ(protocol::filterName("1run2ner3"), "runner");
    EXPECT_EQ(typeIntoName("run ner 7"), "runner7");
}

TEST(NameFilter, ListedWordsGoEvenInsideLongerWordsButOnlyInLowerCase) {
    EXPECT_EQ(protocol::filterName("classic"), "clic");
    EXPECT_EQ(protocol::filterName("Classic"), "Clic");
    EXPECT_EQ(protocol::filterName("Assassin"), "Assin");
    EXPECT_EQ(protocol::filterName("Sexy"), "Sexy");
    // A removal that forms a listed word anew is caught by the next run.
    EXPECT_EQ(protocol::filterName("aassss"), "");
}

TEST(NameFilter, RefusedCharactersVanish) {
    EXPECT_EQ(typeIntoName("ab'c/d:e=f[g\\h]i|j"), "abcdefghij");
    EXPECT_EQ(typeIntoName("k.L#$@-_!~"), "k.L#$@-_!~");
    EXPECT_EQ(protocol::filterName("caf\xC3\xA9s"), "cafs");
    EXPECT_EQ(protocol::filterName("\xE2\x82\xAC" "runner"), "runner");
}

TEST(PasswordFilters, FollowTheirOwnRules) {
    // "#" at the end of the password vanishes; in the repeat it stays.
    EXPECT_EQ(typeInto("secret1#", protocol::filterPassword), "secret1");
    EXPECT_EQ(typeInto("secret1#", protocol::filterRepeat), "secret1#");
    // A password cannot start with "0"; a later "0" stays.
    EXPECT_EQ(typeInto("0", protocol::filterPassword), "");
    EXPECT_EQ(typeInto("a0b0", protocol::filterPassword), "a0b0");
    EXPECT_EQ(protocol::filterPassword("0a0b"), "ab");
    // A space inside a password stays, a leading one takes every space with it.
    EXPECT_EQ(typeInto("my secret", protocol::filterPassword), "my secret");
    EXPECT_EQ(protocol::filterPassword(" my secret"), "mysecret");
    // The repeat drops its spaces when it starts with a digit.
    EXPECT_EQ(protocol::filterRepeat("1my secret"), "1mysecret");
    EXPECT_EQ(protocol::filterRepeat("my secret"), "my secret");
}

TEST(NewAccountRules, NameLengthsAndCharacters) {
    struct Case {
        std::string name;
        AccountRuleProblem expected;
    };
    const Case cases[] = {
        {"", AccountRuleProblem::nameEmpty},
        {"abcd", AccountRuleProblem::nameTooShort},
        {"abcde", AccountRuleProblem::none},
        {"k.L#$x", AccountRuleProblem::none},
        {"Ab\"cd;--", AccountRuleProblem::none},  // a double quote is a name character
        {"ab cde", AccountRuleProblem::nameNotAsTyped},
        {"1abcde", AccountRuleProblem::nameNotAsTyped},
        {"x' OR '1'='1", AccountRuleProblem::nameNotAsTyped},
        {"bob');DROP TABLE accounts;--", AccountRuleProblem::nameNotAsTyped},
        {"classic", AccountRuleProblem::nameNotAsTyped},
        {"caf\xC3\xA9s", AccountRuleProblem::nameNotAsTyped},
        {"ab\xFF\xFExyz", AccountRuleProblem::notUtf8},
        {std::string(10240, 'a'), AccountRuleProblem::nameTooLong},
        {std::string(protocol::maximumNameBytes, 'a'), AccountRuleProblem::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocol::checkNewName(c.name), c.expected) << c.name.substr(0, 40);
    }
}

TEST(NewAccountRules, PasswordLengthsAndCharacters) {
    struct Case {
        std::string password;
        AccountRuleProblem expected;
    };
    const Case cases[] = {
        {"", AccountRuleProblem::passwordTooShort},
        {"abcdefg", AccountRuleProblem::passwordTooShort},
        {"abcdefgh", AccountRuleProblem::none},
        {"my secret", AccountRuleProblem::none},
        {"1mysecret", AccountRuleProblem::none},
        {"1my secret", AccountRuleProblem::passwordNotAsTyped},  // its repeat could never match
        {"0abcdefgh", AccountRuleProblem::passwordNotAsTyped},
        {" abcdefgh", AccountRuleProblem::passwordNotAsTyped},
        {"abc#defgh", AccountRuleProblem::passwordNotAsTyped},
        {"abc.defgh", AccountRuleProblem::passwordNotAsTyped},
        {"abc\xC3\xA9" "defgh", AccountRuleProblem::passwordNotAsTyped},
        {"abc\xC3" "defgh", AccountRuleProblem::notUtf8},
        {std::string(200, 'a'), AccountRuleProblem::passwordTooLong},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocol::checkNewPassword(c.password), c.expected) << c.password.substr(0, 40);
    }
}

}  // namespace
