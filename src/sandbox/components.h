#pragma once
// The small behaviours of the sandbox scene (sandbox_scene.h): the ground that
// slides to and fro under the crate, the pick-up the crate collects, the
// sliding backdrop, the click counter, the greeting that follows the name field,
// and the crate's return when it leaves the screen.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"
#include "platform/core/vec.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"

#include <cstdint>
#include <string>

namespace sandbox {

// Slides its kinematic body along x, smoothly (a sine), so what rides on it is
// carried by friction and never slips off at the turns.
class GroundMover final : public platform::Component {
public:
    float amplitude = 2.0f;      // metres either side of where it starts
    float periodSeconds = 6.0f;  // one full swing there and back

    void start() override;
    void fixedUpdate() override;
    std::string typeName() const override { return "GroundMover"; }

private:
    platform::Ref<platform::physics::Rigidbody2D> body_;
    float startX_ = 0.0f;
    double phase_ = 0.0;  // seconds into the swing
};

// A trigger that the crate collects: the pick-up sound plays (on an object of
// its own, so the sound outlives the pick-up) and the pick-up goes.
class Pickup final : public platform::Component {
public:
    std::string collectorTag = "crate";
    platform::Ref<platform::audio::AudioSource> pickupSound;

    void onTriggerEnter(const platform::Contact& contact) override;
    std::string typeName() const override { return "Pickup"; }

private:
    bool collected_ = false;
};

// Puts a new pick-up in the old one's place a while after it was collected, so
// the scene keeps playing in a window.
class PickupSpawner final : public platform::Component {
public:
    platform::Prefab pickup;
    platform::Vec3 spot{};
    double respawnSeconds = 3.0;

    void start() override;
    void update() override;
    std::string typeName() const override { return "PickupSpawner"; }
    // Pick-ups placed so far, the first one included.
    std::uint64_t spawned() const { return spawned_; }

private:
    void spawn();

    platform::Ref<platform::GameObject> current_;
    double emptySince_ = -1.0;  // game clock when the last one went, < 0: one is there
    std::uint64_t spawned_ = 0;
};

// Slides a repeating background's picture to the left.
class BackdropScroll final : public platform::Component {
public:
    platform::Ref<platform::render::SpriteRenderer> backdrop;
    float widthsPerSecond = 0.02f;

    void update() override;
    std::string typeName() const override { return "BackdropScroll"; }
};

// Counts the button's clicks on a text, with a click sound for each.
class ClickCounter final : public platform::Component {
public:
    platform::Ref<platform::ui::Text> label;
    platform::Ref<platform::audio::AudioSource> clickSound;

    // Bound to the button.
    void count();
    int clicks() const { return clicks_; }

    void start() override { show(); }
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "ClickCounter"; }

private:
    void show();
    int clicks_ = 0;
};

// Greets the name typed into the name field.
class Greeting final : public platform::Component {
public:
    platform::Ref<platform::ui::Text> label;

    // Bound to the field's change event.
    void nameChanged(const std::string& name);
    std::string typeName() const override { return "Greeting"; }
};

// Sends the crate back to the top when it has fallen off the bottom of the screen.
class Respawn final : public platform::Component {
public:
    float belowY = -7.0f;

    void start() override;
    void update() override;
    std::string typeName() const override { return "Respawn"; }

private:
    platform::Vec3 home_{};
};

// The text under the button: "Clicks: 3".
std::string clicksText(int clicks);
// The line under the name field: a prompt while it is empty, else "Hello, Ada!".
std::string greetingText(const std::string& name);

}  // namespace sandbox
