// Loading the run's screens from their files against the C++ builders they
// replaced (kept only here to be timed, and kept making what the files make:
// the same objects and components, the same pictures, the words found by
// identifier in the player's language with the same font rule): the panels
// (results, continue offer, pause) and the play screen. A build from the file
// has one component more a button, the ButtonAction that keeps and shows the
// button's action. The target: a
// build from the file costs at most 1.2 times the hand-written builder. The
// file is read and trial-built once per process, so the steady figure is the
// build from the checked description; the first load (parse, check, trial
// build) is timed on its own.
//
// Each iteration builds the screen into a fresh scene (a hidden player with
// move_sc and a hidden camera with the rewarded ad, so actions resolve) and
// times only the screen's builder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "assembly/runner_engine.h"
#include "hub/ads/banner_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "online/i18n_text_translator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input_module.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_library.h"
#include "platform/resources/resources.h"
#include "platform/scene_file/operation_table.h"
#include "platform/scene_file/screen_file.h"
#include "platform/scene_file/text_styles.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_table.h"
#include "progress/namespaced_keys.h"
#include "run/move_sc.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_screens.h"
#include "scenes/run_scene_ui.h"
#include "widgets/run_widgets.h"

// ---- The builders as they were -------------------------------------------

namespace old_builder {

// The words of a hand-written screen, found as the game finds them: by
// identifier in the text table of the player's language, with the price and
// the reward filled in, in the font the language shown asks for.
class Words {
public:
    explicit Words(scenes::run_scene::RunSceneBuild& build)
        : table_(platform::ui::texts(build.scene.engine())),
          fonts_(game::online::screenTextFonts(build.scene.engine().service<platform::PrefsStore>())) {}

    platform::ui::Text& label(platform::GameObject& object, std::string_view id, const scenes::ui::LabelStyle& style,
                              int minSize = 0) const {
        const std::string& entry = table_.get(id);
        platform::ui::Text& text = scenes::ui::label(
            object,
            entry.find('{') == std::string::npos ? entry : table_.format(id, {{"price", price_}, {"reward", reward_}}),
            style);
        text.minFontSize = minSize;
        if (fonts_) fonts_(text, id);
        return text;
    }

private:
    const platform::ui::TextTable& table_;
    std::function<void(platform::ui::Text&, std::string_view)> fonts_;
    std::string price_ = std::to_string(game::move_sc::continuePrice);
    std::string reward_ = std::to_string(game::hub::videoRewardDiamonds);
};

}  // namespace old_builder

