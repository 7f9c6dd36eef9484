// The runner's command line.

#include "app/app_options.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The variables a test shows the parser in place of the process's real environment. A test may
// change them between two parses, since fakeEnvironment looks the name up anew on each call.
std::map<std::string, std::string> env;

// Gives nullopt for a name that is not in the map, so an unset variable stays distinct from one
// set to an empty text.
std::optional<std::string> fakeEnvironment(const char* name) {
    const auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
}

class AppOptionsTest : public ::testing::Test {
protected:
    // Assigning the whole map also drops what an earlier test put in, such as RUNNER_SERVER_URL.
    // HOME is the one variable left, and the default data folder is built from it.
    void SetUp() override { env = {{"HOME", "/home/player"}}; }
};

TEST_F(AppOptionsTest, EveryOptionIsRead) {
    // "--headless" has to be in this list because "--script" without it is refused, as
    // MistakesAreNamed checks. The "-" after "--script" must be taken as its value although it
    // starts like an option.
    const auto parsed = app::parseOptions({"--headless", "--frames", "120", "--script", "-", "--data-dir", "/tmp/d",
                                           "--seed", "42", "--scene", "start"},
                                          fakeEnvironment);
    ASSERT_EQ(parsed.error, "");
    const app::AppOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scene, "start");
}

TEST_F(AppOptionsTest, DefaultsAreAWindowTheMainSceneAndTheUsersDataFolder) {
    const auto parsed = app::parseOptions({}, fakeEnvironment);
    ASSERT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_FALSE(parsed.options.frames);
    // The script is an optional, so "not given" is a state of its own and needs no reserved text.
    EXPECT_FALSE(parsed.options.script);
    EXPECT_FALSE(parsed.options.seed);
    EXPECT_EQ(parsed.options.scene, "main");
    EXPECT_EQ(parsed.options.dataDir, "/home/player/.local/share/runner");
}

TEST_F(AppOptionsTest, TheDataFolderFollowsXdgDataHomeWhenItIsAbsolute) {
    env["XDG_DATA_HOME"] = "/data/xdg";
    EXPECT_EQ(app::defaultDataDir(fakeEnvironment), "/data/xdg/runner");
    // A relative value is passed over, not joined to the working directory, so the folder built
    // from HOME comes back.
    env["XDG_DATA_HOME"] = "relative/xdg";
    EXPECT_EQ(app::defaultDataDir(fakeEnvironment), "/home/player/.local/share/runner");
    // With neither variable set there is no absolute base left, and the result is a path relative
    // to the working directory.
    env.clear();
    EXPECT_EQ(app::defaultDataDir(fakeEnvironment), "runner-data");
}

TEST_F(AppOptionsTest, MistakesAreNamed) {
    // The cases cover missing values, text that is no number, wrong shapes and values out of
    // range. "100x100" and "9000x720" have the right shape and fail on range alone, while
    // "1280x720x3" begins with a valid size and must still be refused for what follows it.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},         {"--frames", "-1"},    {"--frames", "ten"}, {"--seed", "1.5"},
        {"--script"},         {"--scene", ""},       {"--data-dir"},      {"--fullscreen"},
        {"--script", "x.txt"},  // a script drives the headless game only
        {"--seed", "99999999999999999999999"},
        {"--screenshot"},     {"--screenshot", ""},
        {"--size"},           {"--size", "1280"},    {"--size", "x720"},  {"--size", "1280x"},
        {"--size", "100x100"},  {"--size", "9000x720"}, {"--size", "1280x720x3"}, {"--size", "-1280x720"},
        {"--lang"},           {"--lang", "e"},       {"--lang", "engl"},  {"--lang", "e1"},
        {"--lang", "../x"},
        {"--server"},         {"--server", "127.0.0.1:8765"}, {"--server", "file:///etc/passwd"},
        {"--safe-area"},      {"--safe-area", "10,0,10"}, {"--safe-area", "10,0,10,0,5"}, {"--safe-area", "a,0,0,0"},
        {"--safe-area", "-4,0,0,0"}, {"--safe-area", "10,,10,0"}, {"--safe-area", "9000,0,0,0"},
    };
    for (const auto& arguments : bad) {
        // Just the presence of an error is checked, so its wording may change. The failure message
        // shows the option's name and not its value.
        EXPECT_NE(app::parseOptions(arguments, fakeEnvironment).error, "") << arguments.front();
    }
}

TEST_F(AppOptionsTest, ScreenshotSizeAndLanguage) {
    const auto parsed = app::parseOptions(
        {"--headless", "--screenshot", "/tmp/last.png", "--size", "960x540", "--lang", "DE"}, fakeEnvironment);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.screenshot, std::filesystem::path("/tmp/last.png"));
    EXPECT_EQ(parsed.options.width, 960);
    EXPECT_EQ(parsed.options.height, 540);
    EXPECT_EQ(parsed.options.language, "de");  // as the device reports it

    const auto defaults = app::parseOptions({}, fakeEnvironment);
    EXPECT_FALSE(defaults.options.screenshot);
    EXPECT_FALSE(defaults.options.language);
    EXPECT_EQ(defaults.options.width, 1280);
    EXPECT_EQ(defaults.options.height, 720);
}

TEST_F(AppOptionsTest, TheServerComesFromTheOptionThenTheEnvironment) {
    EXPECT_EQ(app::parseOptions({}, fakeEnvironment).options.serverAddress, "http://127.0.0.1:8765");
    env["RUNNER_SERVER_URL"] = "http://127.0.0.1:9000";
    EXPECT_EQ(app::parseOptions({}, fakeEnvironment).options.serverAddress, "http://127.0.0.1:9000");
    // The variable still holds port 9000 here, which is what shows that the option wins over it.
    EXPECT_EQ(app::parseOptions({"--server", "https://game.example"}, fakeEnvironment).options.serverAddress,
              "https://game.example");
    env["RUNNER_SERVER_URL"] = "ftp://elsewhere";  // not a web address: the default stays
    EXPECT_EQ(app::parseOptions({}, fakeEnvironment).options.serverAddress, "http://127.0.0.1:8765");
}

TEST_F(AppOptionsTest, TheSafeAreaComesFromTheOptionThenTheEnvironment) {
    EXPECT_EQ(app::parseOptions({}, fakeEnvironment).options.safeArea, (std::array<int, 4>{0, 0, 0, 0}));
    env["RUNNER_SAFE_AREA"] = "88,0,44,21";
    const auto fromEnvironment = app::parseOptions({}, fakeEnvironment);
    EXPECT_EQ(fromEnvironment.options.safeArea, (std::array<int, 4>{88, 0, 44, 21}));
    EXPECT_EQ(fromEnvironment.warning, "");
    // RUNNER_SAFE_AREA is still set to 88,0,44,21, so this result can come from the option alone.
    EXPECT_EQ(app::parseOptions({"--safe-area", "120,0,60,30"}, fakeEnvironment).options.safeArea,
              (std::array<int, 4>{120, 0, 60, 30}));
    // A broken variable is named and ignored; the game still starts.
    env["RUNNER_SAFE_AREA"] = "left";
    // The same kind of mistake weighs differently by source: after "--safe-area" it is an error,
    // in the variable it is a warning and the area stays at four zeros.
    const auto broken = app::parseOptions({}, fakeEnvironment);
    EXPECT_EQ(broken.error, "");
    EXPECT_NE(broken.warning.find("RUNNER_SAFE_AREA"), std::string::npos);
    EXPECT_EQ(broken.options.safeArea, (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
