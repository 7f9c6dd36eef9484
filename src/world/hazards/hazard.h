#pragma once
// What every hazard of the levels does, whatever it looks like: it rests on its
// tile until its start contact (an activation zone it rides into, the player,
// or the ground for a ball), then starts its sound and its own motion; it goes
// when it reaches a kill zone or when its time is up; and most kinds count
// their contacts with the player towards the next interstitial ad.
//
// Whether a hazard hurts the player is not decided here: the player controller
// decides that from the hazard's tag and sorting order.
//
// Each kind (hazard_members.h) is this class with its own Rules. On a trigger
// contact the rules are tested in this order, each on its own:
//   1. the start tag: the start actions, and startMoving (the rock excepted);
//   2. a removal tag: the hazard's object is destroyed;
//   3. "Player", for the kinds that count: the interstitial counter.
// A start contact that comes again plays the sound again and throws again.

#include <array>
#include <string>
#include <string_view>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vec.h"

namespace game {

class Hazard : public platform::Component {
public:
    platform::Ref<platform::audio::AudioSource> playSound;
    bool startMoving = false;  // the hazard has been activated

    void update() override;
    void onTriggerEnter(const platform::Contact& contact) override;
    void onCollisionEnter(const platform::Contact& contact) override;
    void describe(nlohmann::json& out) const override;

    // How a kind behaves (the table of hazard_members.cpp).
    enum class Glide { none, left, up, down };
    enum class TimedFrom { firstFrame, start };

    struct Rules {
        std::string_view startTag;             // trigger tag that starts it ("" none)
        bool startsOnGroundCollision = false;  // the ball: a solid collision with "Ground"
        bool playsSound = true;
        bool startSetsMoving = true;           // the rock's start leaves startMoving alone
        bool throws = false;                   // an impulse on its rigid body at each start
        platform::Vec2 impulse;
        bool releasesConstraints = false;      // before the throw
        bool switchesCapsuleOff = false;       // after the throw
        Glide glide = Glide::none;
        float glideSpeed = 0.0f;
        std::array<std::string_view, 2> removalTags{};
        float removalDelay = 0.0f;             // seconds; 0: no timed removal
        TimedFrom timedFrom = TimedFrom::firstFrame;
        bool countsForAds = false;
    };
    const Rules& rules() const { return rules_; }

protected:
    explicit Hazard(const Rules& rules) : rules_(rules) {}

    // The gliding speed; the eagle's comes from its scene setting.
    virtual float glideSpeed() const { return rules_.glideSpeed; }
    // Start actions beyond the rules (the running cave man's).
    virtual void startExtras() {}
    // The motion of an active hazard, each frame; by default its glide.
    virtual void move(float deltaTime);

private:
    void startNow();
    bool isRemovalTag(std::string_view tag) const;

    const Rules& rules_;
    bool removalAsked_ = false;
};

}  // namespace game
