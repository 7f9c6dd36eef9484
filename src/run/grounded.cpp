#include "run/grounded.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/core/transform.h"
#include "run/move_sc.h"

namespace game {
namespace {

constexpr std::array<std::string_view, 5> landingTags = {"Ground", "boat", "land", "camel", "horse"};

}  // namespace

bool grounded::isLandingTag(std::string_view tag) {
    for (std::string_view landing : landingTags)
        if (tag == landing) return true;
    return false;
}

void grounded::awake() {
    anim = gameObject().getComponent<platform::render::Animator>();
    Player = gameObject().parent();
}

void grounded::onCollisionEnter(const platform::Contact& contact) {
    if (!isLandingTag(contact.otherTag)) return;
    if (platform::GameObject* player = Player.get()) {
        if (move_sc* controller = player->getComponent<move_sc>()) controller->isGrounded = true;
    }
    grassNo = landedPhase;
    // The jump count is the one of the object named "player" (the same player
    // in every run scene).
    if (platform::GameObject* named = find("player")) {
        if (move_sc* controller = named->getComponent<move_sc>()) controller->jumpCount = 0;
    }
}

void grounded::onCollisionExit(const platform::Contact& contact) {
    if (!isLandingTag(contact.otherTag)) return;
    // Walking off an edge after a landing keeps the landed phase; only a jump
    // turns it to 1.
    if (grassNo != landedPhase) grassNo = jumpedPhase;
}

void grounded::describe(nlohmann::json& out) const { out["grassNo"] = grassNo; }

}  // namespace game
