/*
 * Serves requests left in the progress store under the "tileEnd" key: start() raises the first
 * one, and update() clears each one it finds, has chooseIndex() pick an index and places that
 * pattern. start() also decides what stands in slot 0, from the run count kept in the store, and
 * chooseIndex() may change it once the first pattern is down. The button methods are separate from
 * this path; they change scenes, open the store address or mute the music.
 */
#include "world/stream/repeating_bg.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/device/device.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/image.h"
#include "progress/keys.h"
#include "progress/world_table.h"
#include "world/stream/pattern_choice.h"

namespace game {
namespace {

namespace key = progress::key;
// Both are positions in TilePatternsFirstSTart, not in TilePatterns; the entry they select is
// copied into TilePatterns[0].
constexpr int introductionSlot = 1;
constexpr int regularSlot = 0;
// "firstPlaying" at 1 or less: the first or second run on this device.
constexpr int lastIntroducedRun = 1;

}  // namespace

void repeatingBG::start() {
    time().setTimeScale(1.0);
    tileCounter = 0;
    platform::PrefsStore* keys = engine().service<platform::PrefsStore>();
    if (keys == nullptr) {
        platform::log::error("tile stream: no progress store; no pattern will be placed");
        return;
    }
    keys->setInt(key::tileEnd, 1);  // the first frame places the first pattern
    if (!patternsUsable()) return;
    // The count goes up here, before chooseIndex() reads it. A stored 0 becomes 1, so that run
    // still counts as introducing; a stored 1 becomes 2, so the next run gets the introduction in
    // slot 0 but draws at random from its first pattern on.
    const int runs = keys->getInt(key::firstPlaying);
    if (runs <= lastIntroducedRun) {
        TilePatterns[0] = TilePatternsFirstSTart[introductionSlot];
        keys->setInt(key::firstPlaying, runs + 1);
    } else {
        TilePatterns[0] = TilePatternsFirstSTart[regularSlot];
    }
}

bool repeatingBG::patternsUsable() {
    // A refusal is final for this component: the later calls from update() end here, without
    // checking or logging again.
    if (refused_) return false;
    bool usable = TilePatterns.size() == static_cast<std::size_t>(stream::patternCount) &&
                  TilePatternsFirstSTart.size() >= 2;
    for (const platform::Prefab& p : TilePatterns) usable = usable && static_cast<bool>(p);
    // The size test above guards this loop: with fewer than two entries, usable is already false
    // and nothing is indexed.
    for (std::size_t i = 0; usable && i < 2; ++i) usable = static_cast<bool>(TilePatternsFirstSTart[i]);
    if (!usable) {
        // The choice depends on there being six: with fewer, the cycle would
        // never fill and the draw would never end.
        refused_ = true;
        platform::log::error("tile stream: the scene gives " + std::to_string(TilePatterns.size()) +
                             " tile patterns and " + std::to_string(TilePatternsFirstSTart.size()) +
                             " first-start patterns (six and two, none empty, are needed); no pattern will be placed");
    }
    return usable;
}

void repeatingBG::update() {
    const float dt = time().deltaTime();
    // The start ground keeps its own pace, after the player's death too.
    if (platform::GameObject* ground = startGroundMain.get())
        ground->transform().translate({-gameSpeed * dt / 10.0f, 0.0f, 0.0f}, platform::Space::world);

    platform::PrefsStore* keys = engine().service<platform::PrefsStore>();
    if (keys == nullptr || keys->getInt(key::tileEnd) != 1) return;
    // Cleared before placing, so that one request gives one pattern and not one per frame.
    keys->setInt(key::tileEnd, 0);
    if (!patternsUsable()) return;

    // Must come before TilePatterns is read, since chooseIndex() may swap slot 0, and before
    // tileCounter goes up, since it tests for 0.
    rand = chooseIndex(*keys);
    instantiate(TilePatterns[static_cast<std::size_t>(rand)], {startXTile, spawnHeight, 0.0f});
    theTileNo = TilePatterns[static_cast<std::size_t>(rand)];
    ++tileCounter;
}

int repeatingBG::chooseIndex(platform::PrefsStore& keys) {
    const bool introducing = keys.getInt(key::firstPlaying) <= lastIntroducedRun;
    int index = 0;
    if (introducing && tileCounter == 0) {
        // The very first pattern of the first run: the introduction in slot 0.
        index = 0;
        randomList.push_back(0);
    } else {
        // From the second placement on, the introduction gives up slot 0, so a later draw of 0
        // places the regular pattern.
        if (introducing) TilePatterns[0] = TilePatternsFirstSTart[regularSlot];
        index = stream::uniqueDraw(randomList, random());
    }
    // randomList keeps the index drawn, previousRandom the one placed: a draw of 3 right after a
    // placed 3 is listed as 3 but placed as 4. The starting value of 100 matches no index, so the
    // first choice passes unchanged.
    index = stream::avoidRepeat(index, previousRandom);
    previousRandom = index;
    return index;
}

void repeatingBG::goToForst() {
    if (auto* click = clickSound.get()) click->play();
    scenes().load(progress::worlds[0].scene);
}

// The worlds are taken by position, so reordering progress::worlds changes where these buttons
// lead.
void repeatingBG::restartScene() { leaveFor(progress::worlds[0].scene); }
void repeatingBG::restartBeachScene() { leaveFor(progress::worlds[1].scene); }
void repeatingBG::restartCaveScene() { leaveFor(progress::worlds[2].scene); }
void repeatingBG::backToMain() { leaveFor("start"); }

void repeatingBG::leaveFor(std::string_view scene) {
    if (auto* click = clickSound.get()) click->play();
    time().setTimeScale(1.0);  // the results may have been shown over a paused run
    if (platform::GameObject* panel = gameOverPanel.get()) panel->setActive(false);
    scenes().load(scene);
}

void repeatingBG::openStore() {
    if (auto* click = clickSound.get()) click->play();
    if (storeAddress.empty()) {
        platform::log::warning("tile stream: no store address is set; the store button opens nothing");
        return;
    }
    platform::device::Device* device = engine().service<platform::device::Device>();
    if (device == nullptr) {
        platform::log::warning("tile stream: no device service to open " + storeAddress);
        return;
    }
    device->openAddress(storeAddress);
}

// The flag flips on every press, even when the audio source or the button's image is absent; each
// of those is simply skipped.
void repeatingBG::stopMusic() {
    theCameraMusic = gameObject().getComponent<platform::audio::AudioSource>();
    platform::ui::Image* picture = nullptr;
    if (platform::ui::Button* button = musicButton.get()) picture = button->gameObject().getComponent<platform::ui::Image>();
    const bool muting = !musicINdicator;
    if (auto* music = theCameraMusic.get()) music->setMute(muting);
    if (picture != nullptr) picture->setSprite(muting ? noMusic : musicOn);
    musicINdicator = muting;
}

void repeatingBG::describe(nlohmann::json& out) const {
    out["tileCounter"] = tileCounter;
    out["rand"] = rand;
    out["previousRandom"] = previousRandom;
    out["randomList"] = randomList;
    out["musicINdicator"] = musicINdicator;
}

}  // namespace game
