// The run's set-up when the player controller is created, and the character's
// look, which set-up, jumps, contacts and the continue all change.

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "progress/run_keys.h"
#include "progress/runner_table.h"
#include "run/grounded.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {
namespace {

constexpr float extraSuperPowerSeconds = 20.0f;

}  // namespace

void move_sc::awake() {
    store_ = engine().service<platform::PrefsStore>();
    if (store_ == nullptr) {
        // A run without the progress store would lose every point it earns;
        // it still plays, on a store that lives as long as the scene.
        platform::log::error("run: no progress store; this run's points and diamonds will not be kept");
        storeOfLastResort_ = platform::PrefsStore::inMemory();
        store_ = storeOfLastResort_.get();
    }
    challenges_.emplace(*store_, static_cast<progress::ChallengePanelView&>(*this));
    body_ = gameObject().getComponent<platform::physics::Rigidbody2D>();
    capsule_ = gameObject().getComponent<platform::physics::CapsuleCollider2D>();
    if (platform::Transform* sensor = gameObject().transform().find("groundCheck")) {
        groundCheckBox_ = sensor->gameObject().getComponent<platform::physics::BoxCollider2D>();
        groundSensor_ = sensor->gameObject().getComponent<grounded>();
    }
}

void move_sc::start() { setUp(); }

platform::PrefsStore& move_sc::store() { return *store_; }

const progress::ChallengeCountUp& move_sc::bonusCountUp() const { return challenges_->countUp(); }

void move_sc::setUp() {
    platform::PrefsStore& keys = store();
    using progress::Quantity;

    // 1-4: the per-run signals, the counts on the buttons, the challenges of
    // this world.
    progress::clearRunSignals(keys);
    refs::setNumber(slowDownText, progress::readLive(keys, Quantity::slowDowns));
    if (keys.getInt(progress::key::selectedworld) == 0)
        refs::setNumber(rhinoCounterText, progress::readLive(keys, Quantity::rhinoRides));
    challenges_->importChallenges();

    // 5-8: the bonus text still, the signs hidden, the super power's length.
    removeWinningTextController();
    refs::show(bonusImg, false);
    refs::show(newRecordTxt, false);
    refs::show(highscoreImgObj, false);
    if (progress::readLive(keys, Quantity::extraSuper) == 1) extraSuperTime = extraSuperPowerSeconds;
    refs::show(playerMagnet, false);

    // 9-10: the clock from zero, the counters from the store.
    timer = 0.0f;
    storedScore = progress::readLive(keys, Quantity::points);
    jewelScore = progress::readLive(keys, Quantity::diamonds);
    bestDistanceScore = progress::readLive(keys, Quantity::bestDistance);
    refs::setNumber(ScoreText, storedScore);
    refs::setNumber(jewelScoreText, jewelScore);
    refs::setNumber(bestDistanceScoreText, bestDistanceScore);

    // 11-12: the player's own parts, dressed as the chosen character.
    anim = gameObject().getComponent<platform::render::Animator>();
    transform = &gameObject().transform();
    if (const std::optional<int> c = character()) {
        dressPlayer();
        if (platform::ui::Image* icon = newplayerIcon.get()) icon->setSprite(iconOf(*c));
    }
}

std::optional<int> move_sc::character() const {
    const int c = store_->getInt(progress::key::selectedCharacter);
    if (progress::runnerAt(c) == nullptr) return std::nullopt;
    return c;
}

move_sc::Sprite move_sc::runSpriteOf(int c) const {
    switch (c) {
        case 0: return newSpriteplane1;
        case 1: return newSpriteplane2;
        case 2: return newSpriteplane3;
        default: return newSpriteplane5;
    }
}

// Characters 1 and 2 share two slots: each stands with the other's run sprite,
// as the game has always dressed them.
move_sc::Sprite move_sc::standingSpriteOf(int c) const {
    switch (c) {
        case 0: return newSpriteplane1;
        case 1: return newSpriteplane3;
        case 2: return newSpriteplane2;
        default: return newSpriteplane5;
    }
}

move_sc::Sprite move_sc::deathSpriteOf(int c) const {
    switch (c) {
        case 0: return newSpriteplane6;
        case 1: return newSpriteplane7;
        case 2: return newSpriteplane8;
        default: return newSpriteplane9;
    }
}

move_sc::Sprite move_sc::iconOf(int c) const {
    switch (c) {
        case 0: return newSpriteplane11;
        case 1: return newSpriteplane33;
        case 2: return newSpriteplane22;
        default: return newSpriteplane55;
    }
}

void move_sc::setSprite(const Sprite& sprite) {
    if (platform::render::SpriteRenderer* renderer = spriteRenderer.get()) {
        // No sprite first, then the new one, so the renderer never keeps a
        // frame of the controller that was just replaced.
        renderer->setSprite(nullptr);
        renderer->setSprite(sprite);
    }
}

void move_sc::dressPlayer() {
    const std::optional<int> c = character();
    if (!c) return;
    if (platform::render::Animator* animator = anim.get())
        animator->setController(progress::runners[static_cast<std::size_t>(*c)].animation);
    setSprite(runSpriteOf(*c));
}

void move_sc::showStandingSprite() {
    if (platform::render::Animator* animator = anim.get()) animator->removeController();
    if (const std::optional<int> c = character()) setSprite(standingSpriteOf(*c));
}

void move_sc::setPlayerColor(platform::Color color) {
    if (platform::render::SpriteRenderer* renderer = spriteRenderer.get()) renderer->setColor(color);
}

move_sc::Ref<platform::physics::Rigidbody2D> move_sc::body() const { return body_; }

grounded* move_sc::groundSensor() const { return groundSensor_.get(); }

platform::GameObject* move_sc::driver() {
    // "driver" is hidden until the first rhino ride shows it, so it is looked
    // up when needed and kept once found.
    if (!driver_) driver_ = find("driver");
    return driver_.get();
}

move_sc::Ref<platform::render::Animator> move_sc::winningTextAnimator() {
    if (!winningText_) {
        if (platform::GameObject* text = find("winningTxt"))
            winningText_ = text->getComponent<platform::render::Animator>();
    }
    return winningText_;
}

void move_sc::describe(nlohmann::json& out) const {
    out["timer"] = timer;
    out["meterCounter"] = meterCounter;
    out["seconds"] = seconds;
    out["jumpCount"] = jumpCount;
    out["isGrounded"] = isGrounded;
    out["alreadyDead"] = alreadyDead;
    out["alreadyDead2"] = alreadyDead2;
    out["superPowerOn"] = superPowerOn;
    out["slowPowerOn"] = slowPowerOn;
    out["onBoat"] = onBoat;
    out["thereIsCollision"] = thereIsCollision;
    out["diedFromDeath"] = diedFromDeath;
    out["magnetseconds"] = magnetseconds;
    out["superseconds"] = superseconds;
    out["rhinoseconds"] = rhinoseconds;
    out["slowseconds"] = slowseconds;
}

}  // namespace game
