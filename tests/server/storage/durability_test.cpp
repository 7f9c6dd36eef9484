// A storage process killed with SIGKILL in the middle of a stream of writes:
// every write it had acknowledged is there after the restart, and the database
// passes its integrity check.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage_test_support.h"

namespace {

using namespace storage_test;

class DurabilityTest : public BackendTest {};

// The child writes forever: account "K<i>" is created, then "Stream" gets score i;
// after both returned it reports i on the pipe. The parent kills it mid-stream.
TEST_P(DurabilityTest, AcknowledgedWritesSurviveAKill) {
    create(*storage, "Stream");
    storage.reset();

    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        try {
            auto writer = database->open();
            for (std::int32_t i = 1;; ++i) {
                writer->createAccount(newAccount("K" + std::to_string(i)));
                writer->updateFields("Stream", std::vector<FieldValue>{{Field::score, i}, {Field::distance, i % 7}});
                if (write(pipeEnds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                    _exit(3);
                }
            }
        } catch (...) {
            _exit(2);
        }
    }
    close(pipeEnds[1]);
    std::int32_t acknowledged = 0;
    constexpr std::int32_t killAfter = 150;
    while (acknowledged < killAfter) {
        std::int32_t value = 0;
        const ssize_t got = read(pipeEnds[0], &value, sizeof value);
        if (got != static_cast<ssize_t>(sizeof value)) {
            break;
        }
        acknowledged = value;
    }
    kill(child, SIGKILL);
    // Whatever the child reported before it died counts as acknowledged too.
    for (;;) {
        std::int32_t value = 0;
        const ssize_t got = read(pipeEnds[0], &value, sizeof value);
        if (got != static_cast<ssize_t>(sizeof value)) {
            break;
        }
        acknowledged = value;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
    ASSERT_GE(acknowledged, killAfter);

    auto restarted = database->open();
    EXPECT_EQ(restarted->checkIntegrity(), "");
    const std::int32_t score = restarted->findAccount("Stream")->record[Field::score];
    // The write after the last acknowledged one may have committed unreported.
    EXPECT_GE(score, acknowledged);
    EXPECT_LE(score, acknowledged + 1);
    for (std::int32_t i = 1; i <= acknowledged; ++i) {
        ASSERT_TRUE(restarted->findAccount("K" + std::to_string(i))) << "lost acknowledged account K" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, ::testing::ValuesIn(backends));

}  // namespace
