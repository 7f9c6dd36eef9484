// The game's screens in Arabic and Hindi against English: the main page's
// first frame (every text shaped for the first time), a frame of the play
// screen during a run (the distance text changes every few frames and is shaped
// again) and a frame of the results panel, each drawn into a 1920x1080
// software picture (target: at most 1.3 times English); and switching the
// language, from the stored choice to the first frame of the redrawn screen,
// the main page as the dropdown reloads it and a run scene (target: under 200 ms). The real runner's engine and the game's files;
// "chossenLang" chooses the language as the dropdown does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assembly/runner_engine.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text_texture.h"
#include "progress/keys.h"
#include "scenes/run_scene_course.h"
#include "scenes/scene_list.h"

namespace {

// "chossenLang" values: the dropdown's position + 1.
constexpr int english = 1;
constexpr int arabic = 2;
constexpr int hindi = 17;
constexpr double frameSeconds = 1.0 / 60.0;

struct LanguageRig {
    explicit LanguageRig(int chosen) : store(platform::PrefsStore::inMemory()), runner(settings(*store)) {
        scenes::registerAll(runner.engine().scenes());
        choose(chosen);
    }
    ~LanguageRig() { runner.engine().shutdown(); }
    LanguageRig(const LanguageRig&) = delete;
    LanguageRig& operator=(const LanguageRig&) = delete;

    static game::assembly::Settings settings(platform::PrefsStore& store) {
        platform::log::setMinimumLevel(platform::log::Level::error);
        return {.seed = 1,
                .assets = RUNNER_SOURCE_DIR "/assets",
                .sounds = false,
                .language = std::string("en"),
                .store = &store,
                .picture = game::assembly::PictureSize{1920, 1080}};
    }
    void choose(int chosen) { store->setInt(progress::key::chossenLang, chosen); }
    // The lab with `course` (nothing: a run that never ends), as the hub starts a run.
    void labRun(const std::string& course) {
        runner.engine().scenes().load("main");
        store->setInt(progress::key::justStarted, 1);
        store->setString(scenes::run_scene::LabCourse::courseKey, course);
        runner.engine().scenes().load("runLab");
    }
    // One frame of the game, drawn.
    void frame() {
        runner.engine().runFrame(frameSeconds);
        runner.modules().render().drawFrame();
        runner.modules().renderer()->endFrame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    std::unique_ptr<platform::PrefsStore> store;
    game::assembly::RunnerEngine runner;
};

const char* nameOf(int chosen) { return chosen == arabic ? "Arabic" : chosen == hindi ? "Hindi" : "English"; }

void timeFrames(benchmark::State& state, LanguageRig& rig) {
    const std::uint64_t shapedBefore = platform::ui::TextTexture::totalRenderCount();
    for (auto _ : state) rig.frame();
    state.counters["shapedPerFrame"] =
        benchmark::Counter(static_cast<double>(platform::ui::TextTexture::totalRenderCount() - shapedBefore) /
                           static_cast<double>(state.iterations()));
    state.SetLabel(nameOf(static_cast<int>(state.range(0))));
}

// The main page built afresh and its first frame drawn: each of its texts is
// laid out and shaped for the first time.
void BM_MainPageFirstFrame(benchmark::State& state) {
    LanguageRig rig(static_cast<int>(state.range(0)));
    rig.runner.engine().scenes().load("main");
    rig.frames(2);  // the pictures into the library, once
    for (auto _ : state) {
        rig.runner.engine().scenes().load("main");
        rig.frame();
    }
    state.SetLabel(nameOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MainPageFirstFrame)->Arg(english)->Arg(arabic)->Arg(hindi)->Iterations(40)->Unit(benchmark::kMillisecond);

// The language chosen on the main page, which then loads itself again, drawn once.
void BM_SwitchLanguageToARedrawnMainPage(benchmark::State& state) {
    LanguageRig rig(english);
    rig.runner.engine().scenes().load("main");
    rig.frames(2);
    bool toOther = true;
    for (auto _ : state) {
        rig.choose(toOther ? static_cast<int>(state.range(0)) : english);
        rig.runner.engine().scenes().load("main");
        rig.frame();
        toOther = !toOther;
    }
    state.SetLabel(std::string("English <-> ") + nameOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SwitchLanguageToARedrawnMainPage)->Arg(arabic)->Arg(hindi)->Iterations(40)->Unit(benchmark::kMillisecond);

// A frame of the play screen one second into a run.
void BM_PlayScreenFrame(benchmark::State& state) {
    LanguageRig rig(static_cast<int>(state.range(0)));
    rig.labRun("");
    rig.frames(60);
    timeFrames(state, rig);
}
BENCHMARK(BM_PlayScreenFrame)->Arg(english)->Arg(arabic)->Arg(hindi)->Iterations(600)->Unit(benchmark::kMillisecond);

// A frame of the results panel after a bear at 2 s.
void BM_ResultsFrame(benchmark::State& state) {
    LanguageRig rig(static_cast<int>(state.range(0)));
    rig.labRun("bear@2");
    rig.frames(6 * 60);
    timeFrames(state, rig);
}
BENCHMARK(BM_ResultsFrame)->Arg(english)->Arg(arabic)->Arg(hindi)->Iterations(300)->Unit(benchmark::kMillisecond);

// The player's language changes and the run scene is built again and drawn once,
// back and forth between English and the language of the argument.
void BM_SwitchLanguageToARedrawnScreen(benchmark::State& state) {
    LanguageRig rig(english);
    rig.labRun("");
    rig.frames(2);
    bool toOther = true;
    for (auto _ : state) {
        rig.choose(toOther ? static_cast<int>(state.range(0)) : english);
        rig.runner.engine().scenes().load("runLab");
        rig.frame();
        toOther = !toOther;
    }
    state.SetLabel(std::string("English <-> ") + nameOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SwitchLanguageToARedrawnScreen)->Arg(arabic)->Arg(hindi)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
