// Start-up to the first drawn frame of the main page, headless, as the game
// starts: the runner's engine with the game's files (sounds synthesised,
// language tables read, a 1280x720 picture to draw into), the scenes
// registered, "main" loaded and built, and its first frame drawn. The target:
// under 300 ms. It prints the median of each step over the runs, and the
// engine's assembly once more without the sound bank, and the first frame
// once more without a picture, to tell the page's build from its drawing
// (the pictures are rasterised from their SVG at the size they are drawn).
//
//   bench_main_page [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assembly/runner_engine.h"
#include "platform/core/engine.h"
#include "platform/core/scene_registry.h"
#include "platform/render/render_module.h"
#include "platform/store/prefs_store.h"
#include "scenes/scene_list.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct StartUp {
    double assembly = 0.0;     // the runner's engine and its modules
    double firstFrame = 0.0;   // "main" built and drawn
    double secondFrame = 0.0;  // a frame of the page as it stands
    double total() const { return assembly + firstFrame; }
};

StartUp startOnce(bool sounds, bool drawn = true) {
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();
    game::assembly::Settings settings;
    settings.assets = game::assembly::locateAssets();
    settings.seed = 1;
    settings.sounds = sounds;
    settings.store = store.get();
    settings.language = "en";
    if (drawn) settings.picture = game::assembly::PictureSize{1280, 720};
    StartUp figures;
    const Clock::time_point start = Clock::now();
    game::assembly::RunnerEngine runner(std::move(settings));
    scenes::registerAll(runner.engine().scenes());
    figures.assembly = millisecondsSince(start);
    const Clock::time_point load = Clock::now();
    runner.engine().scenes().load("main");
    runner.engine().runFrame();
    // Headless, the game draws a frame only when asked (a screenshot): draw it here.
    if (drawn) runner.modules().render().drawFrame();
    figures.firstFrame = millisecondsSince(load);
    const Clock::time_point next = Clock::now();
    runner.engine().runFrame();
    if (drawn) runner.modules().render().drawFrame();
    figures.secondFrame = millisecondsSince(next);
    return figures;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> assembly, firstFrame, secondFrame, total, silentAssembly, undrawnFrame;
    startOnce(true);  // the first run warms the file cache and the fonts
    for (int i = 0; i < runs; ++i) {
        const StartUp figures = startOnce(true);
        assembly.push_back(figures.assembly);
        firstFrame.push_back(figures.firstFrame);
        secondFrame.push_back(figures.secondFrame);
        total.push_back(figures.total());
        silentAssembly.push_back(startOnce(false).assembly);
        undrawnFrame.push_back(startOnce(false, false).firstFrame);
    }
    std::printf("main page start-up, median of %d runs (ms)\n", runs);
    std::printf("  engine assembly (sounds, texts, fonts, store)  %8.1f\n", median(assembly));
    std::printf("    of which the sound bank                      %8.1f\n", median(assembly) - median(silentAssembly));
    std::printf("  \"main\" built and its first frame drawn         %8.1f\n", median(firstFrame));
    std::printf("    of which the build (the same frame undrawn)  %8.1f\n", median(undrawnFrame));
    std::printf("  a later frame of the page                      %8.1f\n", median(secondFrame));
    std::printf("  start-up to the first drawn frame              %8.1f   (target < 300)\n", median(total));
    return median(total) < 300.0 ? 0 : 1;
}