namespace old_builder::panels {
using namespace scenes::run_scene;
namespace ui = scenes::ui;

using widgets::BannerWhileShown;
using widgets::FrameCycle;
using widgets::TextMirror;
namespace {

using platform::GameObject;
using platform::Ref;
using platform::ui::TextAnchor;

constexpr platform::Color dimLayer = platform::Color::fromBytes(0x16, 0x10, 0x0c, 140);
constexpr platform::Color darkerLayer = platform::Color::fromBytes(0x16, 0x10, 0x0c, 90);
constexpr platform::Color warningRed = platform::Color::fromBytes(0xc8, 0x2a, 0x1a);
constexpr ui::LabelStyle caption{44, ui::cocoa, ui::boldFont, TextAnchor::middleLeft};
constexpr ui::LabelStyle bigNumber{68, ui::cocoa, ui::boldFont, TextAnchor::middleRight};
constexpr ui::LabelStyle underButton{30, ui::cream, ui::boldFont, TextAnchor::middleCenter};
constexpr ui::LabelStyle ribbonTitle{62, ui::cream, ui::boldFont, TextAnchor::middleCenter};
constexpr platform::Color recordGold = platform::Color::fromBytes(0xff, 0xd5, 0x4a);

// A card from the art, its children laid out on the picture's own pixel grid,
// shown at `scale`.
GameObject& card(RunSceneBuild& build, GameObject& layer, const char* name, const char* sprite,
                 platform::Vec2 artSize, platform::Vec2 centre, float scale) {
    GameObject& object = ui::child(layer, name, ui::centred(centre, artSize));
    object.transform().setLocalScale({scale, scale, 1.0f});
    ui::picture(object, build.art.sprite(sprite), true);
    return object;
}

// The red ribbon across a card's top edge with its title.
void ribbon(RunSceneBuild& build, const Words& words, GameObject& onCard, const char* name, float left,
            const char* title) {
    GameObject& band = ui::child(onCard, name, ui::inArt({left, -70.0f}, {760.0f, 150.0f}));
    ui::picture(band, build.art.sprite("panels/ribbon.svg"));
    words.label(ui::child(band, std::string(name) + "Title", ui::inArt({76.0f, 20.0f}, {608.0f, 96.0f})), title,
                ribbonTitle, 36);
}

GameObject& roundButton(RunSceneBuild& build, GameObject& parent, const char* name, const char* sprite,
                        const ui::RectLayout& layout, std::function<void()> operation) {
    GameObject& object = ui::child(parent, name, layout);
    ui::picture(object, build.art.sprite(sprite), true);
    ui::bindClick(object, std::move(operation));
    return object;
}

// A caller of one of the controller's operations, safe once the controller is gone.
std::function<void()> call(RunSceneBuild& build, void (game::move_sc::*operation)()) {
    return [run = build.runRef(), operation] {
        if (game::move_sc* r = run.get()) (r->*operation)();
    };
}

// One line of the results: icon, caption, number (and its unit).
Ref<platform::ui::Text> resultLine(RunSceneBuild& build, const Words& words, GameObject& onCard, int row,
                                   const char* icon, const char* title, const char* numberName, const char* unit) {
    const float top = 96.0f + static_cast<float>(row) * 118.0f;
    const std::string line = std::string(numberName) + "Line";
    ui::picture(ui::child(onCard, line + "Icon", ui::inArt({96.0f, top}, {100.0f, 100.0f})), build.art.sprite(icon));
    words.label(ui::child(onCard, line + "Caption", ui::inArt({216.0f, top}, {340.0f, 100.0f})), title, caption, 28);
    Ref<platform::ui::Text> number = ui::label(ui::child(onCard, numberName, ui::inArt({540.0f, top}, {320.0f, 100.0f})), "0", bigNumber);
    if (unit != nullptr)
        words.label(ui::child(onCard, line + "Unit", ui::inArt({868.0f, top + 14.0f}, {60.0f, 80.0f})), unit,
                    {40, ui::cocoa, ui::boldFont, TextAnchor::middleLeft});
    return number;
}

void buildResults(RunSceneBuild& build, const Words& words, GameObject& canvas) {
    game::move_sc& run = *build.run;
    GameObject& layer = ui::child(canvas, "gameOverPanel", ui::filling());
    ui::plate(layer, dimLayer, true);
    // The results carry the banner ad while they are shown (its component
    // asks for a view when the results first come up and lets it go when they
    // close; after a continue the next results ask again).
    layer.addComponent<game::hub::bannerAdManager>();
    layer.addComponent<BannerWhileShown>();

    GameObject& board = card(build, layer, "resultsCard", "panels/panel_large.svg", {1000.0f, 700.0f}, {0.0f, 84.0f}, 0.78f);
    ribbon(build, words, board, "resultsRibbon", 120.0f, "results.title");
    run.gameOverScore =
        resultLine(build, words, board, 0, "hud/icon_nut.svg", "results.points", "gameOverScore", nullptr);
    run.gameOverDistance = resultLine(build, words, board, 1, "hud/icon_distance.svg", "results.distance",
                                      "gameOverDistance", "run.metres");
    run.gameOverBestDistance = resultLine(build, words, board, 2, "hud/icon_best_distance.svg", "results.best",
                                          "gameOverBestDistance", "run.metres");

    // The new-record stamp lands in the card's lower left corner.
    GameObject& stamp = ui::child(board, "highscoreImgObj", ui::inArt({56.0f, 456.0f}, {300.0f, 190.0f}));
    ui::picture(stamp, build.art.sprite("panels/new_record.svg"));
    run.highscoreImgObj = stamp.ref();

    // Continue: the wide button with the price, its diamond the one the offer
    // hides while it is open.
    GameObject& resume = ui::child(board, "continueButton", ui::inArt({420.0f, 500.0f}, {470.0f, 140.0f}));
    ui::picture(resume, build.art.sprite("hud/button_continue.svg"), true).preserveAspect = false;
    ui::bindClick(resume, call(build, &game::move_sc::goToContinue));
    words.label(ui::child(resume, "continueLabel", ui::inArt({152.0f, 18.0f}, {184.0f, 96.0f})), "results.continue",
                {34, ui::cream, ui::boldFont, TextAnchor::middleLeft}, 22);
    words.label(ui::child(resume, "continuePrice", ui::inArt({336.0f, 18.0f}, {42.0f, 96.0f})), "results.continuePrice",
                {44, ui::cream, ui::boldFont, TextAnchor::middleRight});
    GameObject& diamond = ui::child(resume, "DiamondImageContinue", ui::inArt({386.0f, 38.0f}, {60.0f, 60.0f}));
    ui::picture(diamond, build.art.sprite("hud/icon_diamond.svg"));
    run.continueButton = resume.ref();
    run.DiamondImageContinue = diamond.ref();

    // The new-record banner over the card, in gold, shown by the results when the run beat the best.
    GameObject& banner = ui::child(layer, "newRecordBanner", ui::centred({320.0f, 452.0f}, {900.0f, 130.0f}));
    words.label(banner, "results.newRecord", {80, recordGold, ui::boldFont, TextAnchor::middleCenter}, 36);
    banner.setActive(false);

    // The buttons under the card, each named below it.
    struct Choice {
        const char* name;
        const char* sprite;
        const char* title;
        float x;
        std::function<void()> operation;
        Ref<GameObject>* field;
    };
    const int world = build.world;
    const Choice choices[] = {
        {"moreGamesButton", "hud/button_store.svg", "results.moreGames", -230.0f,
         call(build, &game::move_sc::openStore), &run.moreGamesButton},
        {"mainMenuButton", "hud/button_home.svg", "results.worlds", 0.0f, call(build, &game::move_sc::backToMain),
         &run.mainMenuButton},
        {"restartButton", "hud/button_restart.svg", "results.restart", 230.0f,
         [r = build.runRef(), world] {
             if (game::move_sc* p = r.get()) restartWorld(*p, world);
         },
         &run.restartButton},
    };
    for (const Choice& c : choices) {
        GameObject& button =
            roundButton(build, layer, c.name, c.sprite, ui::centred({c.x, -262.0f}, {136.0f, 136.0f}), c.operation);
        words.label(ui::child(button, std::string(c.name) + "Caption",
                              ui::at({0.5f, 0.0f}, {0.0f, -8.0f}, {240.0f, 44.0f}, {0.5f, 1.0f})),
                    c.title, underButton, 20);
        *c.field = button.ref();
    }
    for (const Ref<GameObject>* hidden :
         {&run.continueButton, &run.moreGamesButton, &run.mainMenuButton, &run.restartButton, &run.highscoreImgObj}) {
        if (GameObject* o = hidden->get()) o->setActive(false);
    }
    layer.setActive(false);
    run.gameOverPanel = layer.ref();
}

void buildContinueOffer(RunSceneBuild& build, const Words& words, GameObject& canvas) {
    game::move_sc& run = *build.run;
    GameObject& layer = ui::child(canvas, "continuePanel", ui::filling());
    ui::plate(layer, darkerLayer, true);
    GameObject& board = card(build, layer, "continueCard", "panels/panel_small.svg", {760.0f, 520.0f}, {0.0f, 40.0f}, 1.0f);
    ribbon(build, words, board, "continueRibbon", 0.0f, "continue.title");

    GameObject& price = ui::child(board, "buyText", ui::inArt({60.0f, 100.0f}, {640.0f, 80.0f}));
    words.label(price, "continue.offer", {40, ui::cocoa, ui::boldFont, TextAnchor::middleCenter}, 26);
    run.buyText = price.ref();
    GameObject& sorry = ui::child(board, "sorryText", ui::inArt({60.0f, 100.0f}, {640.0f, 80.0f}));
    words.label(sorry, "continue.notEnough", {44, warningRed, ui::boldFont, TextAnchor::middleCenter}, 28);
    sorry.setActive(false);
    run.sorryText = sorry.ref();

    // What the player has, as the top bar's counter says (it counts a watched video in).
    GameObject& having = ui::child(board, "diamondsHeld", ui::inArt({250.0f, 184.0f}, {260.0f, 76.0f}));
    ui::picture(ui::child(having, "diamondsHeldIcon", ui::inArt({0.0f, 4.0f}, {68.0f, 68.0f})),
                build.art.sprite("hud/icon_diamond.svg"));
    ui::label(ui::child(having, "diamondsHeldCount", ui::inArt({80.0f, 0.0f}, {180.0f, 76.0f})), "",
              {48, ui::cocoa, ui::boldFont, TextAnchor::middleLeft})
        .gameObject()
        .addComponent<TextMirror>(run.jewelScoreText);

    GameObject& buy = ui::child(board, "buyContinueButton", ui::inArt({40.0f, 300.0f}, {330.0f, 116.0f}));
    ui::picture(buy, build.art.sprite("panels/button_green.svg"), true).preserveAspect = false;
    ui::bindClick(buy, call(build, &game::move_sc::buyContinue));
    words.label(ui::child(buy, "buyContinueLabel", ui::inArt({16.0f, 10.0f}, {236.0f, 96.0f})), "continue.buy",
                {44, ui::cream, ui::boldFont, TextAnchor::middleRight}, 28);
    ui::picture(ui::child(buy, "buyContinueDiamond", ui::inArt({258.0f, 28.0f}, {60.0f, 60.0f})),
                build.art.sprite("hud/icon_diamond.svg"));

    // The video for 10 diamonds, or its loading sign while none is ready.
    GameObject& video = ui::child(board, "buyDiamondsButton", ui::inArt({390.0f, 300.0f}, {330.0f, 116.0f}));
    ui::picture(video, build.art.sprite("hud/button_watch_video.svg"), true).preserveAspect = false;
    const Ref<GameObject> camera = build.camera->ref();
    ui::bindClick(video, [camera] {
        if (GameObject* c = camera.get())
            if (auto* ads = c->getComponent<game::hub::rewardedAdScript>()) ads->UserChoseToWatchAd();
    });
    words.label(ui::child(video, "buyDiamondsLabel", ui::inArt({110.0f, 10.0f}, {200.0f, 96.0f})),
                "continue.videoReward", {46, ui::cream, ui::boldFont, TextAnchor::middleCenter});
    video.setActive(false);
    run.buyDiamondsButton = video.ref();

    GameObject& loading = ui::child(board, "buyDiamondsButtonLoading", ui::inArt({390.0f, 300.0f}, {330.0f, 116.0f}));
    GameObject& spinner = ui::child(loading, "loadingSign", ui::inArt({14.0f, 14.0f}, {88.0f, 88.0f}));
    ui::picture(spinner, build.art.sprite("hud/spinner_0.svg"));
    std::vector<platform::render::SpriteRef> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(build.art.sprite("hud/spinner_" + std::to_string(i) + ".svg"));
    spinner.addComponent<FrameCycle>(std::move(frames), 12.0f);
    words.label(ui::child(loading, "loadingLabel", ui::inArt({110.0f, 10.0f}, {220.0f, 96.0f})), "continue.loading",
                {38, ui::cocoa, ui::boldFont, TextAnchor::middleLeft}, 24);
    loading.setActive(false);
    run.buyDiamondsButtonLoading = loading.ref();

    roundButton(build, board, "cancelContinueButton", "hud/button_close.svg", ui::inArt({676.0f, -36.0f}, {110.0f, 110.0f}),
                call(build, &game::move_sc::cancelButton));
    layer.setActive(false);
    run.continuePanel = layer.ref();
}

void buildPause(RunSceneBuild& build, const Words& words, GameObject& canvas) {
    game::move_sc& run = *build.run;
    GameObject& layer = ui::child(canvas, "pausePanel", ui::filling());
    ui::plate(layer, dimLayer, true);
    GameObject& board = card(build, layer, "pauseCard", "panels/panel_small.svg", {760.0f, 520.0f}, {0.0f, 20.0f}, 1.0f);
    ribbon(build, words, board, "pauseRibbon", 0.0f, "pause.title");
    roundButton(build, board, "resumeButton", "hud/button_resume.svg", ui::inArt({280.0f, 96.0f}, {200.0f, 200.0f}),
                call(build, &game::move_sc::resumeScene));
    const int world = build.world;
    roundButton(build, board, "pauseRestartButton", "hud/button_restart.svg", ui::inArt({90.0f, 320.0f}, {130.0f, 130.0f}),
                [r = build.runRef(), world] {
                    if (game::move_sc* p = r.get()) restartWorld(*p, world);
                });
    roundButton(build, board, "pauseHomeButton", "hud/button_home.svg", ui::inArt({540.0f, 320.0f}, {130.0f, 130.0f}),
                call(build, &game::move_sc::backToMain));
    roundButton(build, board, "rateButton", "hud/button_rate.svg", ui::inArt({315.0f, 330.0f}, {130.0f, 130.0f}),
                call(build, &game::move_sc::OnClickRateUs));
    layer.setActive(false);
    run.pausePanel = layer.ref();
}

}  // namespace

void buildPanels(RunSceneBuild& build) {
    GameObject& canvas = *build.canvas;
    const Words words(build);
    buildResults(build, words, canvas);
    buildContinueOffer(build, words, canvas);
    buildPause(build, words, canvas);
}

}  // namespace old_builder::panels

