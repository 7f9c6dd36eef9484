// Dropdown values: events only for real changes, clamped to the list, shown in the caption.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/ui/dropdown.h"
#include "ui_test_support.h"

namespace platform::ui {
namespace {

// The pictures all look alike; tests tell them apart by the sprite name given here.
render::SpriteRef flag(const std::string& name) {
    return render::Sprite::fromSvg(
        name, "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'><rect width='64' height='48' fill='red'/></svg>");
}

// Provides a dropdown with five options, a caption text and a caption picture, and records each
// value it reports.
class DropdownTest : public ui_test::UiFixture {
protected:
    DropdownTest() {
        // The box covers x 700 to 1200 and y 200 to 264; the taps and the expected list position
        // below depend on these numbers.
        GameObject& object = place("countriesDropDown", 700, 200, 500, 64);
        object.addComponent<Image>();
        dropdown = &object.addComponent<Dropdown>();
        GameObject& label = place("Label", 760, 200, 440, 64, &object);
        dropdown->captionText = &label.addComponent<Text>();
        GameObject& picture = place("Flag", 700, 200, 60, 64, &object);
        dropdown->captionImage = &picture.addComponent<Image>();
        // Attached before the options are added, so an event raised by filling the list would show
        // up in `values` too.
        dropdown->onValueChanged.addListener([this](int value) { values.push_back(value); });
        // Indices run from 0 to 4. Albania, index 2, has no picture on purpose, and two names hold
        // characters outside ASCII.
        dropdown->addOptions({{"Afghanistan", flag("af")}, {"\xC3\x85land Islands", flag("ax")}, {"Albania", nullptr},
                              {"Algeria", flag("dz")}, {"C\xC3\xB4te d'Ivoire", flag("ci")}});
        frame();
    }

    Dropdown* dropdown = nullptr;
    // The reported values in order, one entry per event; silent changes leave it as it is.
    std::vector<int> values;
};

// Starting at 0, the calls go 0 (same, silent), 4 (event), 99 (clamped to 4, silent), -5 (clamped
// to 0, event). The comparison is made after clamping, which is why 99 reports nothing.
TEST_F(DropdownTest, ValueEventsOnlyForRealChanges) {
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText->text(), "Afghanistan");
    dropdown->setValue(0);
    EXPECT_TRUE(values.empty());
    dropdown->setValue(4);
    EXPECT_EQ(values, (std::vector<int>{4}));
    EXPECT_EQ(dropdown->shownText(), "C\xC3\xB4te d'Ivoire");
    EXPECT_EQ(dropdown->captionText->text(), "C\xC3\xB4te d'Ivoire");
    dropdown->setValue(99);  // clamped to the last option, which it already is: no event
    EXPECT_EQ(values.size(), 1U);
    dropdown->setValue(-5);
    EXPECT_EQ(values, (std::vector<int>{4, 0}));
    // Skips the event but still updates the caption, so screen and value do not drift apart.
    dropdown->setValueWithoutNotify(3);
    EXPECT_EQ(values.size(), 2U);
    EXPECT_EQ(dropdown->captionText->text(), "Algeria");
}

TEST_F(DropdownTest, CaptionPictureFollowsTheOption) {
    dropdown->setValue(1);
    ASSERT_NE(dropdown->captionImage->sprite(), nullptr);
    EXPECT_EQ(dropdown->captionImage->sprite()->name(), "ax");
    EXPECT_TRUE(dropdown->captionImage->enabled());
    dropdown->setValue(2);  // Albania has no picture here: no picture shown, no white box
    EXPECT_EQ(dropdown->captionImage->sprite(), nullptr);
    EXPECT_FALSE(dropdown->captionImage->enabled());
}

TEST_F(DropdownTest, RebuildingTheListAsTheCountryListDoes) {
    dropdown->setValue(3);
    // Drops the event for 3, so that anything recorded from here on comes from the rebuilding.
    values.clear();
    dropdown->clearOptions();  // back to 0 without a report
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText->text(), "");
    dropdown->setValue(2);  // nothing to choose from: nothing happens
    EXPECT_TRUE(values.empty());
    dropdown->addOptions({{"Afghanistan", flag("af")}, {"Albania", flag("al")}});
    // The value is already 0 after the clearing, so choosing the first option again is no change
    // and raises no event.
    dropdown->setValue(0);
    dropdown->select();
    dropdown->refreshShownValue();
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(dropdown->isFocused());
    EXPECT_EQ(dropdown->captionText->text(), "Afghanistan");
}

