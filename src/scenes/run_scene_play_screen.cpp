// The play screen: the canvas, and on it the "topPanel" that the results hide:
// the full-screen jump control under everything, the character's badge and
// the counters along the top, the pause button, the challenge panel with the
// bonus count-up, the new-record sign, the power-up indicators down the right
// edge and the rhino and slow-down buttons in the bottom-left corner, within
// reach of the thumb that does not jump.

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "progress/namespaced_keys.h"
#include "platform/core/transform.h"
#include "platform/render/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_ui.h"
#include "widgets/run_widgets.h"

namespace scenes::run_scene {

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

void buildCounters(RunSceneBuild& build, GameObject& panel) {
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
    ui::label(ui::child(distance, "distanceUnit", ui::at({0.0f, 0.5f}, {272.0f, -4.0f}, {50.0f, 80.0f}, {0.0f, 0.5f})),
              "m", {40, ui::cream, ui::boldFont, TextAnchor::middleLeft});

    run.bestDistanceScoreText = counter(build, panel, "bestCounter", "bestDistanceScoreText",
                                        "hud/icon_best_distance.svg", ui::topLeft({1184.0f, -34.0f}, {250.0f, 84.0f}));

    // The new-record sign comes up beside the best distance when the run passes it.
    GameObject& record = ui::child(panel, "newRecordTxt", ui::topLeft({1250.0f, -124.0f}, {210.0f, 134.0f}));
    ui::picture(record, build.art.sprite("panels/new_record.svg"));
    run.newRecordTxt = record.ref();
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
void buildChallengePanel(RunSceneBuild& build, GameObject& panel) {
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
    run.neededDistanceM = ui::label(ui::child(board, "neededDistanceM", ui::inArt({556.0f, 22.0f}, {60.0f, 70.0f})),
                                    "m", {36, ui::cocoa, ui::boldFont, TextAnchor::middleLeft});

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
    build.canvas = &canvas;

    GameObject& panel = ui::child(canvas, "topPanel", ui::filling());
    build.run->topPanel = panel.ref();
    // Drawn first, so every other control of the screen lies over it.
    buildJumpControl(build, panel);
    buildCounters(build, panel);
    buildMusicButton(build, panel);
    buildPauseButton(build, panel);
    buildChallengePanel(build, panel);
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

}  // namespace scenes::run_scene