namespace old_builder::play {
using namespace scenes::run_scene;
namespace ui = scenes::ui;

using widgets::JumpControl;
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::ui::TextAnchor;

constexpr float margin = 28.0f;
constexpr int counterFont = 50;
constexpr ui::LabelStyle onGlass{counterFont, ui::cream, ui::boldFont, TextAnchor::middleCenter};

// A counter of the top bar: the dark glass pill, its icon over the left end
// and the number.
Ref<platform::ui::Text> counter(RunSceneBuild& build, GameObject& parent, const char* name, const char* textName,
                                const char* icon, const ui::RectLayout& layout, const ui::LabelStyle& style = onGlass) {
    GameObject& pill = ui::child(parent, name, layout);
    ui::picture(pill, build.art.sprite("hud/counter_back.svg")).preserveAspect = false;
    ui::picture(ui::child(pill, std::string(name) + "Icon", ui::at({0.0f, 0.5f}, {-18.0f, 0.0f}, {100.0f, 100.0f},
                                                                  {0.0f, 0.5f})),
                build.art.sprite(icon));
    // The number fills the pill right of the icon.
    ui::RectLayout area;
    area.anchorMin = {0.0f, 0.0f};
    area.anchorMax = {1.0f, 1.0f};
    area.pivot = {0.0f, 0.5f};
    area.anchoredPosition = {86.0f, 0.0f};
    area.sizeDelta = {-100.0f, 0.0f};
    GameObject& number = ui::child(pill, textName, area);
    return ui::label(number, "0", style);
}

void buildJumpControl(RunSceneBuild& build, GameObject& panel) {
    GameObject& control = ui::child(panel, "jumpControl", ui::filling());
    auto& face = ui::plate(control, platform::Color::white(0.0f), true);
    auto& jump = control.addComponent<JumpControl>();
    jump.targetGraphic = face;
    jump.onClick.addListener([run = build.runRef()] {
        if (game::move_sc* r = run.get()) r->Njump();
    });
}

void buildCounters(RunSceneBuild& build, const Words& words, GameObject& panel) {
    game::move_sc& run = *build.run;
    GameObject& badge = ui::child(panel, "newplayerIcon", ui::topLeft({margin, -18.0f}, {116.0f, 116.0f}));
    run.newplayerIcon = ui::picture(badge, nullptr);

    run.ScoreText = counter(build, panel, "pointsCounter", "ScoreText", "hud/icon_nut.svg",
                            ui::topLeft({190.0f, -34.0f}, {250.0f, 84.0f}));
    run.jewelScoreText = counter(build, panel, "diamondsCounter", "jewelScoreText", "hud/icon_diamond.svg",
                                 ui::topLeft({486.0f, -34.0f}, {250.0f, 84.0f}));

    // The run's distance, the biggest number on the screen, with its unit.
    GameObject& distance = ui::child(panel, "distanceCounter", ui::topCentre({10.0f, -26.0f}, {330.0f, 100.0f}));
    ui::picture(distance, build.art.sprite("hud/counter_back.svg")).preserveAspect = false;
    ui::picture(ui::child(distance, "distanceIcon", ui::at({0.0f, 0.5f}, {-20.0f, 4.0f}, {110.0f, 110.0f}, {0.0f, 0.5f})),
                build.art.sprite("hud/icon_distance.svg"));
    run.theText = ui::label(ui::child(distance, "theText", ui::at({0.0f, 0.5f}, {80.0f, 0.0f}, {186.0f, 96.0f},
                                                                   {0.0f, 0.5f})),
                            "0", {62, ui::cream, ui::boldFont, TextAnchor::middleRight});
    words.label(
        ui::child(distance, "distanceUnit", ui::at({0.0f, 0.5f}, {272.0f, -4.0f}, {50.0f, 80.0f}, {0.0f, 0.5f})),
        "run.metres", {40, ui::cream, ui::boldFont, TextAnchor::middleLeft});

    run.bestDistanceScoreText = counter(build, panel, "bestCounter", "bestDistanceScoreText",
                                        "hud/icon_best_distance.svg", ui::topLeft({1184.0f, -34.0f}, {250.0f, 84.0f}));

    // The new-record sign comes up beside the best distance when the run passes it.
    GameObject& record = ui::child(panel, "newRecordTxt", ui::topLeft({1250.0f, -124.0f}, {210.0f, 134.0f}));
    ui::picture(record, build.art.sprite("panels/new_record.svg"));
    run.newRecordTxt = record.ref();
}

// The first run's two hints over the middle of the screen, hidden until the run shows them.
void buildHints(RunSceneBuild& build, const Words& words, GameObject& panel) {
    const std::pair<const char*, const char*> hints[] = {{"jumpHint", "run.hintJump"},
                                                         {"airJumpHint", "run.hintDoubleJump"}};
    for (const auto& [name, id] : hints) {
        GameObject& hint = ui::child(panel, name, ui::centred({0.0f, 40.0f}, {720.0f, 110.0f}));
        ui::picture(hint, build.art.sprite("hud/counter_back.svg")).preserveAspect = false;
        ui::RectLayout inside = ui::filling();
        inside.sizeDelta = {-60.0f, 0.0f};
        words.label(ui::child(hint, std::string(name) + "Text", inside), id,
                    {56, ui::cream, ui::boldFont, TextAnchor::middleCenter}, 36);
        hint.setActive(false);
    }
}

void buildMusicButton(RunSceneBuild& build, GameObject& panel) {
    GameObject& music = ui::child(panel, "musicButton", ui::topRight({-margin - 134.0f, -18.0f}, {116.0f, 116.0f}));
    ui::picture(music, build.art.sprite("hud/button_music_on.svg"), true);
    build.musicButton = &music;
}

void buildPauseButton(RunSceneBuild& build, GameObject& panel) {
    GameObject& pause = ui::child(panel, "pauseButton", ui::topRight({-margin, -18.0f}, {116.0f, 116.0f}));
    ui::picture(pause, build.art.sprite("hud/button_pause.svg"), true);
    ui::bindClick(pause, [run = build.runRef()] {
        if (game::move_sc* r = run.get()) r->pasueScene();
    });
    build.run->pauseButton = pause.ref();
}

// The challenge panel, laid out on the picture's own 640 x 160 grid and shown
// a little smaller: the reward's nut in the gold well, the reward, the metres
// to reach and the bar of this stretch.
void buildChallengePanel(RunSceneBuild& build, const Words& words, GameObject& panel) {
    game::move_sc& run = *build.run;
    GameObject& board = ui::child(panel, "bonusImg", ui::topCentre({0.0f, -138.0f}, {640.0f, 160.0f}));
    board.transform().setLocalScale({0.85f, 0.85f, 1.0f});
    ui::picture(board, build.art.sprite("panels/challenge_panel.svg"));
    ui::picture(ui::child(board, "bonusIcon", ui::inArt({46.0f, 38.0f}, {80.0f, 80.0f})),
                build.art.sprite("hud/icon_nut.svg"));
    run.bonusText = ui::label(ui::child(board, "bonusText", ui::inArt({150.0f, 16.0f}, {230.0f, 76.0f})), "",
                              {54, ui::cocoa, ui::boldFont, TextAnchor::middleLeft});
    run.neededDistance = ui::label(ui::child(board, "neededDistance", ui::inArt({380.0f, 16.0f}, {172.0f, 76.0f})), "",
                                   {50, ui::cocoa, ui::boldFont, TextAnchor::middleRight});
    run.neededDistanceM = words.label(ui::child(board, "neededDistanceM", ui::inArt({556.0f, 22.0f}, {60.0f, 70.0f})),
                                      "run.metres", {36, ui::cocoa, ui::boldFont, TextAnchor::middleLeft});

    GameObject& bar = ui::child(board, "yourSlider", ui::inArt({146.0f, 96.0f}, {468.0f, 44.0f}));
    ui::picture(bar, build.art.sprite("panels/progress_frame.svg")).preserveAspect = false;
    GameObject& fill = ui::child(bar, "yourSliderFill", ui::filling());
    ui::picture(fill, build.art.sprite("panels/progress_fill.svg")).preserveAspect = false;
    auto& slider = bar.addComponent<platform::ui::Slider>();
    slider.fillRect = *fill.getComponent<platform::ui::RectTransform>();
    // The bar only shows progress: no finger moves it, and it lets presses
    // through to the jump control.
    slider.setInteractable(false);
    slider.colors.disabled = platform::Color::white();
    run.yourSlider = slider;
    run.bonusImg = board.ref();

    // The count-up of an awarded bonus under the panel; "Animation/Text"
    // pulses it once the count is done.
    GameObject& winning = ui::child(panel, "winningTxt", ui::topCentre({0.0f, -290.0f}, {440.0f, 90.0f}));
    run.theBounsText = ui::label(winning, "", {66, build.look.wordsOverSky, ui::boldFont, TextAnchor::middleCenter});
    winning.addComponent<platform::render::Animator>("Animation/Text");
}

// One power-up indicator on the picture's own 260 x 110 grid: the back with
// its round well and dark window, the icon in the well, the countdown in the
// window. The three parts are shown and hidden on their own.
void indicator(RunSceneBuild& build, GameObject& panel, int slot, const char* kind, const char* backName,
               Ref<GameObject>& icon, Ref<GameObject>& back, Ref<platform::ui::Text>& countdown) {
    const float top = -150.0f - static_cast<float>(slot) * 122.0f;
    GameObject& holder = ui::child(panel, std::string(kind) + "Indicator", ui::topRight({-margin, top}, {260.0f, 110.0f}));
    const std::string name(kind);
    GameObject& backObject = ui::child(holder, backName, ui::filling());
    ui::picture(backObject, build.art.sprite("hud/indicator_back_" + name + ".svg"));
    GameObject& iconObject = ui::child(holder, name + "Image", ui::inArt({7.0f, 7.0f}, {96.0f, 96.0f}));
    ui::picture(iconObject, build.art.sprite("hud/indicator_" + name + ".svg"));
    GameObject& textObject = ui::child(holder, name + "Text", ui::inArt({104.0f, 8.0f}, {136.0f, 94.0f}));
    countdown = ui::label(textObject, "", {60, ui::cream, ui::boldFont, TextAnchor::middleCenter});
    for (GameObject* part : {&backObject, &iconObject, &textObject}) part->setActive(false);
    icon = iconObject.ref();
    back = backObject.ref();
}

void buildIndicators(RunSceneBuild& build, GameObject& panel) {
    game::move_sc& run = *build.run;
    indicator(build, panel, 0, "magnet", "magnetBack", run.magnetImage, run.magnetBack, run.magnetText);
    indicator(build, panel, 1, "super", "superback", run.superImage, run.superback, run.superText);
    indicator(build, panel, 2, "rhino", "rhinoBack", run.rhinoImage, run.rhinoBack, run.rhinoText);
    indicator(build, panel, 3, "slow", "slowback", run.slowImage, run.slowback, run.slowText);
}

// A round power-up button with the uses left in a badge on its shoulder.
Ref<platform::ui::Button> powerButton(RunSceneBuild& build, GameObject& panel, const char* name, const char* sprite,
                                      float left, const char* countName, Ref<platform::ui::Text>& count,
                                      void (game::move_sc::*operation)()) {
    GameObject& object = ui::child(panel, name, ui::bottomLeft({left, 36.0f}, {150.0f, 150.0f}));
    ui::picture(object, build.art.sprite(sprite), true);
    auto& button = ui::bindClick(object, [run = build.runRef(), operation] {
        if (game::move_sc* r = run.get()) (r->*operation)();
    });
    GameObject& badge = ui::child(object, std::string(name) + "Badge", ui::at({1.0f, 1.0f}, {-20.0f, -16.0f}, {84.0f, 56.0f}));
    ui::picture(badge, build.art.sprite("hud/counter_back.svg")).preserveAspect = false;
    count = ui::label(ui::child(badge, countName, ui::filling()), "0",
                      {38, ui::cream, ui::boldFont, TextAnchor::middleCenter});
    return button;
}

}  // namespace

