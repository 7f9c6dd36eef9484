// SIGKILL at a random moment of a scripted sequence of writes: after a restart
// every write of every frame that completed is there, and the file is intact.

#include "child_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <thread>

namespace {

using app_test::ChildProcess;
using nlohmann::json;

constexpr int valuesPerFrame = 4;

std::string frameScript(int frame) {
    // One key that only this frame writes, and a group of keys every frame
    // rewrites: a half-written frame would show as a group out of step.
    std::string script = "pref set f" + std::to_string(frame) + " " + std::to_string(frame) + "\n";
    script += "pref set frame " + std::to_string(frame) + "\n";
    for (int j = 0; j < valuesPerFrame; ++j) {
        script += "pref set v" + std::to_string(j) + " " + std::to_string(frame * 10 + j) + "\n";
    }
    return script + "frames 1\n";
}

constexpr int linesPerFrame = valuesPerFrame + 3;

struct Sqlite {
    explicit Sqlite(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Sqlite() { sqlite3_close(db); }
    std::optional<long long> intOf(const std::string& key) const {
        sqlite3_stmt* stmt = nullptr;
        std::optional<long long> value;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }
    std::string integrity() const {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    }
    sqlite3* db = nullptr;
};

TEST(RunnerKill, EveryWriteOfEveryCompletedFrameSurvivesSigkill) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("runner-kill-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    std::mt19937 random(std::random_device{}());
    int nextFrame = 1;
    int completed = 0;  // the last frame whose "frames 1" was answered

    for (int round = 0; round < 3; ++round) {
        {
            ChildProcess runner({app_test::runnerPath(), "--headless", "--script", "-", "--data-dir", data.string()});
            const int framesInStep = std::uniform_int_distribution<int>(5, 40)(random);
            for (int i = 0; i < framesInStep; ++i, ++nextFrame) {
                runner.send(frameScript(nextFrame));
                for (int line = 0; line < linesPerFrame; ++line) ASSERT_TRUE(runner.readLine()) << "frame " << nextFrame;
                completed = nextFrame;
            }
            // The next frames go out without waiting; the kill lands somewhere in them.
            for (int i = 0; i < 10; ++i) runner.send(frameScript(nextFrame + i));
            nextFrame += 10;
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
            kill(runner.pid(), SIGKILL);
            ASSERT_EQ(runner.wait(), 128 + SIGKILL);
        }

        const Sqlite db(data / "prefs.sqlite");
        ASSERT_EQ(db.integrity(), "ok");
        const long long stored = db.intOf("frame").value_or(0);
        ASSERT_GE(stored, completed) << "round " << round;
        for (int frame = 1; frame <= completed; ++frame) {
            EXPECT_EQ(db.intOf("f" + std::to_string(frame)), frame) << "the write of frame " << frame << " is lost";
        }
        for (int j = 0; j < valuesPerFrame; ++j) {
            EXPECT_EQ(db.intOf("v" + std::to_string(j)), stored * 10 + j) << "half a frame on disk";
        }
        // Frames in flight that did reach the disk count as done from here on.
        completed = static_cast<int>(stored);
        nextFrame = completed + 1;
    }

    // And the game itself reads it all back.
    ChildProcess runner({app_test::runnerPath(), "--headless", "--script", "-", "--data-dir", data.string()});
    runner.send("pref get frame\npref get f1\n");
    runner.closeInput();
    const auto lines = runner.readAll();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["int"], completed);
    EXPECT_EQ(json::parse(lines[1])["int"], 1);
    EXPECT_EQ(runner.wait(), 0);
    std::filesystem::remove_all(data);
}

}  // namespace
