/*
 * Turns changes in the player controller's state, and the player's contacts with pick-ups, into
 * short effects: sparks, scale pulses, a scenery tint and the signs of a record. Contacts and the
 * watch methods start effects through burst and pulse; the advance methods then carry them on by
 * each frame's time. The watch methods compare what is shown now with what was shown a frame ago,
 * so an effect starts on the change and not on every frame. start has to run first, because it
 * fills the spark pool and takes those first readings.
 */
#include "run/run_feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {
namespace {

constexpr platform::Color nutSparks{1.0f, 0.84f, 0.35f, 1.0f};
constexpr platform::Color jewelSparks{0.55f, 0.92f, 1.0f, 1.0f};
constexpr platform::Color magnetSparks{1.0f, 0.45f, 0.4f, 1.0f};
constexpr platform::Color superSparks{1.0f, 0.9f, 0.3f, 1.0f};
constexpr platform::Color rhinoSparks{0.85f, 0.85f, 0.8f, 1.0f};
constexpr platform::Color slowSparks{0.5f, 0.75f, 1.0f, 1.0f};
constexpr platform::Color endPuff = platform::Color::white();

constexpr float pickUpSparkSpeed = 3.4f;  // metres per second
constexpr float powerUpSparkSpeed = 4.5f;
constexpr float sparkStartSize = 0.55f;  // metres
constexpr float sparkEndSize = 0.12f;
// Each burst turns its ring of sparks a little, so two bursts in a row do not
// draw the same star.
constexpr float burstTurn = 0.7f;

// The bounces are fractions added to an object's own scale: 0.22 takes a counter to 1.22 times its
// size halfway through the pulse.
constexpr float counterBounce = 0.22f;
constexpr float indicatorBounce = 0.3f;
constexpr float recordSignBounce = 0.35f;
constexpr float stampLanding = 0.8f;  // the stamp comes down from 1.8 times its size

// Blends in a straight line, with t = 0 giving from and t = 1 giving to. t is not clamped here, so
// the caller keeps it within 0 to 1.
platform::Color mix(platform::Color from, platform::Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace

void RunFeedback::start() {
    sparks_.clear();
    for (const Object& object : sparks) {
        refs::show(object, false);
        // Empty references go into the pool too; burst passes over them when their turn comes.
        sparks_.push_back({object});
    }
    if (const move_sc* controller = run.get()) {
        powerUps_ = {{controller->magnetImage, magnetIndicator, magnetSparks},
                     {controller->superImage, superIndicator, superSparks},
                     {controller->rhinoImage, rhinoIndicator, rhinoSparks},
                     {controller->slowImage, slowIndicator, slowSparks}};
        // Taking the present state as the previous one keeps the first update from bursting for an
        // indicator that is already up.
        for (PowerUpWatch& watch : powerUps_) watch.wasOn = refs::isShown(watch.indicatorImage);
        recordSignWasShown_ = refs::isShown(controller->newRecordTxt);
        recordStampWasShown_ = refs::isShown(controller->highscoreImgObj);
    }
}

void RunFeedback::onTriggerEnter(const platform::Contact& contact) {
    const platform::GameObject* item = contact.other.get();
    if (item == nullptr) return;
    // The burst is placed where the item is, not where the runner is, so the position is read
    // while the item still exists.
    const platform::Vec3 at = item->transform().position();
    if (contact.otherTag == "nut") {
        burst({at.x, at.y}, sparksPerPickUp, nutSparks, pickUpSparkSpeed);
        pulse(pointsCounter, counterBounce);
    } else if (contact.otherTag == "jewel") {
        burst({at.x, at.y}, sparksPerPickUp, jewelSparks, pickUpSparkSpeed);
        pulse(diamondsCounter, counterBounce);
    }
}

void RunFeedback::update() {
    const float dt = time().deltaTime();
    // Running effects move on before the watch methods start new ones, so sparks started by a
    // watch method stay at their starting point for this frame and begin to age in the next.
    advanceSparks(dt);
    advancePulses(dt);
    watchPowerUps();
    advanceTint(dt);
    watchRecord();
}

void RunFeedback::burst(platform::Vec2 at, int count, platform::Color color, float speed) {
    if (sparks_.empty() || count <= 0) return;
    // The third burst, with bursts_ at 2, is turned by 1.4 radians; its six pick-up sparks then
    // sit 60 degrees apart from there.
    const float turn = burstTurn * static_cast<float>(bursts_++);
    for (int i = 0; i < count; ++i) {
        Spark& spark = sparks_[nextSpark_];
        // The pool is used as a ring, so when it runs short the spark started longest ago is
        // taken, even in flight, and starts afresh. A slot without an object still uses up its
        // place in the star and leaves a gap there.
        nextSpark_ = (nextSpark_ + 1) % sparks_.size();
        platform::GameObject* object = spark.object.get();
        if (object == nullptr) continue;
        const float angle = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        spark.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        spark.age = 0.0f;
        spark.flying = true;
        spark.color = color;
        object->transform().setPosition({at.x, at.y, 0.0f});
        if (auto* look = object->getComponent<platform::render::SpriteRenderer>()) {
            look->setColor(color);
            look->setSize({sparkStartSize, sparkStartSize});
        }
        // Shown last, once place, colour and size are set, so the spark does not come up with the
        // values of its previous flight.
        object->setActive(true);
    }
}

void RunFeedback::advanceSparks(float dt) {
    for (Spark& spark : sparks_) {
        if (!spark.flying) continue;
        platform::GameObject* object = spark.object.get();
        if (object == nullptr) {
            spark.flying = false;
            continue;
        }
        spark.age += dt;
        // A spark past its time is only hidden; its object stays in the pool for a later burst.
        if (spark.age >= sparkSeconds) {
            spark.flying = false;
            object->setActive(false);
            continue;
        }
        const float t = spark.age / sparkSeconds;
        const platform::Vec3 at = object->transform().position();
        // Quick out, then slowing down as it fades.
        const float slowing = 1.0f - t;
        // The speed falls evenly to nothing over the spark's life, so a pick-up spark travels
        // about 3.4 * 0.4 / 2 = 0.68 m.
        object->transform().setPosition(
            {at.x + spark.velocity.x * slowing * dt, at.y + spark.velocity.y * slowing * dt, 0.0f});
        if (auto* look = object->getComponent<platform::render::SpriteRenderer>()) {
            // Halfway through its life a spark is 0.335 m wide and its alpha is 0.75: the size
            // shrinks evenly, while the fade starts slowly and speeds up.
            const float size = sparkStartSize + (sparkEndSize - sparkStartSize) * t;
            look->setSize({size, size});
            platform::Color faded = spark.color;
            faded.a = 1.0f - t * t;
            look->setColor(faded);
        }
    }
}

void RunFeedback::pulse(const Object& object, float amount, bool lands) {
    platform::GameObject* target = object.get();
    if (target == nullptr) return;
    // An object has at most one running pulse. A second entry would take the already enlarged
    // scale as its base and leave the object too big afterwards.
    for (Pulse& running : pulses_) {
        if (running.object.get() == target) {
            // Started again from its own size, not from the size it has reached.
            running.age = 0.0f;
            running.amount = amount;
            running.lands = lands;
            return;
        }
    }
    pulses_.push_back({object, target->transform().localScale(), 0.0f, amount, lands});
}

void RunFeedback::advancePulses(float dt) {
    for (Pulse& running : pulses_) {
        // The age is capped so that the last step lands on t = 1, where both curves come down to
        // zero and the object is back at its base scale before its pulse is removed.
        running.age = std::min(running.age + dt, pulseSeconds);
        const float t = running.age / pulseSeconds;
        // A landing of 0.8 starts at 1.8 times the size, is at 1.2 times halfway and settles at 1;
        // the other curve rises and falls as half a sine wave.
        const float grow = running.lands ? running.amount * (1.0f - t) * (1.0f - t)
                                         : running.amount * std::sin(std::numbers::pi_v<float> * t);
        if (platform::GameObject* target = running.object.get()) {
            const platform::Vec3 base = running.baseScale;
            target->transform().setLocalScale({base.x * (1.0f + grow), base.y * (1.0f + grow), base.z});
        }
    }
    // Removal comes after the scales are set, so a finished pulse has already put its object back.
    // Pulses whose object is gone are dropped here as well.
    std::erase_if(pulses_, [](const Pulse& p) { return p.age >= pulseSeconds || !p.object; });
}

platform::Vec2 RunFeedback::runnerCentre() const {
    const platform::Vec3 at = gameObject().transform().position();
    return {at.x, at.y};
}

void RunFeedback::watchPowerUps() {
    for (PowerUpWatch& watch : powerUps_) {
        const bool on = refs::isShown(watch.indicatorImage);
        if (on && !watch.wasOn) {
            pulse(watch.indicator, indicatorBounce);
            burst(runnerCentre(), sparksPerPowerUp, watch.color, powerUpSparkSpeed);
        } else if (!on && watch.wasOn) {
            const move_sc* controller = run.get();
            // A death hides the indicators too; only a power-up that ran out puffs.
            if (controller != nullptr && !controller->alreadyDead2)
                burst(runnerCentre(), sparksPerPowerUp, endPuff, powerUpSparkSpeed);
        }
        // Stored even when no effect was played, so an indicator hidden by a death does not puff
        // in a later frame.
        watch.wasOn = on;
    }
}

void RunFeedback::advanceTint(float dt) {
    const move_sc* controller = run.get();
    // Without a controller the target is 0, so a tint that had come in fades back to white.
    const float target = controller != nullptr && controller->slowPowerOn ? 1.0f : 0.0f;
    if (tint_ == target) return;
    const float step = dt / tintFadeSeconds;
    // The step is cut off at the target, so the tint reaches exactly 0 or 1 and the equality test
    // above can end the fade. A frame of 0.1 s moves it by 0.2.
    tint_ = target > tint_ ? std::min(target, tint_ + step) : std::max(target, tint_ - step);
    const platform::Color colour = mix(platform::Color::white(), slowTint, tint_);
    for (const auto& picture : scenery)
        if (platform::render::SpriteRenderer* look = picture.get()) look->setColor(colour);
}

void RunFeedback::watchRecord() {
    const move_sc* controller = run.get();
    if (controller == nullptr) return;
    const bool sign = refs::isShown(controller->newRecordTxt);
    // Only the frame in which the sign comes up starts the bounces; one that is already showing
    // does not restart them.
    if (sign && !recordSignWasShown_) {
        pulse(controller->newRecordTxt, recordSignBounce);
        pulse(distanceCounter, counterBounce);
    }
    recordSignWasShown_ = sign;

    // The greeting's blink turns the distance half see-through; the glass
    // behind it glows for as long.
    if (platform::ui::Image* glass = distanceGlass.get()) {
        const platform::ui::Text* distance = controller->theText.get();
        const bool blinking = distance != nullptr && distance->color().a < 1.0f;
        const platform::Color wanted = blinking ? recordGlow : platform::Color::white();
        // The colour is written only when it differs, so the glass is left alone between the
        // blink's changes.
        if (glass->color() != wanted) glass->setColor(wanted);
    }

    const bool stamp = refs::isShown(controller->highscoreImgObj);
    // The banner follows the stamp both ways, but the landing is played only when the stamp
    // appears.
    if (stamp != recordStampWasShown_) {
        refs::show(recordBanner, stamp);
        if (stamp) {
            pulse(controller->highscoreImgObj, stampLanding, true);
            pulse(recordBanner, stampLanding, true);
        }
    }
    recordStampWasShown_ = stamp;
}

void RunFeedback::describe(nlohmann::json& out) const {
    int flying = 0;
    for (const Spark& spark : sparks_) flying += spark.flying ? 1 : 0;
    out["sparksFlying"] = flying;
    out["bursts"] = bursts_;
    out["slowTint"] = tint_;
    out["pulses"] = pulses_.size();
}

}  // namespace game
