// The console on a real engine: parsing, answers, errors, and the commands'
// effect on the game.

#include "app/console/command_sets.h"
#include "app/console/console.h"
#include "platform/core/component.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/store/prefs_store.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using app::console::Command;
using app::console::CommandRegistry;
using app::console::Console;
using app::console::ConsoleContext;
using nlohmann::json;

// Counts the frames in which space went down, and shows a line of text.
class KeyWatcher final : public platform::Component {
public:
    // keyDown holds for the frame in which the press begins, so one press adds one, however many
    // frames follow.
    void update() override {
        auto* keys = engine().service<platform::input::Keys>();
        if (keys != nullptr && keys->keyDown(platform::input::Key::space)) ++spaceFrames;
    }
    // The text reaches the "dump" answer, where a test can compare it with the count.
    void describe(json& out) const override { out["text"] = "spaces " + std::to_string(spaceFrames); }
    int spaceFrames = 0;
};

// Asks the game to quit on its third frame.
class Quitter final : public platform::Component {
public:
    void update() override {
        // The equality makes the request once, in the third update, and not again if more frames
        // run.
        if (++frames == 3) engine().quit();
    }
    int frames = 0;
};

// Two scenes on a real engine, with the console wired to the same engine, store and input the
// tests inspect. "main" is loaded before each test. Its objects cover the cases "dump" tells
// apart: a tagged object, a child, an inactive object and a disabled component.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        // The builder runs when the scene is loaded, not here, so keyWatcher is null until the
        // load below. The order of the two add calls gives the indexes the tests expect: 0 for
        // "main", 1 for "quitting".
        engine.scenes().add("main", [this](platform::Scene& scene) {
            platform::GameObject& watcher = scene.createObject("watcher");
            watcher.setTag("Player");
            watcher.transform().setPosition({1.5f, -2.0f, 0.0f});
            keyWatcher = &watcher.addComponent<KeyWatcher>();
            platform::GameObject& child = scene.createObject("child", watcher);
            child.transform().setPosition({2.5f, -2.0f, 0.0f});
            scene.createObject("hidden").setActive(false);
            platform::GameObject& muted = scene.createObject("muted");
            muted.addComponent<KeyWatcher>().setEnabled(false);
        });
        engine.scenes().add("quitting", [](platform::Scene& scene) {
            scene.createObject("quitter").addComponent<Quitter>();
        });
        engine.scenes().load("main");
        app::console::addAllCommands(registry);
    }

    // Sends a line that must have an answer and returns it parsed. Blank lines and comments get
    // none, so their test calls console.answer directly.
    json ask(std::string_view line) {
        const auto reply = console.answer(line);
        EXPECT_TRUE(reply.has_value()) << line;
        EXPECT_EQ(reply->find('\n'), std::string::npos) << "one line per answer";
        return json::parse(reply.value_or("null"));
    }

    // The engine with its modules and no files of the game; the store in memory.
    platform::assembly::EngineAssembly assembly{{.seed = 3, .assets = "/nonexistent/runner-console-tests"}};
    // The members below refer into the assembly, and the console to the registry and the context,
    // so the order of declaration is also the order of need.
    platform::Engine& engine = assembly.engine();
    platform::input::InputModule& input = assembly.input();
    platform::PrefsStore* store = &assembly.store();
    KeyWatcher* keyWatcher = nullptr;
    CommandRegistry registry;
    // The last argument is how the console runs frames. It tests for a quit before each frame and
    // returns how many really ran: 100 asked for in "quitting" gives 3, since the third frame asks
    // to quit.
    ConsoleContext context{engine, *store, input.keys(), input.pointer(), [this](std::uint64_t count) {
                               std::uint64_t ran = 0;
                               while (ran < count && !engine.quitRequested()) {
                                   engine.runFrame();
                                   ++ran;
                               }
                               return ran;
                           }};
    Console console{registry, context};
};

TEST_F(ConsoleTest, PrefCommandsReadAndWriteTheStore) {
    EXPECT_EQ(ask("pref set Score -12"), json({{"ok", true}, {"key", "Score"}, {"int", -12}}));
    EXPECT_EQ(store->getInt("Score"), -12);
    // One space ends the key and the rest is the value, untouched. Of the three spaces after the
    // key two are kept, and so is the one at the end.
    ask("pref sets userNamePref   a  b ");
    EXPECT_EQ(store->getString("userNamePref"), "  a  b ");
    ask("pref sets MyNews");
    EXPECT_EQ(store->getString("MyNews"), "");
    const json got = ask("pref get Score");
    EXPECT_EQ(got["int"], -12);
    // The key holds a number, so its text reads as empty.
    EXPECT_EQ(got["text"], "");
}

