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

GameObject* at(GameObject& root, std::string_view path) { return objectAt(root, path); }

platform::ui::Text* textAt(GameObject& root, std::string_view path) {
    GameObject* object = objectAt(root, path);
    return object != nullptr ? object->getComponent<platform::ui::Text>() : nullptr;
}

void fillResults(game::move_sc& run, GameObject& layer) {
    run.gameOverPanel = layer.ref();
    run.gameOverScore = textAt(layer, "resultsCard/gameOverScore");
    run.gameOverDistance = textAt(layer, "resultsCard/gameOverDistance");
    run.gameOverBestDistance = textAt(layer, "resultsCard/gameOverBestDistance");
    run.highscoreImgObj = at(layer, "resultsCard/highscoreImgObj");
    run.continueButton = at(layer, "resultsCard/continueButton");
    run.DiamondImageContinue = at(layer, "resultsCard/continueButton/DiamondImageContinue");
    run.moreGamesButton = at(layer, "moreGamesButton");
    run.mainMenuButton = at(layer, "mainMenuButton");
    run.restartButton = at(layer, "restartButton");
    // Each line's caption, number and unit in the order its language reads them;
    // the points, which have no unit, line up with the distances.
    GameObject* widest = at(layer, "resultsCard/gameOverDistanceLineUnit");
    for (const std::string line : {"gameOverScore", "gameOverDistance", "gameOverBestDistance"}) {
        const std::string card = "resultsCard/";
        GameObject* caption = at(layer, card + line + "LineCaption");
        GameObject* unit = line == "gameOverScore" ? nullptr : at(layer, card + line + "LineUnit");
        orderForReading(caption != nullptr ? caption->getComponent<platform::ui::Text>() : nullptr,
                        {caption, at(layer, card + line), unit}, {widest});
    }
}

void fillContinueOffer(game::move_sc& run, GameObject& layer) {
    run.continuePanel = layer.ref();
    run.buyText = at(layer, "continueCard/buyText");
    run.sorryText = at(layer, "continueCard/sorryText");
    run.buyDiamondsButton = at(layer, "continueCard/buyDiamondsButton");
    run.buyDiamondsButtonLoading = at(layer, "continueCard/buyDiamondsButtonLoading");
    // What the player has, as the top bar's counter says (it counts a watched video in).
    if (GameObject* held = at(layer, "continueCard/diamondsHeld/diamondsHeldCount"))
        held->addComponent<widgets::TextMirror>(run.jewelScoreText);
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
