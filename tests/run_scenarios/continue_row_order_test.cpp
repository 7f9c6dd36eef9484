// The continue offer's buttons in the player's language, through the real
// runner: left to right the price comes first and the video after it; in
// Arabic and Persian, read from the right, the two change sides, and inside the
// price button the diamond moves to the left of the price it belongs to; the
// diamonds the player holds, icon and count, are mirrored the same way.

#include "run_scenarios/runner_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace continue_row_scenarios {
namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

struct RowLanguage {
    const char* device;  // --lang
    int chosen;          // "chossenLang": the language list's position + 1
    bool fromTheRight;
};

float leftOf(const Dump& dump, const char* name) {
    const nlohmann::json& object = dump.object(name);
    EXPECT_FALSE(object.is_null()) << name << " is not shown";
    return object.is_null() ? 0.0f : object.at("rect").at(0).get<float>();
}

float rightOf(const Dump& dump, const char* name) {
    const nlohmann::json& object = dump.object(name);
    return object.is_null() ? 0.0f : object.at("rect").at(0).get<float>() + object.at("rect").at(2).get<float>();
}

TEST(ContinueRowOrder, ThePriceAndTheVideoChangeSidesInALanguageReadFromTheRight) {
    const RowLanguage languages[] = {
        {"en", 1, false},
        {"ar", 2, true},
        {"ar", 16, true},  // Persian
        {"en", 16, true},  // Persian chosen on a device set to English: the choice decides
        {"hi", 17, false},
    };
    std::pair<float, float> englishRow{0.0f, 0.0f};  // the first language's row: English
    std::pair<float, float> englishHeld{0.0f, 0.0f};
    for (const RowLanguage& language : languages) {
        SCOPED_TRACE("chossenLang " + std::to_string(language.chosen));
        RunnerSession game({"--lang", language.device});
        game.setPref("chossenLang", language.chosen);
        // Three diamonds: the offer shows its video's loading sign, then the video.
        game.labRun("bear@2", {{"jewelScore", 3}});
        game.playUntilClock(2.0f);
        game.seconds(3.0);
        game.click("continueButton");
        game.frames(1);
        const Dump loading = game.dump();
        ASSERT_TRUE(loading.shown("buyDiamondsButtonLoading")) << game.log();
        EXPECT_EQ(leftOf(loading, "buyDiamondsButtonLoading") < leftOf(loading, "buyContinueButton"),
                  language.fromTheRight);

        game.seconds(1.2);
        const Dump offer = game.dump();
        ASSERT_TRUE(offer.shown("buyDiamondsButton")) << game.log();
        const float price = leftOf(offer, "buyContinueButton");
        const float video = leftOf(offer, "buyDiamondsButton");
        EXPECT_EQ(video < price, language.fromTheRight);
        // The row covers the same stretch of the card in every language.
        const float rowLeft = std::min(price, video);
        const float rowRight = std::max(rightOf(offer, "buyContinueButton"), rightOf(offer, "buyDiamondsButton"));
        if (englishRow.first == englishRow.second) englishRow = {rowLeft, rowRight};
        EXPECT_NEAR(rowLeft, englishRow.first, 1.0f);
        EXPECT_NEAR(rowRight, englishRow.second, 1.0f);
        EXPECT_EQ(leftOf(offer, "buyContinueDiamond") < leftOf(offer, "buyContinueLabel"), language.fromTheRight);
        // The held diamonds keep the stretch of the card they cover, the icon at its reading start.
        const float icon = leftOf(offer, "diamondsHeldIcon");
        const float count = leftOf(offer, "diamondsHeldCount");
        EXPECT_EQ(icon > count, language.fromTheRight);
        const std::pair<float, float> heldRow{std::min(icon, count), std::max(rightOf(offer, "diamondsHeldIcon"),
                                                                              rightOf(offer, "diamondsHeldCount"))};
        if (englishHeld.first == englishHeld.second) englishHeld = heldRow;
        EXPECT_NEAR(heldRow.first, englishHeld.first, 1.0f);
        EXPECT_NEAR(heldRow.second, englishHeld.second, 1.0f);
    }
}

}  // namespace
}  // namespace continue_row_scenarios
