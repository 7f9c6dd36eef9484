// The panels over the play screen, each on a dim layer that takes every press
// the panel's own buttons do not (so a finger beside a button never jumps):
// the results with their three numbers, the continue button and the buttons
// that come up one by one under the card; the continue offer over them; the
// pause panel.

#include <functional>
#include <string>
#include <vector>

#include "hub/ads/banner_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_ui.h"
#include "widgets/run_widgets.h"

namespace scenes::run_scene {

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
void ribbon(RunSceneBuild& build, GameObject& onCard, const char* name, float left, const char* title) {
    GameObject& band = ui::child(onCard, name, ui::inArt({left, -70.0f}, {760.0f, 150.0f}));
    ui::picture(band, build.art.sprite("panels/ribbon.svg"));
    ui::label(ui::child(band, std::string(name) + "Title", ui::inArt({76.0f, 20.0f}, {608.0f, 96.0f})), title,
              {62, ui::cream, ui::boldFont, TextAnchor::middleCenter});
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
Ref<platform::ui::Text> resultLine(RunSceneBuild& build, GameObject& onCard, int row, const char* icon,
                                   const char* title, const char* numberName, const char* unit) {
    const float top = 96.0f + static_cast<float>(row) * 118.0f;
    const std::string line = std::string(numberName) + "Line";
    ui::picture(ui::child(onCard, line + "Icon", ui::inArt({96.0f, top}, {100.0f, 100.0f})), build.art.sprite(icon));
    ui::label(ui::child(onCard, line + "Caption", ui::inArt({216.0f, top}, {340.0f, 100.0f})), title, caption);
    Ref<platform::ui::Text> number = ui::label(ui::child(onCard, numberName, ui::inArt({540.0f, top}, {320.0f, 100.0f})), "0", bigNumber);
    if (unit != nullptr)
        ui::label(ui::child(onCard, line + "Unit", ui::inArt({868.0f, top + 14.0f}, {60.0f, 80.0f})), unit,
                  {40, ui::cocoa, ui::boldFont, TextAnchor::middleLeft});
    return number;
}

void buildResults(RunSceneBuild& build, GameObject& canvas) {
    game::move_sc& run = *build.run;
    GameObject& layer = ui::child(canvas, "gameOverPanel", ui::filling());
    ui::plate(layer, dimLayer, true);
    // The results carry the banner ad while they are shown (its component
    // asks for a view when the results first come up and lets it go when they
    // close; after a continue the next results ask again).
    layer.addComponent<game::hub::bannerAdManager>();
    layer.addComponent<BannerWhileShown>();

    GameObject& board = card(build, layer, "resultsCard", "panels/panel_large.svg", {1000.0f, 700.0f}, {0.0f, 84.0f}, 0.78f);
    ribbon(build, board, "resultsRibbon", 120.0f, "GAME OVER");
    run.gameOverScore = resultLine(build, board, 0, "hud/icon_nut.svg", "POINTS", "gameOverScore", nullptr);
    run.gameOverDistance = resultLine(build, board, 1, "hud/icon_distance.svg", "DISTANCE", "gameOverDistance", "m");
    run.gameOverBestDistance =
        resultLine(build, board, 2, "hud/icon_best_distance.svg", "BEST", "gameOverBestDistance", "m");

    // The new-record stamp lands in the card's lower left corner.
    GameObject& stamp = ui::child(board, "highscoreImgObj", ui::inArt({56.0f, 456.0f}, {300.0f, 190.0f}));
    ui::picture(stamp, build.art.sprite("panels/new_record.svg"));
    run.highscoreImgObj = stamp.ref();

    // Continue: the wide button with the price, its diamond the one the offer
    // hides while it is open.
    GameObject& resume = ui::child(board, "continueButton", ui::inArt({420.0f, 500.0f}, {470.0f, 140.0f}));
    ui::picture(resume, build.art.sprite("hud/button_continue.svg"), true).preserveAspect = false;
    ui::bindClick(resume, call(build, &game::move_sc::goToContinue));
    ui::label(ui::child(resume, "continueLabel", ui::inArt({152.0f, 18.0f}, {184.0f, 96.0f})), "CONTINUE",
              {34, ui::cream, ui::boldFont, TextAnchor::middleLeft});
    ui::label(ui::child(resume, "continuePrice", ui::inArt({336.0f, 18.0f}, {42.0f, 96.0f})), "5",
              {44, ui::cream, ui::boldFont, TextAnchor::middleRight});
    GameObject& diamond = ui::child(resume, "DiamondImageContinue", ui::inArt({386.0f, 38.0f}, {60.0f, 60.0f}));
    ui::picture(diamond, build.art.sprite("hud/icon_diamond.svg"));
    run.continueButton = resume.ref();
    run.DiamondImageContinue = diamond.ref();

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
        {"moreGamesButton", "hud/button_store.svg", "MORE GAMES", -230.0f, call(build, &game::move_sc::openStore),
         &run.moreGamesButton},
        {"mainMenuButton", "hud/button_home.svg", "WORLDS", 0.0f, call(build, &game::move_sc::backToMain),
         &run.mainMenuButton},
        {"restartButton", "hud/button_restart.svg", "RESTART", 230.0f,
         [r = build.runRef(), world] {
             if (game::move_sc* p = r.get()) restartWorld(*p, world);
         },
         &run.restartButton},
    };
    for (const Choice& c : choices) {
        GameObject& button =
            roundButton(build, layer, c.name, c.sprite, ui::centred({c.x, -262.0f}, {136.0f, 136.0f}), c.operation);
        ui::label(ui::child(button, std::string(c.name) + "Caption", ui::at({0.5f, 0.0f}, {0.0f, -8.0f}, {240.0f, 44.0f},
                                                                             {0.5f, 1.0f})),
                  c.title, underButton);
        *c.field = button.ref();
    }
    for (const Ref<GameObject>* hidden :
         {&run.continueButton, &run.moreGamesButton, &run.mainMenuButton, &run.restartButton, &run.highscoreImgObj}) {
        if (GameObject* o = hidden->get()) o->setActive(false);
    }
    layer.setActive(false);
    run.gameOverPanel = layer.ref();
}

void buildContinueOffer(RunSceneBuild& build, GameObject& canvas) {
    game::move_sc& run = *build.run;
    GameObject& layer = ui::child(canvas, "continuePanel", ui::filling());
    ui::plate(layer, darkerLayer, true);
    GameObject& board = card(build, layer, "continueCard", "panels/panel_small.svg", {760.0f, 520.0f}, {0.0f, 40.0f}, 1.0f);
    ribbon(build, board, "continueRibbon", 0.0f, "KEEP RUNNING?");

    GameObject& price = ui::child(board, "buyText", ui::inArt({60.0f, 100.0f}, {640.0f, 80.0f}));
    ui::label(price, "Go on from here for 5 diamonds", {40, ui::cocoa, ui::boldFont, TextAnchor::middleCenter});
    run.buyText = price.ref();
    GameObject& sorry = ui::child(board, "sorryText", ui::inArt({60.0f, 100.0f}, {640.0f, 80.0f}));
    ui::label(sorry, "Not enough diamonds!", {44, warningRed, ui::boldFont, TextAnchor::middleCenter});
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
    ui::label(ui::child(buy, "buyContinueLabel", ui::inArt({16.0f, 10.0f}, {236.0f, 96.0f})), "GO ON  5",
              {44, ui::cream, ui::boldFont, TextAnchor::middleRight});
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
    ui::label(ui::child(video, "buyDiamondsLabel", ui::inArt({110.0f, 10.0f}, {200.0f, 96.0f})), "+10",
              {46, ui::cream, ui::boldFont, TextAnchor::middleCenter});
    video.setActive(false);
    run.buyDiamondsButton = video.ref();

    GameObject& loading = ui::child(board, "buyDiamondsButtonLoading", ui::inArt({390.0f, 300.0f}, {330.0f, 116.0f}));
    GameObject& spinner = ui::child(loading, "loadingSign", ui::inArt({14.0f, 14.0f}, {88.0f, 88.0f}));
    ui::picture(spinner, build.art.sprite("hud/spinner_0.svg"));
    std::vector<platform::render::SpriteRef> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(build.art.sprite("hud/spinner_" + std::to_string(i) + ".svg"));
    spinner.addComponent<FrameCycle>(std::move(frames), 12.0f);
    ui::label(ui::child(loading, "loadingLabel", ui::inArt({110.0f, 10.0f}, {220.0f, 96.0f})), "Loading...",
              {38, ui::cocoa, ui::boldFont, TextAnchor::middleLeft});
    loading.setActive(false);
    run.buyDiamondsButtonLoading = loading.ref();

    roundButton(build, board, "cancelContinueButton", "hud/button_close.svg", ui::inArt({676.0f, -36.0f}, {110.0f, 110.0f}),
                call(build, &game::move_sc::cancelButton));
    layer.setActive(false);
    run.continuePanel = layer.ref();
}

void buildPause(RunSceneBuild& build, GameObject& canvas) {
    game::move_sc& run = *build.run;
    GameObject& layer = ui::child(canvas, "pausePanel", ui::filling());
    ui::plate(layer, dimLayer, true);
    GameObject& board = card(build, layer, "pauseCard", "panels/panel_small.svg", {760.0f, 520.0f}, {0.0f, 20.0f}, 1.0f);
    ribbon(build, board, "pauseRibbon", 0.0f, "PAUSED");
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
    buildResults(build, canvas);
    buildContinueOffer(build, canvas);
    buildPause(build, canvas);
}

}  // namespace scenes::run_scene
