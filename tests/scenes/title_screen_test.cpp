// The title screen through the real runner's console: the first start-up of the
// installation, Play and the world buttons starting their runs with the store
// as the hub leaves it, and the runner choice and its mark. The hub ("start")
// is a scene of its own now (tests/run_scenarios/hub_test.cpp).

#include "../app/child_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

// A data folder of the test's own, removed afterwards.
class DataDir {
public:
    DataDir()
        : path_(std::filesystem::temp_directory_path() /
                ("runner-title-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~DataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::string> titleArguments(const std::filesystem::path& data, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {app_test::runnerPath(), "--headless", "--seed", "7", "--data-dir",
                                     data.string(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The runner on its first scene (or `--scene` in `extra`), one command at a time.
class TitleConsole {
public:
    explicit TitleConsole(const std::vector<std::string>& extra = {}) : runner_(titleArguments(data_.path(), extra)) {}

    json ask(const std::string& line) {
        runner_.send(line + "\n");
        const std::optional<std::string> answer = runner_.readLine();
        if (!answer) {
            ADD_FAILURE() << "no answer to \"" << line << "\"";
            return nullptr;
        }
        return json::parse(*answer);
    }
    int pref(const std::string& key) { return ask("pref get " + key)["int"].get<int>(); }
    json dump() { return ask("dump"); }
    int quit() {
        runner_.closeInput();
        return runner_.wait();
    }

private:
    DataDir data_;
    app_test::ChildProcess runner_;
};

std::map<std::string, json> objectsByName(const json& dump) {
    std::map<std::string, json> byName;
    for (const json& object : dump["objects"]) byName.try_emplace(object["name"].get<std::string>(), object);
    return byName;
}

const std::array<std::string, 4> runners{"squirrel", "chipmunk", "fox", "raccoon"};

// The runners whose "chosen" glow is on the screen.
std::vector<std::string> markedRunners(const json& dump) {
    const auto objects = objectsByName(dump);
    std::vector<std::string> marked;
    for (const std::string& runner : runners)
        if (objects.count(runner + "Chosen") != 0) marked.push_back(runner);
    return marked;
}

// Sets every key a run start clears or raises to the opposite value first.
void dirtyRunStartKeys(TitleConsole& title) {
    title.ask("pref set justStarted 0");
    for (int n = 1; n <= 7; ++n) {
        title.ask("pref set fromChallenge" + std::to_string(n) + " 1");
        title.ask("pref set fromChallenge" + std::to_string(n) + "online 1");
    }
}

void expectRunStartKeys(TitleConsole& title) {
    EXPECT_EQ(title.pref("justStarted"), 1);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(title.pref("fromChallenge" + std::to_string(n)), 0) << n;
        EXPECT_EQ(title.pref("fromChallenge" + std::to_string(n) + "online"), 0) << n;
    }
}

TEST(TitleScreen, OpensFirstWithTheGamesNameAndRunsTheFirstStartUp) {
    TitleConsole title;
    title.ask("frames 1");
    const json dump = title.dump();
    EXPECT_EQ(dump["scene"], "main");
    EXPECT_EQ(dump["index"], 0);
    auto objects = objectsByName(dump);
    EXPECT_EQ(objects["title"]["text"], "Nut Runner");
    EXPECT_EQ(objects["playButtonLabel"]["text"], "Play");
    // The worlds' and runners' names, from the English table.
    const std::pair<const char*, const char*> names[] = {
        {"mainJungleButtonLabel", "Forest"}, {"beachButtonLabel", "Beach"}, {"caveButtonLabel", "Cave"},
        {"pharaohButtonLabel", "Pharaoh"},   {"iceButtonLabel", "Ice"},     {"squirrelName", "Squirrel"},
        {"chipmunkName", "Chipmunk"},        {"foxName", "Fox"},            {"raccoonName", "Raccoon"}};
    for (const auto& [object, words] : names) EXPECT_EQ(objects[object]["text"], words) << object;
    for (const char* button : {"playButton", "mainJungleButton", "beachButton", "caveButton", "pharaohButton",
                               "iceButton", "squirrelButton", "chipmunkButton", "foxButton", "raccoonButton"})
        EXPECT_TRUE(objects[button].contains("button")) << button << " is a button on the screen";
    // A fresh installation: a guest with three rhino rides and three slow-downs,
    // every guest challenge open in every world.
    EXPECT_EQ(title.pref("asGuest"), 1);
    EXPECT_EQ(title.pref("rhinoCounter"), 3);
    EXPECT_EQ(title.pref("slowDownCounter"), 3);
    EXPECT_EQ(title.pref("challenge1offline"), 11111);
    EXPECT_EQ(title.pref("doThisONlyOneTime"), 1);
    // Nobody has chosen yet: the first runner is the one marked.
    EXPECT_EQ(markedRunners(dump), std::vector<std::string>{"squirrel"});
    EXPECT_EQ(title.quit(), 0);
}

TEST(TitleScreen, PlayStartsTheForestRunWithTheStoreAsTheHubLeavesIt) {
    TitleConsole title;
    title.ask("frames 1");
    title.ask("pref set selectedworld 3");
    dirtyRunStartKeys(title);
    EXPECT_EQ(title.ask("click playButton")["clicked"], "playButton");
    EXPECT_EQ(title.pref("selectedworld"), 0) << "the forest is the world played";
    expectRunStartKeys(title);

    title.ask("frames 2");
    const json dump = title.dump();
    EXPECT_EQ(dump["scene"], "mainJungle");
    EXPECT_EQ(dump["index"], 2);
    EXPECT_EQ(objectsByName(dump).count("player"), 1u);
    EXPECT_EQ(title.quit(), 0);
}

TEST(TitleScreen, EachWorldButtonStoresItsWorldAndLoadsItsRun) {
    struct WorldCase {
        const char* scene;
        int index;
        int buildIndex;
    };
    const WorldCase cases[] = {
        {"mainJungle", 0, 2}, {"beach", 1, 3}, {"cave", 2, 4}, {"pharaoh", 3, 5}, {"ice", 4, 6},
    };
    TitleConsole title;
    for (const WorldCase& world : cases) {
        SCOPED_TRACE(world.scene);
        const json opened = title.ask("load main");
        EXPECT_EQ(opened["scene"], "main");
        title.ask("frames 1");
        title.ask("pref set selectedworld " + std::to_string((world.index + 2) % 5));
        dirtyRunStartKeys(title);
        const std::string button = std::string(world.scene) + "Button";
        EXPECT_EQ(title.ask("click " + button)["clicked"], button);
        EXPECT_EQ(title.pref("selectedworld"), world.index);
        expectRunStartKeys(title);
        title.ask("frames 2");
        const json dump = title.dump();
        EXPECT_EQ(dump["scene"], world.scene);
        EXPECT_EQ(dump["index"], world.buildIndex);
    }
    EXPECT_EQ(title.quit(), 0);
}

TEST(TitleScreen, ARunnerButtonStoresTheChoiceAndMovesTheMark) {
    TitleConsole title;
    title.ask("frames 1");
    for (int choice : {2, 1, 3, 0}) {
        const std::string& runner = runners[static_cast<std::size_t>(choice)];
        SCOPED_TRACE(runner);
        title.ask("click " + runner + "Button");
        EXPECT_EQ(title.pref("selectedCharacter"), choice);
        title.ask("frames 1");
        EXPECT_EQ(markedRunners(title.dump()), std::vector<std::string>{runner});
    }
    // The choice outlives the screen: coming back marks the stored runner.
    title.ask("click foxButton");
    title.ask("load main");
    title.ask("frames 1");
    const json again = title.dump();
    EXPECT_EQ(markedRunners(again), std::vector<std::string>{"fox"});
    EXPECT_EQ(objectsByName(again)["Main Camera"]["chosenRunner"], 2);

    // A stored index of no runner marks nobody, and a press still chooses.
    title.ask("pref set selectedCharacter 9");
    title.ask("load main");
    title.ask("frames 1");
    EXPECT_TRUE(markedRunners(title.dump()).empty());
    title.ask("click chipmunkButton");
    EXPECT_EQ(title.pref("selectedCharacter"), 1);
    title.ask("frames 1");
    EXPECT_EQ(markedRunners(title.dump()), std::vector<std::string>{"chipmunk"});
    EXPECT_EQ(title.quit(), 0);
}

}  // namespace
