// The SQLite WAL under a steady stream of writes beside readers: it is started
// over again and again, so the file stays small, and nothing written is lost;
// once the writes stop it is truncated.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "storage_test_support.h"

namespace {

using namespace storage_test;

std::uintmax_t sizeOrZero(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

TEST(SqliteWal, SteadyWritesBesideReadersKeepTheWalSmall) {
    TestDatabase database("sqlite");
    Options options;
    options.sqliteWalRestartPages = 32;
    auto storage = database.open(options);

    constexpr int writers = 8;
    constexpr int accountsPerWriter = 8;
    constexpr int writesPerWriter = 600;
    for (int w = 0; w < writers; ++w) {
        for (int a = 0; a < accountsPerWriter; ++a) {
            create(*storage, "W" + std::to_string(w) + "A" + std::to_string(a));
        }
    }

    std::atomic<bool> writing{true};
    std::atomic<std::uintmax_t> largestWal{0};
    std::atomic<int> failedReads{0};
    const std::filesystem::path wal = database.file().string() + "-wal";
    std::thread sampler([&] {
        while (writing) {
            largestWal = std::max(largestWal.load(), sizeOrZero(wal));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&, r] {
            std::mt19937 random(static_cast<unsigned>(r) + 100);
            while (writing) {
                const std::string name = "W" + std::to_string(random() % writers) + "A" +
                                         std::to_string(random() % accountsPerWriter);
                if (!storage->rank(name)) {
                    ++failedReads;
                }
            }
        });
    }
    // Each writer owns its accounts, so their last values are known: every
    // write-back moves the account in the rank tree.
    std::vector<std::vector<std::int32_t>> lastScore(writers, std::vector<std::int32_t>(accountsPerWriter, 0));
    std::vector<std::thread> writerThreads;
    for (int w = 0; w < writers; ++w) {
        writerThreads.emplace_back([&, w] {
            std::mt19937 random(static_cast<unsigned>(w) + 1);
            for (int i = 0; i < writesPerWriter; ++i) {
                const int a = static_cast<int>(random() % accountsPerWriter);
                const std::int32_t score = lastScore[w][a] + 1 + static_cast<std::int32_t>(random() % 400);
                const std::int32_t distance = static_cast<std::int32_t>(random() % 3000);
                storage->updateFields("W" + std::to_string(w) + "A" + std::to_string(a),
                                      std::vector<FieldValue>{{Field::distance, distance}, {Field::score, score}});
                lastScore[w][a] = score;
            }
        });
    }
    for (std::thread& thread : writerThreads) {
        thread.join();
    }
    writing = false;
    for (std::thread& thread : readers) {
        thread.join();
    }
    sampler.join();

    EXPECT_EQ(failedReads.load(), 0);
    // Written one after another, the commits come to tens of megabytes of WAL.
    EXPECT_LT(largestWal.load(), 8U * 1024 * 1024);
    EXPECT_EQ(storage->checkIntegrity(), "");
    for (int w = 0; w < writers; ++w) {
        for (int a = 0; a < accountsPerWriter; ++a) {
            const std::string name = "W" + std::to_string(w) + "A" + std::to_string(a);
            EXPECT_EQ(storage->findAccount(name)->record[Field::score], lastScore[w][a]) << name;
        }
    }
}

// A quiet spell empties the WAL file: the next writes start a fresh file
// instead of overwriting one whose pages the machine may have dropped.
TEST(SqliteWal, WritesThatStopLeaveAnEmptyWalBehind) {
    TestDatabase database("sqlite");
    auto storage = database.open();
    for (int i = 0; i < 20; ++i) {
        create(*storage, "Quiet" + std::to_string(i), i, i);
    }
    const std::filesystem::path wal = database.file().string() + "-wal";
    ASSERT_GT(sizeOrZero(wal), 0U);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sizeOrZero(wal) != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(sizeOrZero(wal), 0U);
    EXPECT_EQ(storage->findAccount("Quiet19")->record[Field::score], 19);
}

}  // namespace
