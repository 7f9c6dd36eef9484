#include "run/move_sc_operations.h"

#include "platform/scene_file/operation_table.h"
#include "run/move_sc.h"

namespace game {

void registerMoveScOperations(platform::scene_file::OperationTable& table) {
    // The play screen: the jump control, the power-up buttons, the pause button.
    table.add("move_sc", "Njump", &move_sc::Njump);
    table.add("move_sc", "moveRhino", &move_sc::moveRhino);
    table.add("move_sc", "slowDownTimer", &move_sc::slowDownTimer);
    table.add("move_sc", "pasueScene", &move_sc::pasueScene);
    table.add("move_sc", "resumeScene", &move_sc::resumeScene);
    // The results and the continue offer.
    table.add("move_sc", "goToContinue", &move_sc::goToContinue);
    table.add("move_sc", "buyContinue", &move_sc::buyContinue);
    table.add("move_sc", "cancelButton", &move_sc::cancelButton);
    table.add("move_sc", "openStore", &move_sc::openStore);
    table.add("move_sc", "OnClickRateUs", &move_sc::OnClickRateUs);
    table.add("move_sc", "backToMain", &move_sc::backToMain);
    // Each world's restart.
    table.add("move_sc", "restartScene", &move_sc::restartScene);
    table.add("move_sc", "restartBeachScene", &move_sc::restartBeachScene);
    table.add("move_sc", "restartCaveScene", &move_sc::restartCaveScene);
    table.add("move_sc", "restartPharaohScene", &move_sc::restartPharaohScene);
    table.add("move_sc", "restartIceScene", &move_sc::restartIceScene);
    // With an argument: a bonus of nuts, the challenge bar.
    table.add("move_sc", "bonusNuts", &move_sc::bonusNuts);
    table.add("move_sc", "MoveSlider", &move_sc::MoveSlider);
}

}  // namespace game
