// The main page's leaderboard and country list (tests/online/board_rig.h: the
// panel from its screen file on the runner's engine, headless):
//   - the country list filled with its 253 flags as the main page starts
//     (every flag read, none rasterised yet); part of the page's 300 ms start;
//   - the board built from a 100-row reply with flags (the text read, the rows
//     copied from the template and filled): target under 20 ms;
//   - a software-rendered 1280x720 frame with the country list open and
//     scrolling, and with the 100-row board showing and scrolling: target
//     under 4 ms each, once every flag and text has been drawn at its size (the
//     first pass over the list, which rasterises them, is timed on its own).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "online/board_rig.h"
#include "online/countries.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_system.h"
#include "protocol/leaderboard.h"

namespace {

// Nothing listens there: the panel's own request fails silently and the
// benchmark builds the rows itself.
constexpr const char* noServer = "http://127.0.0.1:9";

std::string hundredRows() {
    std::vector<protocol::LeaderboardRow> rows;
    const auto& names = game::online::countryNames();
    for (int i = 0; i < 100; ++i)
        rows.push_back({"runner number " + std::to_string(i), std::to_string(5000 - 7 * i),
                        std::to_string(90000 - 13 * i),
                        std::string(names[static_cast<std::size_t>(i * 37) % names.size()])});
    return protocol::writeLeaderboard(rows);
}

struct Board {
    boardtest::BoardRig rig;

    explicit Board(bool picture)
        : rig(noServer, picture ? std::optional(game::assembly::PictureSize{1280, 720}) : std::nullopt) {
        platform::log::setMinimumLevel(platform::log::Level::error);
        rig.load();
        rig.frames(1);
    }

    // The rows of one reply, as the table task builds them.
    void build(const std::string& reply) {
        game::online::HighscoreTable& table = rig.table();
        platform::GameObject& container = rig.object("highscoreEntryContainer");
        table.highscoreEntryTransformList.clear();
        for (const protocol::LeaderboardRow& row : protocol::readLeaderboard(reply).rows)
            table.CreateHighscoreEntryTransform(row, container, table.highscoreEntryTransformList);
    }
    // One frame of the engine and its picture (headless frames draw only when asked).
    void drawnFrame() {
        rig.frames(1);
        rig.runner.modules().render().drawFrame();
    }
    void clear() {
        game::online::HighscoreTable& table = rig.table();
        for (auto& row : table.highscoreEntryTransformList)
            if (row) rig.engine.scenes().loaded().front()->destroy(*row);
        table.highscoreEntryTransformList.clear();
    }
};

void BM_FillCountriesWithFlags(benchmark::State& state) {
    Board board(false);
    platform::ui::Dropdown& list = board.rig.countries();
    for (auto _ : state) {
        // A fresh library each time, as a new engine reads the flags afresh.
        platform::render::SpriteLibrary sprites(board.rig.runner.modules().sprites().root());
        game::online::fillCountries(list, &sprites);
        benchmark::DoNotOptimize(list.options().data());
    }
}
BENCHMARK(BM_FillCountriesWithFlags)->Unit(benchmark::kMillisecond);

void BM_BuildBoardFromHundredRowReply(benchmark::State& state) {
    Board board(false);
    board.rig.showBoard();
    board.rig.frames(1);
    const std::string reply = hundredRows();
    for (auto _ : state) {
        board.build(reply);
        state.PauseTiming();
        board.clear();
        board.rig.frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBoardFromHundredRowReply)->Unit(benchmark::kMillisecond);

// The country list opened under the pointer, turned a notch each frame.
void openCountries(Board& board) {
    platform::ui::Dropdown& list = board.rig.countries();
    list.show();
    board.drawnFrame();
}

void BM_FirstPassOverTheOpenCountryList(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Board board(true);
        openCountries(board);
        state.ResumeTiming();
        for (int frame = 0; frame < 40; ++frame) {
            board.rig.runner.modules().ui().turnWheel(-8.0f);
            board.drawnFrame();
        }
    }
}
BENCHMARK(BM_FirstPassOverTheOpenCountryList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SoftwareFrame1280x720CountryListScrolling(benchmark::State& state) {
    Board board(true);
    openCountries(board);
    // Every flag and name drawn once at its size.
    for (int frame = 0; frame < 40; ++frame) {
        board.rig.runner.modules().ui().turnWheel(-8.0f);
        board.drawnFrame();
    }
    float notches = 1.0f;
    int turned = 0;
    for (auto _ : state) {
        if (++turned % 240 == 0) notches = -notches;
        board.rig.runner.modules().ui().turnWheel(notches);
        board.drawnFrame();
    }
}
BENCHMARK(BM_SoftwareFrame1280x720CountryListScrolling)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrame1280x720BoardScrolling(benchmark::State& state) {
    Board board(true);
    board.rig.showBoard();
    board.drawnFrame();
    board.build(hundredRows());
    auto& view = *board.rig.object("highscoreList").getComponent<platform::ui::ScrollView>();
    // One pass from top to bottom draws every row once.
    for (int frame = 0; frame <= 40; ++frame) {
        view.setNormalizedPosition(static_cast<float>(frame) / 40.0f);
        board.drawnFrame();
    }
    float position = 0.0f;
    float step = 1.0f / 300.0f;
    for (auto _ : state) {
        position += step;
        if (position > 1.0f || position < 0.0f) {
            step = -step;
            position += 2.0f * step;
        }
        view.setNormalizedPosition(position);
        board.drawnFrame();
    }
}
BENCHMARK(BM_SoftwareFrame1280x720BoardScrolling)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
