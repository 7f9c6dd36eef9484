// Input fields report every change of their text, including the changes their
// own change handlers make, and never loop forever.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/input_field.h"
#include "support/logged_errors.h"
#include "ui_test_support.h"

namespace platform::ui {
namespace {

class InputFieldTest : public ui_test::UiFixture {
protected:
    InputFieldTest() {
        GameObject& object = place("usernameTxt", 600, 400, 600, 80);
        object.addComponent<Image>();
        field = &object.addComponent<InputField>();
        GameObject& label = place("Text", 600, 400, 600, 80, &object);
        field->textComponent = &label.addComponent<Text>();
        GameObject& hint = place("Placeholder", 600, 400, 600, 80, &object);
        hint.addComponent<Text>().setText("Name");
        field->placeholder = &hint;
        field->onValueChanged.addListener([this](const std::string& text) { seen.push_back(text); });
        frame();
    }

    InputField* field = nullptr;
    std::vector<std::string> seen;
};

// Like the account panel's name filter: spaces go; a leading digit takes every digit.
void nameFilter(InputField& field, const std::string& text) {
    std::string next = text;
    std::erase(next, ' ');
    if (!next.empty() && next.front() >= '0' && next.front() <= '9') {
        std::erase_if(next, [](char c) { return c >= '0' && c <= '9'; });
    }
    field.setText(next);
}

TEST_F(InputFieldTest, AHandlerThatChangesTheTextHearsOneMoreEvent) {
    field->onValueChanged.addListener([this](const std::string& text) { nameFilter(*field, text); });
    field->setText("fox hunter");
    EXPECT_EQ(field->text(), "foxhunter");
    // The first event carries the text as set, the second the filtered text; then it is stable.
    EXPECT_EQ(seen, (std::vector<std::string>{"fox hunter", "foxhunter"}));
    EXPECT_EQ(field->changeEventCount(), 2U);
    EXPECT_EQ(field->textComponent->text(), "foxhunter");
}

TEST_F(InputFieldTest, FilterAppliesAgainUntilTheTextSettles) {
    // Removes one "!" per change: four rounds for three marks.
    field->onValueChanged.addListener([this](const std::string& text) {
        const std::size_t mark = text.find('!');
        if (mark != std::string::npos) field->setText(text.substr(0, mark) + text.substr(mark + 1));
    });
    field->setText("ab!!!");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(seen, (std::vector<std::string>{"ab!!!", "ab!!", "ab!", "ab"}));
}

TEST_F(InputFieldTest, AHandlerThatNeverSettlesIsStoppedWithAnError) {
    const test_support::ExpectLoggedError expect("keep changing its text");
    log::Capture capture;
    log::setStderrEnabled(false);
    field->onValueChanged.addListener([this](const std::string& text) { field->setText(text + "x"); });
    field->setText("a");
    log::setStderrEnabled(true);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(InputField::maxChangeRounds));
    EXPECT_EQ(field->text(), "a" + std::string(InputField::maxChangeRounds, 'x'));
    EXPECT_TRUE(capture.contains("usernameTxt"));
    // The field still works afterwards.
    seen.clear();
    field->onValueChanged.removeAllListeners();
    field->setText("b");
    EXPECT_EQ(field->text(), "b");
}

TEST_F(InputFieldTest, SameTextIsNoChange) {
    field->setText("abc");
    field->setText("abc");
    EXPECT_EQ(seen.size(), 1U);
    field->setTextWithoutNotify("quiet");
    EXPECT_EQ(seen.size(), 1U);
    EXPECT_EQ(field->textComponent->text(), "quiet");
}

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldThroughTheFilters) {
    field->onValueChanged.addListener([this](const std::string& text) { nameFilter(*field, text); });
    ui.typeText("x");  // nothing focused yet: typing goes nowhere
    frame();
    EXPECT_TRUE(field->text().empty());

    tap(700, 440);  // focus the field
    EXPECT_TRUE(field->isFocused());
    ui.typeText("9");  // a digit first: the filter takes it out again
    frame();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(seen, (std::vector<std::string>{"9", ""}));

    ui.typeText("r");
    ui.typeText(" ");  // a space typed into the name has no effect
    ui.typeText("u");
    frame();
    EXPECT_EQ(field->text(), "ru");
    EXPECT_EQ(field->caretPosition(), 2U);
    ui.pressEditKey(EditKey::left);
    ui.typeText("7");
    ui.pressEditKey(EditKey::end);
    ui.pressEditKey(EditKey::backspace);
    frame();
    EXPECT_EQ(field->text(), "r7");
}

TEST_F(InputFieldTest, PlaceholderShowsWhileEmpty) {
    EXPECT_TRUE(field->placeholder->activeSelf());
    field->setText("a");
    EXPECT_FALSE(field->placeholder->activeSelf());
    field->setText("");
    EXPECT_TRUE(field->placeholder->activeSelf());
}

TEST_F(InputFieldTest, LimitLineBreaksAndBrokenBytes) {
    field->characterLimit = 5;
    field->setText("abc\ndefgh");
    EXPECT_EQ(field->text(), "abcde");
    tap(700, 440);
    ui.typeText("zz");  // full: typing adds nothing
    frame();
    EXPECT_EQ(field->text(), "abcde");
    field->characterLimit = 0;
    field->setText("\xD1\x8F\xFF");  // "я" and a broken byte
    EXPECT_EQ(field->text(), "\xD1\x8F\xEF\xBF\xBD");
}

TEST_F(InputFieldTest, LosingFocusEndsTheEditAndEnterDoesToo) {
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&ended](const std::string& text) { ended.push_back(text); });
    tap(700, 440);
    ui.typeText("hi");
    ui.pressEditKey(EditKey::submit);
    frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hi"}));
    tap(700, 440);
    tap(100, 100);  // a press elsewhere takes the focus away
    EXPECT_EQ(ended.size(), 2U);
}

TEST_F(InputFieldTest, PasswordsAreMaskedOnScreenAndInTheDump) {
    field->contentType = InputField::ContentType::password;
    field->setText("s3cret!");
    EXPECT_EQ(field->textComponent->text(), "*******");
    nlohmann::json dumped = nlohmann::json::object();
    field->describe(dumped);
    EXPECT_EQ(dumped.dump().find("s3cret"), std::string::npos);
    EXPECT_EQ(dumped["input"]["text"], "*******");
}

}  // namespace
}  // namespace platform::ui