void buildPlayScreen(RunSceneBuild& build) {
    GameObject& canvas = build.scene.createObject("runCanvas");
    canvas.addComponent<platform::ui::Canvas>();
    // The console's `call` reaches the operations the scene's controls use.
    canvas.addComponent<platform::scene_file::SceneOperations>(scenes::run_scene::gameOperations());
    build.canvas = &canvas;
    const Words words(build);

    GameObject& panel = ui::child(canvas, "topPanel", ui::filling());
    build.run->topPanel = panel.ref();
    // Drawn first, so every other control of the screen lies over it.
    buildJumpControl(build, panel);
    buildCounters(build, words, panel);
    buildHints(build, words, panel);
    buildMusicButton(build, panel);
    buildPauseButton(build, panel);
    buildChallengePanel(build, words, panel);
    buildIndicators(build, panel);
    game::move_sc& run = *build.run;
    run.rhinoButton = powerButton(build, panel, "rhinoButton", "hud/button_rhino.svg", margin + 8.0f,
                                  "rhinoCounterText", run.rhinoCounterText, &game::move_sc::moveRhino);
    run.slowButton = powerButton(build, panel, "slowButton", "hud/button_slow.svg", margin + 190.0f, "slowDownText",
                                 run.slowDownText, &game::move_sc::slowDownTimer);
    // The run writes the rides left on the rhino button at its start only in
    // the forest; elsewhere the button would show what the scene gives it
    // until the first ride ends. The scene gives it the rides left, so the
    // number on the button is never a stale one.
    if (const platform::PrefsStore* store = build.scene.engine().service<platform::PrefsStore>())
        run.rhinoCounterText->setText(std::to_string(progress::readLive(*store, progress::Quantity::rhinoRides)));
}

}  // namespace old_builder::play

