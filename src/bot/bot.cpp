/*
 * Plays the run scenes by itself: on each input poll the module finds the player's controller,
 * lets the bot look, plan and perhaps jump, and keeps the statistics. Once the run is over it adds
 * up the distance, waits on the results and starts the scene again. Loading a scene resets the
 * per-run state, while the totals carry on.
 */
#include "bot/bot.h"

#include <cmath>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/time.h"
#include "progress/world_table.h"
#include "run/move_sc.h"

namespace game::bot {
namespace {

// Two seconds of the results before the restart, so the count-up is seen.
constexpr int framesOnResults = 120;

// Null without a player object or without the controller on it; the callers take that as "no run
// here".
game::move_sc* controllerOf(platform::Engine& engine) {
    platform::GameObject* player = engine.find("player");
    return player != nullptr ? player->getComponent<game::move_sc>() : nullptr;
}

}  // namespace

// True only when a jump was really made, which is what the module counts as a tap. The early exits
// before the planner leave last_ at its previous decision.
bool Bot::play(platform::Engine& engine) {
    game::move_sc* run = controllerOf(engine);
    if (run == nullptr || run->alreadyDead2 || engine.time().timeScale() == 0.0f) return false;
    const std::optional<BotView> view = eyes_.look(engine);
    if (!view) return false;
    last_ = planner_.decide(*view);
    if (!last_.tapNow) return false;
    run->Njump();
    return true;
}

void BotModule::sceneLoaded(platform::Engine& engine, platform::Scene&) {
    bot_.forget();
    counted_ = false;
    framesSinceDeath_ = 0;
    stats_.distance = 0.0f;
    // Only a run scene begins a run (the main page and the hub do not).
    if (controllerOf(engine) != nullptr) ++stats_.runs;
}

void BotModule::pollInput(platform::Engine& engine) {
    if (!enabled_) return;
    game::move_sc* run = controllerOf(engine);
    if (run == nullptr) return;
    stats_.distance = run->meterCounter;
    stats_.bestDistance = std::max(stats_.bestDistance, run->meterCounter);
    if (!run->alreadyDead2) {
        if (bot_.play(engine)) ++stats_.taps;
        return;
    }
    // A dead run is polled again every frame, so this flag lets its distance into the total just
    // once.
    if (!counted_) {
        counted_ = true;
        stats_.totalDistance += run->meterCounter;
        platform::log::info("bot: the run ended at " + std::to_string(static_cast<int>(std::lround(run->meterCounter))) + " m");
    }
    // Equality rather than "at least" makes the restart fire on one frame only, even if the next
    // scene takes longer to arrive; sceneLoaded sets the counter back to zero.
    if (restarts_ && ++framesSinceDeath_ == framesOnResults) restart(engine);
}

void BotModule::restart(platform::Engine& engine) {
    game::move_sc* run = controllerOf(engine);
    if (run == nullptr) return;
    // The results' restart button of this world.
    const std::string scene = engine.scenes().activeName();
    const progress::WorldEntry* world = progress::worldOfScene(scene);
    // Stays null when the scene belongs to no world, and then the active scene is simply loaded
    // again by name.
    const game::move_sc::Operation restartButton =
        world != nullptr ? game::move_sc::restartOperationOf(world->index) : nullptr;
    if (restartButton != nullptr) (run->*restartButton)();
    else engine.scenes().load(scene);
}

std::string BotModule::summary() const {
    std::ostringstream out;
    // Adds the current run only until it has been counted: with 300 m behind it and 120 m under
    // way the sum is 420, and after the death the total alone already holds 420.
    const float total = stats_.totalDistance + (counted_ ? 0.0f : stats_.distance);
    out << "bot: " << stats_.runs << " run" << (stats_.runs == 1 ? "" : "s") << ", " << std::lround(total)
        << " m in all, best " << std::lround(stats_.bestDistance) << " m, " << stats_.taps << " taps";
    return out.str();
}

}  // namespace game::bot
