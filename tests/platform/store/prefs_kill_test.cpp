// A writer killed with SIGKILL at a random moment keeps every completed flush,
// never half of one, and leaves a file that passes the integrity check.

#include "platform/store/prefs_store.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

using platform::PrefsStore;
using store_test::RawDb;
using store_test::ScratchDir;

constexpr int keysPerFrame = 10;

// The child: one flush per "frame", then tells the parent which frame is safe.
[[noreturn]] void writeFramesForever(const std::filesystem::path& file, int reportFd) {
    auto store = PrefsStore::open(file);
    int frame = store->getInt("frame");
    for (int i = 0; i < 200000; ++i) {
        ++frame;
        store->setInt("frame", frame);
        for (int k = 0; k < keysPerFrame; ++k) store->setInt("k" + std::to_string(k), frame * keysPerFrame + k);
        store->setString("text", "frame " + std::to_string(frame));
        if (!store->flush()) _exit(3);
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
    _exit(0);
}

TEST(PrefsKill, EveryCompletedFlushSurvivesAKillAndNoneIsHalfWritten) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    std::mt19937 random(std::random_device{}());

    int lastCompleted = 0;
    for (int round = 0; round < 4; ++round) {
        int fds[2] = {-1, -1};
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeFramesForever(file, fds[1]);
        }
        close(fds[1]);

        // Let it run some frames, then kill it somewhere inside a later one.
        const int framesBeforeKill = std::uniform_int_distribution<int>(5, 120)(random);
        int reported = 0;
        for (int seen = 0; seen < framesBeforeKill; ++seen) {
            if (read(fds[0], &reported, sizeof reported) != sizeof reported) break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        int frame = 0;
        while (read(fds[0], &frame, sizeof frame) == sizeof frame) reported = frame;
        close(fds[0]);
        ASSERT_GT(reported, lastCompleted) << "round " << round;
        lastCompleted = reported;

        {
            RawDb raw(file);
            EXPECT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
        }
        auto store = PrefsStore::open(file);
        const int stored = store->getInt("frame");
        // The kill may land after a commit but before its report: one frame more.
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
        for (int k = 0; k < keysPerFrame; ++k) {
            EXPECT_EQ(store->getInt("k" + std::to_string(k)), stored * keysPerFrame + k) << "half a flush on disk";
        }
        EXPECT_EQ(store->getString("text"), "frame " + std::to_string(stored));
        lastCompleted = stored;
    }
}

}  // namespace