TEST_F(ConsoleTest, MalformedLinesAreAnsweredWithAnErrorAndChangeNothing) {
    // The number cases mark the limits of the integer parser: no fraction, no exponent, no second
    // value, and nothing beyond 32 bits, as 2147483648 is one above the largest int.
    const char* lines[] = {
        "nothing",           "pref",          "pref get",          "pref set Score",    "pref set Score 1.5",
        "pref set Score 1e3", "pref set Score 2147483648", "pref set Score 1 2", "frames", "frames -1",
        "frames 1x",         "seconds nan",   "seconds -2",        "seconds inf",       "key",
        "key enterr",        "load",          "load nowhere",      "dump now",          "pref get a b",
    };
    for (const char* line : lines) {
        const json answer = ask(line);
        EXPECT_TRUE(answer.contains("error")) << line;
        EXPECT_FALSE(answer.contains("ok")) << line;
    }
    // No accepted command has set Score, so any other value would mean that a refused line was
    // partly carried out.
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_EQ(engine.time().frameCount(), 0u);
    EXPECT_EQ(engine.scenes().activeName(), "main");
}

TEST_F(ConsoleTest, BlankLinesAndCommentsGetNoAnswer) {
    EXPECT_FALSE(console.answer(""));
    EXPECT_FALSE(console.answer("   \t "));
    // The text after the sign is a valid command, so the frame count below shows it was not run.
    EXPECT_FALSE(console.answer("# frames 10"));
    EXPECT_EQ(engine.time().frameCount(), 0u);
}

TEST_F(ConsoleTest, AKeyGoesDownInTheNextFrameOnly) {
    ask("key space");
    // The command just queues the press. No frame has run yet, so the component has seen nothing.
    EXPECT_EQ(keyWatcher->spaceFrames, 0);
    EXPECT_EQ(ask("frames 3")["frames"], 3);
    EXPECT_EQ(keyWatcher->spaceFrames, 1);
    ask("key space");
    ask("frames 1");
    EXPECT_EQ(keyWatcher->spaceFrames, 2);
}

TEST_F(ConsoleTest, FramesAndSecondsAdvanceTheClock) {
    const json frames = ask("frames 6");
    EXPECT_EQ(frames["frames"], 6);
    EXPECT_EQ(frames["frame"], 6);
    // A frame lasts 1/60 s, so 6 frames make 0.1 s and the 2 seconds asked for next make 120
    // frames.
    EXPECT_NEAR(frames["time"].get<double>(), 0.1, 1e-9);
    EXPECT_EQ(ask("seconds 2")["frames"], 120);
    // A paused game stays paused while the seconds of frame time pass.
    engine.time().setTimeScale(0.0);
    const json paused = ask("seconds 1");
    EXPECT_EQ(paused["frames"], 60);
    // The clock stands at the 126 frames run before the pause, 126 / 60 = 2.1 s, although 60 more
    // have passed. Counting in scaled time would never get through a second here.
    EXPECT_NEAR(paused["time"].get<double>(), 2.1, 1e-6);
    // Zero is a valid count that runs nothing, unlike "-1", which is refused.
    EXPECT_EQ(ask("frames 0")["frames"], 0);
}

TEST_F(ConsoleTest, DumpListsTheActiveObjectsWithWhatTheirComponentsShow) {
    ask("key space");
    ask("frames 1");
    const json dump = ask("dump");
    EXPECT_EQ(dump["scene"], "main");
    EXPECT_EQ(dump["index"], 0);
    EXPECT_EQ(dump["timeScale"], 1.0);
    EXPECT_EQ(dump["frame"], 1);
    std::map<std::string, json> byName;
    // Keyed by name, so a test can look objects up without relying on their order in the answer.
    for (const json& object : dump["objects"]) byName[object["name"]] = object;
    ASSERT_EQ(byName.count("watcher"), 1u);
    EXPECT_EQ(byName["watcher"]["tag"], "Player");
    EXPECT_EQ(byName["watcher"]["position"], json::array({1.5, -2.0, 0.0}));
    EXPECT_EQ(byName["watcher"]["text"], "spaces 1");
    EXPECT_EQ(byName["child"]["parent"], "watcher");
    // The object exists in the scene but is inactive, and the list leaves it out whole.
    EXPECT_EQ(byName.count("hidden"), 0u);
    // A disabled component shows nothing, though its object is listed.
    ASSERT_EQ(byName.count("muted"), 1u);
    EXPECT_FALSE(byName["muted"].contains("text"));
}

TEST_F(ConsoleTest, LoadReplacesTheScene) {
    const json loaded = ask("load quitting");
    EXPECT_EQ(loaded["scene"], "quitting");
    EXPECT_EQ(loaded["index"], 1);
    EXPECT_EQ(engine.scenes().activeName(), "quitting");
}

