/*
 * Holds the small behaviours of the sandbox scene: a swinging ground, a pickup and its spawner, a
 * scrolling backdrop, a click counter, a greeting and a return home after a fall. The pickup and
 * the spawner never call each other: a collected pickup destroys its object, and the spawner sees
 * its reference go empty and makes a new one after a pause.
 */
#include "sandbox/components.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace sandbox {

std::string clicksText(int clicks) { return "Clicks: " + std::to_string(clicks); }

std::string greetingText(const std::string& name) {
    if (name.empty()) return "Type a name above";
    return "Hello, " + name + "!";
}

void GroundMover::start() {
    body_ = gameObject().getComponent<platform::physics::Rigidbody2D>();
    if (!body_) platform::log::error("sandbox: the moving ground \"" + gameObject().name() + "\" has no body");
    // The place at the start is the middle of the swing, which reaches amplitude to either side.
    startX_ = transform().position().x;
}

void GroundMover::fixedUpdate() {
    platform::physics::Rigidbody2D* body = body_.get();
    if (body == nullptr || periodSeconds <= 0.0f) return;
    // The speed that lands the body exactly on the sine at the end of this step,
    // so the swing never drifts however long the scene runs.
    const double step = time().fixedDeltaTime();
    const double omega = 2.0 * std::numbers::pi / static_cast<double>(periodSeconds);
    const double next = phase_ + step;
    const double targetX = static_cast<double>(startX_) + static_cast<double>(amplitude) * std::sin(omega * next);
    // With amplitude 2, period 4 and a step of 0.02 s, the first target lies about 0.063 from the
    // middle, which asks for a speed of about 3.14.
    const double speed = (targetX - static_cast<double>(transform().position().x)) / step;
    body->setVelocity({static_cast<float>(speed), 0.0f});
    // The sine repeats after one period, so wrapping the phase there causes no jump and keeps the
    // number small.
    phase_ = std::fmod(next, static_cast<double>(periodSeconds));
}

void Pickup::onTriggerEnter(const platform::Contact& contact) {
    // The flag makes collecting happen once, even if another contact arrives before the object is
    // gone.
    if (collected_ || contact.otherTag != collectorTag) return;
    collected_ = true;
    if (platform::audio::AudioSource* sound = pickupSound.get()) sound->play();
    destroy(gameObject());
}

void PickupSpawner::start() { spawn(); }

void PickupSpawner::update() {
    if (current_) return;
    const double now = time().timeAsDouble();
    // A negative time means that no wait is running; the first update that finds the pickup gone
    // starts the wait.
    if (emptySince_ < 0.0) {
        emptySince_ = now;
        return;
    }
    if (now - emptySince_ >= respawnSeconds) spawn();
}

void PickupSpawner::spawn() {
    // Cleared whether or not the pickup can be made, so a failed attempt is followed by another
    // full wait and a new try.
    emptySince_ = -1.0;
    current_ = instantiate(pickup, spot);
    if (current_) ++spawned_;
}

void BackdropScroll::update() {
    platform::render::SpriteRenderer* renderer = backdrop.get();
    if (renderer == nullptr) return;
    platform::Vec2 offset = renderer->material().mainTextureOffset();
    // Kept within one width: the picture repeats, and a small number stays exact.
    offset.x = static_cast<float>(std::fmod(offset.x + widthsPerSecond * time().deltaTime(), 1.0f));
    renderer->material().setMainTextureOffset(offset);
}

void ClickCounter::count() {
    ++clicks_;
    show();
    if (platform::audio::AudioSource* sound = clickSound.get()) sound->play();
}

void ClickCounter::show() {
    if (platform::ui::Text* text = label.get()) text->setText(clicksText(clicks_));
}

void ClickCounter::describe(nlohmann::json& out) const { out["clicks"] = clicks_; }

void Greeting::nameChanged(const std::string& name) {
    if (platform::ui::Text* text = label.get()) text->setText(greetingText(name));
}

void Respawn::start() { home_ = transform().position(); }

void Respawn::update() {
    if (transform().position().y >= belowY) return;
    // Setting a dynamic body's place teleports it; its fall starts afresh.
    transform().setPosition(home_);
    // The object comes back with rotation 0, whatever its angle was at the start; only its
    // position is remembered.
    transform().setRotation(0.0f);
    if (auto* body = gameObject().getComponent<platform::physics::Rigidbody2D>()) {
        body->setVelocity({0.0f, 0.0f});
        body->setAngularVelocity(0.0f);
    }
}

}  // namespace sandbox