// ---- The bench -------------------------------------------------------------

namespace {

namespace fs = std::filesystem;
using scenes::run_scene::RunSceneBuild;

const fs::path assets = RUNNER_SOURCE_DIR "/assets";

// The runner's engine and modules, headless, and two scenes that take turns,
// so each build goes into a fresh scene.
struct Rig {
    static game::assembly::Settings settings() {
        game::assembly::Settings settings;
        settings.seed = 1;
        settings.assets = assets;
        return settings;
    }
    Rig() : runner(settings()), engine(runner.engine()) {
        platform::log::setMinimumLevel(platform::log::Level::warning);
        for (const char* name : {"bench0", "bench1"})
            engine.scenes().add(name, [this](platform::Scene& scene) { build(scene); });
    }

    // Loads the next scene, whose builder runs `screens` after the player and
    // the camera; returns the seconds `screens` took.
    double timeBuild(const std::function<void(RunSceneBuild&)>& screens) {
        screens_ = &screens;
        engine.scenes().load(loads++ % 2 == 0 ? "bench0" : "bench1");
        engine.runFrame();
        return seconds_;
    }

    game::assembly::RunnerEngine runner;
    platform::Engine& engine;

private:
    void build(platform::Scene& scene) {
        RunSceneBuild made{scene, scenes::run_scene::RunArt(engine), 0, scenes::run_scene::lookOf(0)};
        platform::GameObject& player = scene.createObject("player");
        player.setActive(false);
        made.run = &player.addComponent<game::move_sc>();
        platform::GameObject& camera = scene.createObject("Main Camera");
        camera.setActive(false);
        camera.addComponent<game::hub::rewardedAdScript>();
        made.camera = &camera;
        const auto begin = std::chrono::steady_clock::now();
        (*screens_)(made);
        seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        objects_ = static_cast<double>(scene.objectCount());
        components_ = static_cast<double>(scene.componentCount());
    }