TEST_F(ConsoleTest, TheGameQuittingEndsTheFramesAndTheConsole) {
    ask("load quitting");
    // The second and third lines are there to be left unread: the quit during the first must end
    // the console before either gets an answer or touches the store.
    std::istringstream in("frames 100\nframes 5\npref set Score 1\n");
    std::ostringstream out;
    console.run(in, out);
    std::istringstream answers(out.str());
    std::string line;
    std::vector<json> lines;
    while (std::getline(answers, line)) lines.push_back(json::parse(line));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["frames"], 3);
    EXPECT_EQ(lines[0]["quit"], true);
    EXPECT_EQ(store->getInt("Score"), 0);
}

TEST_F(ConsoleTest, RunAnswersLineByLineAndStopsAtQuit) {
    // The input mixes a Windows line end, an empty line, an unknown command and a line after
    // "quit". The carriage return must not become part of the number, and the empty line adds
    // nothing to the output.
    std::istringstream in("pref set a 1\r\n\nbad\nquit\npref set b 2\n");
    std::ostringstream out;
    console.run(in, out);
    // The comparison is exact to the byte. It can be, because nlohmann's default object keeps its
    // keys sorted, so "int", "key", "ok" come out in that order.
    EXPECT_EQ(out.str(), "{\"int\":1,\"key\":\"a\",\"ok\":true}\n"
                         "{\"error\":\"unknown command \\\"bad\\\"\"}\n"
                         "{\"ok\":true,\"quit\":true}\n");
    EXPECT_EQ(store->getInt("b"), 0);
}

TEST_F(ConsoleTest, AnOverlongLineIsRefusedWholeAndTheNextLineWorks) {
    // The line begins as a valid command and is over twice the limit. What lies beyond the limit
    // must be thrown away up to the newline, or the rest would be answered as a line of its own
    // and the second answer would not be the one for "a".
    std::istringstream in("pref sets big " + std::string(Console::maxLineBytes * 2, 'x') + "\npref set a 3\n");
    std::ostringstream out;
    console.run(in, out);
    std::istringstream answers(out.str());
    std::string first;
    std::string second;
    std::getline(answers, first);
    std::getline(answers, second);
    EXPECT_TRUE(json::parse(first).contains("error"));
    EXPECT_EQ(json::parse(second)["int"], 3);
    EXPECT_EQ(store->getString("big"), "");
}

TEST_F(ConsoleTest, TextThatIsNotUtf8StillGivesAValidAnswer) {
    // The byte e9 on its own is not valid UTF-8, and nlohmann's dump throws on such text by
    // default. The answer must therefore be made printable, while the store keeps the original
    // byte.
    const json answer = ask("pref sets name caf\xe9");
    EXPECT_TRUE(answer.contains("text"));
    EXPECT_EQ(store->getString("name"), "caf\xe9");
}

TEST_F(ConsoleTest, NewCommandsJoinWithoutTouchingTheParser) {
    // The refused name further down logs an error on purpose, and this has to be in place before
    // that happens.
    const test_support::ExpectLoggedError expect("exists already");
    int taps = 0;
    // One name is the beginning of the other. "probe down" must be matched ahead of "probe", or
    // its words would arrive as arguments of the shorter command.
    EXPECT_TRUE(registry.add({"probe down", "probe down X Y", "press", [&](ConsoleContext&, const auto& args) {
                                  ++taps;
                                  return json{{"x", args.number(0, "X", 0, 1920)}, {"y", args.number(1, "Y", 0, 1080)}};
                              }}));
    EXPECT_TRUE(registry.add({"probe", "probe", "the probe", [](ConsoleContext&, const auto& args) {
                                  args.expectAtMost(0, "probe");
                                  return json{{"which", "probe"}};
                              }}));
    // Names are compared word by word, so the doubled space does not make this a different name
    // from "pref get".
    EXPECT_FALSE(registry.add({"pref  get", "", "", [](ConsoleContext&, const auto&) { return json{}; }}))
        << "a name taken already";

    const json down = ask("probe   down 10 20");
    EXPECT_EQ(down["x"], 10.0);
    EXPECT_EQ(down["y"], 20.0);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ask("probe")["which"], "probe");
    // No "probe up" here: the line falls to "probe", which refuses the extra word.
    EXPECT_EQ(ask("probe up")["error"], "too many arguments; usage: probe");
}

TEST_F(ConsoleTest, HelpListsEveryCommand) {
    const json help = ask("help");
    std::set<std::string> usages;
    for (const json& command : help["commands"]) usages.insert(command["usage"]);
    for (const char* usage : {"load SCENE", "frames N", "seconds S", "key space|back", "pref get KEY",
                              "pref set KEY INT", "pref sets KEY TEXT", "dump"}) {
        // Just the listed usages are required, so a new command does not break this test, but
        // rewording one of these does.
        EXPECT_EQ(usages.count(usage), 1u) << usage;
    }
}

}  // namespace
