// The game's screens in the player's language, through the real runner: a
// screen file's texts (the run's and the main page's) take the Arabic face once
// Arabic is the chosen language (Persian and Hindi keep the scene's), and a
// number with its unit reads in the language's order: "4 m" left to right,
// the metres left of the number in Arabic and Persian, so that a reader from
// the right meets the number first.

#include "runner_session.h"

#include <gtest/gtest.h>

#include <string>

namespace run_scenarios {
namespace {

struct LanguageCase {
    const char* device;  // --lang
    int chosen;          // "chossenLang": the dropdown's position + 1
    const char* metres;  // the unit as the table has it
    const char* font;    // the unit's font on the play screen
    bool rightToLeft;
};

const LanguageCase languageCases[] = {
    {"en", 1, "m", "NotoSans-Bold", false},
    {"ar", 2, "\u0645", "NotoSansArabic-Bold", true},
    {"ar", 16, "\u0645", "NotoSans-Bold", true},  // Persian: its own letters, the scene's font
    {"hi", 17, "\u092E\u0940", "NotoSans-Bold", false},
};

float leftOf(const nlohmann::json& object) { return object.at("rect").at(0).get<float>(); }

TEST(ReadingOrder, TheScreensTakeTheChosenLanguagesFontAndOrder) {
    for (const LanguageCase& c : languageCases) {
        const std::string where = "chossenLang " + std::to_string(c.chosen);
        RunnerSession game({"--lang", c.device});
        game.setPref("chossenLang", c.chosen);
        game.command("load mainJungle");
        game.frames(30);
        const Dump dump = game.dump();
        const nlohmann::json& unit = dump.object("distanceUnit");
        const nlohmann::json& number = dump.object("theText");
        ASSERT_FALSE(unit.is_null()) << where;
        ASSERT_FALSE(number.is_null()) << where;
        EXPECT_EQ(unit.value("text", ""), c.metres) << where;
        EXPECT_EQ(unit.value("font", ""), c.font) << where;
        // Numbers stay in the style's face: Latin digits are the same in every language.
        EXPECT_EQ(number.value("font", ""), "NotoSans-Bold") << where;
        EXPECT_EQ(leftOf(unit) < leftOf(number), c.rightToLeft) << where;
        const nlohmann::json& challengeUnit = dump.object("neededDistanceM");
        EXPECT_EQ(leftOf(challengeUnit) < leftOf(dump.object("neededDistance")), c.rightToLeft) << where;
        EXPECT_EQ(challengeUnit.value("font", ""), c.font) << where;

        // The main page's screen files follow the same rule.
        game.command("load main");
        game.frames(2);
        EXPECT_EQ(game.dump().object("backToMainLabel").value("font", ""), c.font) << where;
    }
}

TEST(ReadingOrder, AnArabicResultsLineReadsCaptionNumberUnitFromTheRight) {
    RunnerSession game({"--lang", "ar"});
    game.setPref("chossenLang", 2);
    game.labRun("bear@2");
    game.seconds(6);
    const Dump dump = game.dump();
    ASSERT_TRUE(dump.shown("gameOverPanel"));
    const float caption = leftOf(dump.object("gameOverDistanceLineCaption"));
    const float number = leftOf(dump.object("gameOverDistance"));
    const float unit = leftOf(dump.object("gameOverDistanceLineUnit"));
    EXPECT_LT(unit, number);
    EXPECT_LT(number, caption);
    EXPECT_LT(leftOf(dump.object("gameOverScore")), leftOf(dump.object("gameOverScoreLineCaption")));
    EXPECT_EQ(dump.object("gameOverDistanceLineCaption").value("font", ""), "NotoSansArabic-Bold");
}

}  // namespace
}  // namespace run_scenarios
