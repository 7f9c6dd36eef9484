#pragma once
// Reads a run scene into the bot's view (bot_view.h): the runner from "player"
// and its controller, the surfaces by their landing tags and solid colliders,
// the hazards by their tags at the lethal sorting order. How each thing moves
// comes from what it did since the last look (its velocity), from the tiles'
// speed for a thing seen for the first time, and from its component: a hazard
// that waits for an activation zone glides or is thrown once it gets there, a
// land piece keeps pace with the runner once stepped on, a log sinks and a
// mushroom rises.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/core/vec.h"
#include "bot/bot_view.h"

namespace platform {
class Engine;
}

namespace game::bot {

class BotEyes {
public:
    // nullopt when the active scene has no runner with its controller and body.
    std::optional<BotView> look(platform::Engine& engine);
    void forget() { tracks_.clear(); }

private:
    struct Track {
        platform::Vec2 centre;
        platform::Vec2 velocity;
        double seenAt = 0.0;  // game clock
        bool fresh = true;    // seen this look
    };
    std::unordered_map<std::uint64_t, Track> tracks_;
};

}  // namespace game::bot
