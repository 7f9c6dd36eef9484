// The panels over the play screen (assets/scenes/run/panels.json), each on a
// dim layer that takes every press the panel's own buttons do not (so a
// finger beside a button never jumps): the results with their three numbers,
// the continue button and the buttons that come up one by one under the card;
// the continue offer over them; the pause panel. This builder points the
// player controller at the file's objects by path.

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_screens.h"
#include "widgets/run_widgets.h"

namespace scenes::run_scene {
namespace {

using platform::GameObject;

platform::ui::Text* textAt(GameObject& root, std::string_view path) {
    return componentAt<platform::ui::Text>(root, path);
}

void fillResults(game::move_sc& run, GameObject& layer) {
    run.gameOverPanel = layer.ref();
    run.gameOverScore = textAt(layer, "resultsCard/gameOverScore");
    run.gameOverDistance = textAt(layer, "resultsCard/gameOverDistance");
    run.gameOverBestDistance = textAt(layer, "resultsCard/gameOverBestDistance");
    run.highscoreImgObj = objectAt(layer, "resultsCard/highscoreImgObj");
    run.continueButton = objectAt(layer, "resultsCard/continueButton");
    run.DiamondImageContinue = objectAt(layer, "resultsCard/continueButton/DiamondImageContinue");
    run.moreGamesButton = objectAt(layer, "moreGamesButton");
    run.mainMenuButton = objectAt(layer, "mainMenuButton");
    run.restartButton = objectAt(layer, "restartButton");
    // Each line's caption, number and unit in the order its language reads them;
    // the points, which have no unit, line up with the distances.
    GameObject* widest = objectAt(layer, "resultsCard/gameOverDistanceLineUnit");
    for (const std::string line : {"gameOverScore", "gameOverDistance", "gameOverBestDistance"}) {
        const std::string card = "resultsCard/";
        GameObject* caption = objectAt(layer, card + line + "LineCaption");
        GameObject* unit = line == "gameOverScore" ? nullptr : objectAt(layer, card + line + "LineUnit");
        orderForReading(caption != nullptr ? caption->getComponent<platform::ui::Text>() : nullptr,
                        {caption, objectAt(layer, card + line), unit}, {widest});
    }
}

void fillContinueOffer(game::move_sc& run, GameObject& layer) {
    run.continuePanel = layer.ref();
    run.buyText = objectAt(layer, "continueCard/buyText");
    run.sorryText = objectAt(layer, "continueCard/sorryText");
    run.buyDiamondsButton = objectAt(layer, "continueCard/buyDiamondsButton");
    run.buyDiamondsButtonLoading = objectAt(layer, "continueCard/buyDiamondsButtonLoading");
    // A reader from the right meets the offer first: the price button and the
    // video (or its loading sign) change sides, and the diamond comes to the
    // left of the price so that it follows the number.
    GameObject* buy = objectAt(layer, "continueCard/buyContinueButton");
    GameObject* buyLabel = objectAt(layer, "continueCard/buyContinueButton/buyContinueLabel");
    platform::ui::Text* buyWords = buyLabel != nullptr ? buyLabel->getComponent<platform::ui::Text>() : nullptr;
    orderForReading(buyWords, {buy, run.buyDiamondsButton.get(), run.buyDiamondsButtonLoading.get()});
    orderForReading(buyWords, {buyLabel, objectAt(layer, "continueCard/buyContinueButton/buyContinueDiamond")});
    // What the player has, as the top bar's counter says (it counts a watched video in);
    // read from the right, the diamond comes first there as well, the count after it.
    GameObject* held = objectAt(layer, "continueCard/diamondsHeld/diamondsHeldCount");
    orderForReading(buyWords, {objectAt(layer, "continueCard/diamondsHeld/diamondsHeldIcon"), held});
    if (held != nullptr) held->addComponent<widgets::TextMirror>(run.jewelScoreText);
}

}  // namespace

void buildPanels(RunSceneBuild& build) {
    const std::vector<GameObject*> roots = buildScreenFile(build, "scenes/run/panels.json", *build.canvas);
    game::move_sc& run = *build.run;
    for (GameObject* root : roots) {
        if (root->name() == "gameOverPanel") fillResults(run, *root);
        else if (root->name() == "continuePanel") fillContinueOffer(run, *root);
        else if (root->name() == "pausePanel") run.pausePanel = root->ref();
    }
}

}  // namespace scenes::run_scene
