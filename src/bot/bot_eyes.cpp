/*
 * Turns the live scene into a BotView: the runner's state first, then the tiles' speed, then a
 * pass over the objects that boxes their colliders and forecasts how they move. The forecast
 * starts from a velocity measured between looks; for hazards it is replaced by the tile speed plus
 * what their rules add. tracks_ is the one state kept between looks, and each completed look drops
 * the entries it did not meet.
 */
#include "bot/bot_eyes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"
#include "run/grounded.h"
#include "run/hazard_tags.h"
#include "run/move_sc.h"
#include "world/carriers/land_movement.h"
#include "world/hazards/hazard.h"
#include "world/hazards/hazard_members.h"
#include "world/speed/speed_table.h"

namespace game::bot {
namespace {

using platform::Vec2;
namespace physics = platform::physics;

// Impulse of one tap: over a mass of 1.6 it gives 18.5 / 1.6 = 11.56 m/s, BotView's default jump
// speed.
constexpr float tapImpulse = 18.5f;
// At 0.5 a tracked velocity of -6 and a reading of -8 give -7, then -7.5 after another -8, so one
// uneven frame moves the forecast only halfway.
constexpr float smoothing = 0.5f;  // of a new velocity reading

// The size takes the absolute scale, because a mirrored object's negative scale would swap left
// and right: a box 2 wide at scale -1.5, centred on x = 10, spans 8.5 to 11.5. A collider of
// another type keeps a zero half size and becomes a point.
BotBox boxOf(const physics::Collider2D& collider) {
    const platform::Transform& t = collider.gameObject().transform();
    const platform::Vec3 scale = t.lossyScale();
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    const platform::Vec3 centre = t.transformPoint({collider.offset().x, collider.offset().y, 0.0f});
    Vec2 half;
    if (const auto* box = dynamic_cast<const physics::BoxCollider2D*>(&collider))
        half = {box->size().x * sx / 2.0f, box->size().y * sy / 2.0f};
    else if (const auto* circle = dynamic_cast<const physics::CircleCollider2D*>(&collider))
        half = {circle->radius() * std::max(sx, sy), circle->radius() * std::max(sx, sy)};
    else if (const auto* capsule = dynamic_cast<const physics::CapsuleCollider2D*>(&collider))
        half = {capsule->size().x * sx / 2.0f, capsule->size().y * sy / 2.0f};
    return {centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y};
}

Vec2 glideOf(Hazard::Glide glide, float speed) {
    switch (glide) {
        case Hazard::Glide::left: return {-speed, 0.0f};
        case Hazard::Glide::up: return {0.0f, speed};
        case Hazard::Glide::down: return {0.0f, -speed};
        case Hazard::Glide::none: break;
    }
    return {};
}

// The right edge of the first zone with this tag (what rides in from the right meets it there).
std::optional<float> zoneEdge(platform::Engine& engine, std::string_view tag) {
    // Zones without a collider are passed over; with no usable zone the caller gets nullopt and
    // forecasts no change.
    for (platform::GameObject* zone : engine.findGameObjectsWithTag(tag))
        if (auto* collider = zone->getComponent<physics::Collider2D>()) return boxOf(*collider).right;
    return std::nullopt;
}

}  // namespace

std::optional<BotView> BotEyes::look(platform::Engine& engine) {
    platform::Scene* scene = engine.activeScene();
    platform::GameObject* player = engine.find("player");
    if (scene == nullptr || player == nullptr) return std::nullopt;
    const game::move_sc* run = player->getComponent<game::move_sc>();
    const physics::Rigidbody2D* body = player->getComponent<physics::Rigidbody2D>();
    if (run == nullptr || body == nullptr) return std::nullopt;

    BotView view;
    view.runner = player->transform().position().xy();
    view.verticalSpeed = body->velocity().y;
    view.canJump = run->isGrounded;
    view.jumpCount = run->jumpCount;
    view.invulnerable = run->superPowerOn || run->alreadyDead;
    view.gravity = physics::gravity(engine).y * body->gravityScale();
    view.jumpSpeed = tapImpulse / std::max(0.01f, body->mass());
    // The death zone below the level: the widest one (another may stand behind the runner).
    float widest = 0.0f;
    // A collider must be wider than the widest so far, so with none found deathHeight keeps
    // BotView's default. A zone whose top is at -7 gives -6.5.
    for (platform::GameObject* zone : engine.findGameObjectsWithTag("deathPoint")) {
        if (auto* collider = zone->getComponent<physics::Collider2D>()) {
            const BotBox box = boxOf(*collider);
            if (box.right - box.left > widest) {
                widest = box.right - box.left;
                view.deathHeight = box.top + 0.5f;
            }
        }
    }

    // The tiles' speed this frame, for things seen for the first time.
    const platform::PrefsStore* store = engine.service<platform::PrefsStore>();
    const bool slow = store != nullptr && store->getInt(progress::key::slowDown) == 1;
    const int distance = speed::roundedDistance(run->meterCounter);
    // A collision is asked about first, then death, which stops the tiles; otherwise the speed
    // follows from the distance run.
    const float tileSpeed = run->thereIsCollision ? speed::pushBackSpeed
                                                  : (run->alreadyDead2 ? 0.0f : speed::bandSpeed(distance, slow));
    const Vec2 tileVelocity{-tileSpeed, 0.0f};
    // The piece's own pace less the tiles' drift to the left: at equal speeds the sum is 0 and it
    // stays under the runner.
    const Vec2 landPace{speed::landSpeed(distance, slow) - tileSpeed, 0.0f};
    const float gravity = physics::gravity(engine).y;
    const double now = engine.time().timeAsDouble();

    // All tracks start as unseen; velocityOf marks those it meets and the erase at the end drops
    // the rest, so colliders that are gone do not pile up.
    for (auto& [key, track] : tracks_) track.fresh = false;
    // Measures a collider's velocity from how far its box centre moved since the last look. A
    // first sight has no past to measure and takes the tile speed. If the centre changed but the
    // clock did not, the old velocity stands, which avoids dividing by zero.
    auto velocityOf = [&](const physics::Collider2D& collider, const BotBox& box) {
        const Vec2 centre{(box.left + box.right) / 2.0f, (box.bottom + box.top) / 2.0f};
        auto [it, inserted] = tracks_.try_emplace(collider.colliderKey());
        Track& track = it->second;
        if (inserted) {
            track.velocity = tileVelocity;
        } else if (centre == track.centre) {
            // Not moved since: a body that moves only in physics steps, in a
            // frame without one. Its last speed stands; the next move is
            // measured over both frames.
            track.fresh = true;
            return track.velocity;
        } else if (now > track.seenAt) {
            // seenAt was left alone while the box stood still: one that rested for a 1/60 s frame
            // and moved 0.2 m in the next is measured over 1/30 s, giving 6 m/s and not 12.
            const float elapsed = static_cast<float>(now - track.seenAt);
            const Vec2 measured = (centre - track.centre) / elapsed;
            track.velocity = track.velocity * (1.0f - smoothing) + measured * smoothing;
        }
        track.centre = centre;
        track.seenAt = now;
        track.fresh = true;
        return track.velocity;
    };

    for (const auto& owned : scene->objects()) {
        platform::GameObject& object = *owned;
        if (!object.activeInHierarchy() || object.destroyRequested() || &object == player) continue;
        const std::string& tag = object.tag();
        const bool surface = game::grounded::isLandingTag(tag);
        const bool hazard = game::isHazardTag(tag) && platform::render::sortingOrderOf(object) == game::lethalSortingOrder;
        if (!surface && !hazard) continue;
        const Hazard* behaviour = object.getComponent<Hazard>();
        for (physics::Collider2D* collider : object.getComponents<physics::Collider2D>()) {
            // A trigger cannot be stood on, so it is no surface; a hazard's trigger still counts.
            if (!collider->isActiveAndEnabled() || (surface && collider->isTrigger())) continue;
            BotThing thing;
            thing.box = boxOf(*collider);
            // Called for hazards too, although their reading is replaced below, since the call
            // also keeps the track alive.
            thing.motion.velocity = velocityOf(*collider, thing.box);
            if (behaviour != nullptr) {
                // A hazard rides its tile; what it does of its own is known from its kind,
                // which is sharper than a reading of its last moves (it changes at once).
                const Hazard::Rules& rules = behaviour->rules();
                thing.motion.velocity = tileVelocity;
                if (behaviour->startMoving) {
                    if (rules.throws) {
                        const physics::Rigidbody2D* thrown = object.getComponent<physics::Rigidbody2D>();
                        if (thrown != nullptr) {
                            thing.motion.velocity = tileVelocity + thrown->velocity();
                            thing.motion.acceleration = {0.0f, gravity * thrown->gravityScale()};
                        }
                    } else {
                        float speed = rules.glideSpeed;
                        if (const auto* eagle = dynamic_cast<const eagleMOvement*>(behaviour)) speed = eagle->theSpeed;
                        thing.motion.velocity = tileVelocity + glideOf(rules.glide, speed);
                    }
                }
            }
            // Still waiting: `change` is what the start will add to the present motion, and it is
            // stored for one of two causes, being stood on or reaching a zone.
            if (behaviour != nullptr && !behaviour->startMoving) {
                const Hazard::Rules& rules = behaviour->rules();
                Vec2 change = glideOf(rules.glide, rules.glideSpeed);
                if (const auto* eagle = dynamic_cast<const eagleMOvement*>(behaviour)) change = glideOf(rules.glide, eagle->theSpeed);
                Vec2 acceleration;
                if (rules.throws) {
                    const physics::Rigidbody2D* thrown = object.getComponent<physics::Rigidbody2D>();
                    const float mass = thrown != nullptr ? std::max(0.01f, thrown->mass()) : 1.0f;
                    // An impulse over a mass is a change of velocity: 6 over 2 adds 3 m/s. Without
                    // a body the mass counts as 1.
                    change = rules.impulse / mass;
                    acceleration = {0.0f, gravity * (thrown != nullptr ? thrown->gravityScale() : 1.0f)};
                }
                if (rules.startTag == "Player") {
                    thing.motion.changesWhenStoodOn = true;
                    thing.motion.velocityWhenStoodOn = thing.motion.velocity + change;
                } else if (!rules.startTag.empty()) {
                    // The planner switches motion when the thing's left edge reaches this x. If no
                    // zone is found, the thing is forecast to keep riding its tile.
                    if (const std::optional<float> edge = zoneEdge(engine, rules.startTag)) {
                        thing.motion.changes = true;
                        thing.motion.changeAtX = *edge;
                        thing.motion.velocityAfter = thing.motion.velocity + change;
                        thing.motion.accelerationAfter = acceleration;
                    }
                }
            }
            if (surface) {
                // Runs after the hazard rules, so for a waiting land piece landPace has the last
                // word. One that has already started is left to the velocity found above.
                if (const auto* land = object.getComponent<game::landMovement>();
                    land != nullptr && !land->startMoving && !land->stopforever) {
                    thing.motion.changesWhenStoodOn = true;
                    thing.motion.velocityWhenStoodOn = landPace;
                }
                view.surfaces.push_back(thing);
            } else {
                view.hazards.push_back(thing);
            }
        }
    }
    std::erase_if(tracks_, [](const auto& entry) { return !entry.second.fresh; });
    return view;
}

}  // namespace game::bot