// Opens the list with one tap and chooses with a second; then opens it again and closes it with a
// tap outside.
TEST_F(DropdownTest, ChoosingFromTheOpenList) {
    tap(900, 230);  // open
    ASSERT_TRUE(dropdown->isExpanded());
    const render::ScreenRect list = dropdown->listRect();
    EXPECT_FLOAT_EQ(list.y, 264.0f);  // right below the dropdown
    // The fourth option (index 3) is the fourth row.
    tap(900, list.y + dropdown->itemHeight * 3.5f);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(values, (std::vector<int>{3}));
    EXPECT_EQ(dropdown->captionText->text(), "Algeria");

    tap(900, 230);
    ASSERT_TRUE(dropdown->isExpanded());
    int behind = 0;
    // Lies under the coming tap at (100, 950). Its counter staying at 0 shows that the open list
    // takes the tap and does not pass it on.
    Button& other = button("other", 0, 900, 300, 100);
    other.onClick.addListener([&behind] { ++behind; });
    tap(100, 950);  // beside the list: it only closes
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(values.size(), 1U);
}

// With 253 options only a window of visibleItems rows is shown. Opening must place option 200
// inside that window, dragging moves the window without choosing, and a plain tap then chooses
// from the moved rows.
TEST_F(DropdownTest, LongListsScrollAndKeepTheChoiceInView) {
    std::vector<DropdownOption> many;
    for (int i = 0; i < 253; ++i) many.push_back({"Country " + std::to_string(i), nullptr});
    dropdown->clearOptions();
    dropdown->addOptions(many);
    dropdown->setValue(200);
    dropdown->show();
    EXPECT_LE(dropdown->firstShownItem(), 200);
    EXPECT_GT(dropdown->firstShownItem() + dropdown->visibleItems, 200);
    const render::ScreenRect list = dropdown->listRect();
    input.pointer().press({900, list.y + 300});
    frame();
    input.pointer().moveTo({900, list.y + 300 - dropdown->itemHeight * 3});  // drag up: three more
    frame();
    // Taken before the release, to be compared with what the tap on the top row selects.
    const int first = dropdown->firstShownItem();
    input.pointer().release({900, list.y + 10});
    frame();
    EXPECT_TRUE(dropdown->isExpanded());  // a drag chooses nothing
    EXPECT_EQ(dropdown->value(), 200);
    tap(900, list.y + 10);
    EXPECT_EQ(dropdown->value(), first);
    dropdown->show();
    dropdown->scrollList(-1000.0f);  // the wheel: never past the end
    // The last possible first row: the window then ends exactly at option 252.
    EXPECT_EQ(dropdown->firstShownItem(), 253 - dropdown->visibleItems);
}

// The UI must also forget the hidden dropdown as its open one, otherwise later input would still
// be directed to a list nobody can see.
TEST_F(DropdownTest, HidingTheDropdownClosesItsList) {
    dropdown->show();
    ASSERT_TRUE(dropdown->isExpanded());
    dropdown->gameObject().setActive(false);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(ui.expanded(), nullptr);
}

// The dump carries both the index and the text of the choice, while the caption picture is
// reported by its sprite name, the one passed to flag().
TEST_F(DropdownTest, DescribesItsValueForTheDump) {
    dropdown->setValue(4);
    nlohmann::json out = nlohmann::json::object();
    dropdown->describe(out);
    EXPECT_EQ(out["dropdown"]["value"], 4);
    EXPECT_EQ(out["dropdown"]["text"], "C\xC3\xB4te d'Ivoire");
    nlohmann::json caption = nlohmann::json::object();
    dropdown->captionImage->describe(caption);
    EXPECT_EQ(caption["sprite"], "ci");
}

}  // namespace
}  // namespace platform::ui