    const std::function<void(RunSceneBuild&)>* screens_ = nullptr;
    double seconds_ = 0.0;
    int loads = 0;

public:
    // What the last build left in its scene (the player and camera included),
    // so the two builders are seen to make the same screen.
    double objects_ = 0.0;
    double components_ = 0.0;
};

// The canvas both builders of the panels stand on.
void canvasFor(RunSceneBuild& build) {
    platform::GameObject& canvas = build.scene.createObject("runCanvas");
    canvas.addComponent<platform::ui::Canvas>();
    build.canvas = &canvas;
}

void run(benchmark::State& state, const std::function<void(RunSceneBuild&)>& screens) {
    Rig rig;
    rig.timeBuild(screens);  // the first: pictures into the library, the file read
    for (auto _ : state) state.SetIterationTime(rig.timeBuild(screens));
    state.counters["objects"] = rig.objects_;
    state.counters["components"] = rig.components_;
}

void BM_PanelsHandWritten(benchmark::State& state) {
    run(state, [](RunSceneBuild& build) {
        canvasFor(build);
        old_builder::panels::buildPanels(build);
    });
}
BENCHMARK(BM_PanelsHandWritten)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PanelsFromFile(benchmark::State& state) {
    run(state, [](RunSceneBuild& build) {
        canvasFor(build);
        scenes::run_scene::buildPanels(build);
    });
}
BENCHMARK(BM_PanelsFromFile)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlayScreenHandWritten(benchmark::State& state) {
    run(state, [](RunSceneBuild& build) { old_builder::play::buildPlayScreen(build); });
}
BENCHMARK(BM_PlayScreenHandWritten)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlayScreenFromFile(benchmark::State& state) {
    run(state, [](RunSceneBuild& build) { scenes::run_scene::buildPlayScreen(build); });
}
BENCHMARK(BM_PlayScreenFromFile)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The first load of the panels' file: read, check, trial build.
void BM_PanelsFileFirstLoad(benchmark::State& state) {
    Rig rig;
    platform::scene_file::ComponentRegistry registry;
    platform::scene_file::registerEngineComponents(registry);
    scenes::run_scene::registerScreenComponents(registry);
    platform::scene_file::LoadError error;
    const auto styles = platform::scene_file::TextStyles::load(assets / "ui" / "styles.json", error);
    platform::scene_file::BuildContext context;
    context.sprites = rig.engine.service<platform::render::SpriteLibrary>();
    context.texts = &platform::ui::texts(rig.engine);
    context.styles = styles ? &*styles : nullptr;
    context.operations = &scenes::run_scene::gameOperations();
    context.values = {{"price", "5"}, {"restart", "restartScene"}, {"reward", "10"}};
    for (auto _ : state) {
        auto screen = platform::scene_file::loadScreen(assets / "scenes" / "run" / "panels.json", registry, context, error);
        if (!screen) state.SkipWithError(error.text().c_str());
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(BM_PanelsFileFirstLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
