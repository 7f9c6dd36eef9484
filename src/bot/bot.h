#pragma once
// The autopilot: each frame it looks ahead through the run (BotEyes), decides
// (BotPlanner) and, when the plan says now, taps the jump control, that is it
// calls the player controller's Njump as the run scene's full-screen jump
// control does.
//
// BotModule joins the engine's frame (`runner --bot`, the console's
// `bot on|off`): it plays before the frame's physics, like a tap, and after a
// death it waits two seconds on the results and restarts the world.

#include <cstdint>
#include <string>

#include "platform/core/engine_module.h"
#include "bot/bot_eyes.h"
#include "bot/bot_planner.h"

namespace platform {
class Engine;
}

namespace game::bot {

class Bot {
public:
    // One frame of play; true when it tapped.
    bool play(platform::Engine& engine);
    void forget() { eyes_.forget(); }
    const BotVerdict& lastVerdict() const { return last_; }

private:
    BotEyes eyes_;
    BotPlanner planner_;
    BotVerdict last_;
};

class BotModule final : public platform::EngineModule {
public:
    struct Stats {
        std::uint64_t runs = 0;       // runs played (a restart begins the next)
        std::uint64_t taps = 0;
        float distance = 0.0f;        // of the run going on, in metres
        float bestDistance = 0.0f;    // of every run the bot played
        float totalDistance = 0.0f;   // of the finished runs
    };

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    // After a death, restart the world (the game) or leave it to the owner (a benchmark).
    void setRestartsAfterDeath(bool restarts) { restarts_ = restarts; }
    const Stats& stats() const { return stats_; }
    // One line for the log and the console: runs, distances, taps.
    std::string summary() const;

    void pollInput(platform::Engine& engine) override;
    void sceneLoaded(platform::Engine& engine, platform::Scene& scene) override;

private:
    void restart(platform::Engine& engine);

    Bot bot_;
    Stats stats_;
    bool enabled_ = true;
    bool restarts_ = true;
    bool counted_ = false;       // this run's death is counted
    int framesSinceDeath_ = 0;
};

}  // namespace game::bot
