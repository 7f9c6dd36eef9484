// The store's cost per frame: the flush the frame loop runs at the end of every
// frame, into a real file on the disk (WAL, synchronous=NORMAL).

#include "platform/store/prefs_store.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class StoreFile {
public:
    StoreFile() {
        dir_ = std::filesystem::temp_directory_path() / ("runner-bench-store-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        store_ = platform::PrefsStore::open(dir_ / "prefs.sqlite");
        // A store the size of a real record: about a hundred keys.
        for (int i = 0; i < 100; ++i) store_->setInt("key" + std::to_string(i), i);
        store_->flush();
    }
    ~StoreFile() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    platform::PrefsStore& operator*() { return *store_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<platform::PrefsStore> store_;
};

// Ten keys changed in the frame, as a busy run frame does (points, diamonds,
// distance, signals); the figure includes the ten sets, which are map updates.
void BM_Flush10ChangedKeys(benchmark::State& state) {
    StoreFile file;
    const std::array<std::string, 10> keys = {"Score",     "jewelScore", "distanceCounter", "tileEnd", "rhino",
                                              "slowDown", "challenge1", "fromChallenge1",  "AdCounter", "MyNews"};
    int frame = 0;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ++frame;
        for (std::size_t k = 0; k + 1 < keys.size(); ++k) (*file).setInt(keys[k], frame + static_cast<int>(k));
        (*file).setString(keys.back(), "frame " + std::to_string(frame));
        if (!(*file).flush()) state.SkipWithError("flush failed");
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // The WAL checkpoint (every thousand pages or so) makes a rare slow frame:
    // the tail shows it.
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }
}
BENCHMARK(BM_Flush10ChangedKeys)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_Flush1ChangedKey(benchmark::State& state) {
    StoreFile file;
    int frame = 0;
    for (auto _ : state) {
        (*file).setInt("distanceCounter", ++frame);
        if (!(*file).flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_Flush1ChangedKey)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Most menu frames change nothing: the flush must then cost next to nothing.
void BM_FlushNothingChanged(benchmark::State& state) {
    StoreFile file;
    for (auto _ : state) {
        (*file).setInt("distanceCounter", 5);  // the same value every frame
        benchmark::DoNotOptimize((*file).flush());
    }
}
BENCHMARK(BM_FlushNothingChanged)->Unit(benchmark::kMicrosecond);

// What a scene load pays to fold a run's worth of journal into the file.
void BM_CheckpointAfter600Frames(benchmark::State& state) {
    StoreFile file;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 600; ++i) {
            (*file).setInt("distanceCounter", ++frame);
            (*file).setInt("Score", frame);
            (*file).flush();
        }
        state.ResumeTiming();
        (*file).checkpoint();
    }
}
BENCHMARK(BM_CheckpointAfter600Frames)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
