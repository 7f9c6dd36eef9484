// The play screen: the canvas, and on it the "topPanel" that the results hide
// (assets/scenes/run/play_screen.json): the full-screen jump control under
// everything, the character's badge and the counters along the top, the pause
// button, the challenge panel with the bonus count-up, the new-record sign,
// the power-up indicators down the right edge and the rhino and slow-down
// buttons in the bottom-left corner, within reach of the thumb that does not
// jump. This builder points the player controller at the file's objects by
// path and gives what depends on the world or the store.

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene_file/operation_table.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progress/namespaced_keys.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_screens.h"

namespace scenes::run_scene {
namespace {

using platform::GameObject;

void fillReferences(RunSceneBuild& build, GameObject& panel) {
    game::move_sc& run = *build.run;
    run.topPanel = panel.ref();
    run.newplayerIcon = componentAt<platform::ui::Image>(panel, "newplayerIcon");
    run.ScoreText = componentAt<platform::ui::Text>(panel, "pointsCounter/ScoreText");
    run.jewelScoreText = componentAt<platform::ui::Text>(panel, "diamondsCounter/jewelScoreText");
    run.theText = componentAt<platform::ui::Text>(panel, "distanceCounter/theText");
    run.bestDistanceScoreText = componentAt<platform::ui::Text>(panel, "bestCounter/bestDistanceScoreText");
    run.newRecordTxt = objectAt(panel, "newRecordTxt");
    run.pauseButton = objectAt(panel, "pauseButton");
    build.musicButton = objectAt(panel, "musicButton");

    run.bonusImg = objectAt(panel, "bonusImg");
    run.bonusText = componentAt<platform::ui::Text>(panel, "bonusImg/bonusText");
    run.neededDistance = componentAt<platform::ui::Text>(panel, "bonusImg/neededDistance");
    run.neededDistanceM = componentAt<platform::ui::Text>(panel, "bonusImg/neededDistanceM");
    run.yourSlider = componentAt<platform::ui::Slider>(panel, "bonusImg/yourSlider");
    run.theBounsText = componentAt<platform::ui::Text>(panel, "winningTxt");
    // The bonus count-up reads well over this world's sky.
    if (run.theBounsText) run.theBounsText->setColor(build.look.wordsOverSky);

    run.magnetImage = objectAt(panel, "magnetIndicator/magnetImage");
    run.magnetBack = objectAt(panel, "magnetIndicator/magnetBack");
    run.magnetText = componentAt<platform::ui::Text>(panel, "magnetIndicator/magnetText");
    run.superImage = objectAt(panel, "superIndicator/superImage");
    run.superback = objectAt(panel, "superIndicator/superback");
    run.superText = componentAt<platform::ui::Text>(panel, "superIndicator/superText");
    run.rhinoImage = objectAt(panel, "rhinoIndicator/rhinoImage");
    run.rhinoBack = objectAt(panel, "rhinoIndicator/rhinoBack");
    run.rhinoText = componentAt<platform::ui::Text>(panel, "rhinoIndicator/rhinoText");
    run.slowImage = objectAt(panel, "slowIndicator/slowImage");
    run.slowback = objectAt(panel, "slowIndicator/slowback");
    run.slowText = componentAt<platform::ui::Text>(panel, "slowIndicator/slowText");

    run.rhinoButton = componentAt<platform::ui::Button>(panel, "rhinoButton");
    run.rhinoCounterText = componentAt<platform::ui::Text>(panel, "rhinoButton/rhinoButtonBadge/rhinoCounterText");
    run.slowButton = componentAt<platform::ui::Button>(panel, "slowButton");
    run.slowDownText = componentAt<platform::ui::Text>(panel, "slowButton/slowButtonBadge/slowDownText");

    // The metres after their number, in the order the language reads them.
    orderForReading(componentAt<platform::ui::Text>(panel, "distanceCounter/distanceUnit"),
                    {objectAt(panel, "distanceCounter/theText"), objectAt(panel, "distanceCounter/distanceUnit")});
    orderForReading(run.neededDistanceM.get(),
                    {objectAt(panel, "bonusImg/neededDistance"), objectAt(panel, "bonusImg/neededDistanceM")});
}

}  // namespace

void buildPlayScreen(RunSceneBuild& build) {
    GameObject& canvas = build.scene.createObject("runCanvas");
    canvas.addComponent<platform::ui::Canvas>();
    // The console's `call` reaches the operations the scene's controls use.
    canvas.addComponent<platform::scene_file::SceneOperations>(gameOperations());
    build.canvas = &canvas;

    const std::vector<GameObject*> roots = buildScreenFile(build, "scenes/run/play_screen.json", canvas);
    if (roots.empty()) return;
    fillReferences(build, *roots.front());
    game::move_sc& run = *build.run;
    // The run writes the rides left on the rhino button at its start only in
    // the forest; elsewhere the button would show what the scene gives it
    // until the first ride ends. The scene gives it the rides left, so the
    // number on the button is never a stale one.
    if (const platform::PrefsStore* store = build.scene.engine().service<platform::PrefsStore>())
        if (run.rhinoCounterText)
            run.rhinoCounterText->setText(std::to_string(progress::readLive(*store, progress::Quantity::rhinoRides)));
}

}  // namespace scenes::run_scene
