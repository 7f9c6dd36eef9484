/*
 * Shows the player's totals and unlocks in the hub and turns a press on the start control into
 * either a run or a purchase offer. The progress store is the shared state: start() and update()
 * read it for display, and startHandler() reads the selected world and runner from it to choose
 * between loading a scene and opening a panel. The flags raised on the way tell the buy operations
 * which offer is open. After an unlock, a signed-in account's record is uploaded by a task that
 * runs on its own.
 */
#include "hub/repeating_bg_start.h"

#include "hub/hub_refs.h"

#include <nlohmann/json.hpp>

#include "online/server_link.h"
#include "online/write_back.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/store/prefs_store.h"
#include "progress/first_visit_gift.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "progress/run_keys.h"
#include "progress/runner_table.h"
#include "protocol/name_tokens.h"

namespace game::hub {
namespace {

using namespace hub_refs;

using progress::Family;
using progress::Quantity;

// backToSTart() loads by this index, while runs are loaded by the scene name in the world table.
constexpr int mainPageBuildIndex = 0;

}  // namespace

// Fills the screen once from the store. Without a store it returns at the first step, leaving the
// texts and pictures as the scene set them.
void repeatingBGStart::start() {
    platform::PrefsStore* store = storeFor("show the hub");
    if (store == nullptr) return;
    const std::string news = store->getString(progress::key::MyNews);
    if (news.empty()) {
        show(newsBtn, false);
    } else {
        show(newsBtn, true);
        show(shopPanel, false);
        if (platform::ui::Text* t = newsTxt.get()) t->setText(news);
    }
    // The run that follows starts its challenges afresh.
    progress::markRunStart(*store);

    // A guest has no name to show, so newName stays empty as well.
    if (progress::isGuest(*store)) {
        if (platform::ui::Text* t = userNameText.get()) t->setText("");
    } else {
        newName = protocol::shownName(store->getString(progress::key::userNamePref));
        if (platform::ui::Text* t = userNameText.get()) t->setText(newName);
    }

    // These fields are a snapshot from entering the hub. Later purchases change the store and the
    // texts, not the fields.
    storedScore = progress::readLive(*store, Quantity::points);
    storedDistance = progress::readLive(*store, Quantity::bestDistance);
    stroedJewel = progress::readLive(*store, Quantity::diamonds);
    setNumber(ScoreText, storedScore);
    setNumber(DistanceText, storedDistance);
    setNumber(diamondText, stroedJewel);

    // A run paused when the player left it must not leave the hub frozen.
    time().setTimeScale(1.0);

    // The gift decides on the totals just read: the helper reads the same keys.
    progress::grantFirstVisitGift(*store);

    // World 0 is skipped because it needs no unlocking and has no tile here; worldButton(0) would
    // return the ice tile.
    for (int world = 1; world < progress::worldCount; ++world)
        if (progress::readLive(*store, Family::worldUnlocked, world) == 1)
            setPicture(worldButton(world), worldUnlockedPicture(world));
    if (progress::readLive(*store, Quantity::extraSuper) == 1) setPicture(superButton, superUnlocked);
    if (progress::readLive(*store, Quantity::extraMagnet) == 1) setPicture(magnetButton, magnetUnlocked);
}

// Reading the store again on each update means that purchases, downloads and the gift need not
// refresh the points and diamonds texts themselves. The distance text is set only in start().
void repeatingBGStart::update() { showTotals(); }

// The hub cannot work without the store; a missing one is the assembly's fault,
// logged by each operation that needed it.
platform::PrefsStore* repeatingBGStart::storeFor(const char* what) const {
    platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    if (store == nullptr) platform::log::error(std::string("hub: no progress store to ") + what);
    return store;
}

void repeatingBGStart::showTotals() {
    // Asks for the service directly instead of through storeFor(), which would log an error on
    // every update while the store is missing.
    const platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    if (store == nullptr) return;
    const int points = progress::readLive(*store, Quantity::points);
    setNumber(ScoreText, points);
    setNumber(ScoreText2, points);
    setNumber(diamondText, progress::readLive(*store, Quantity::diamonds));
}

void repeatingBGStart::click() {
    if (platform::audio::AudioSource* s = clickSound.get()) s->play();
}

// Returns a reference so that callers can raise, test and clear the flag through one mapping.
// World 0 and any number outside 1 to 4 share the default.
bool& repeatingBGStart::worldFlag(int world) {
    switch (world) {
        case 1: return goToTheBeach;
        case 2: return goToTheCave;
        case 3: return goToThePharaoh;
        case 4: return goToTheIce;
        default: return goToTheForst;
    }
}

// Runner 1 is the default case, so a number other than 2 or 3 also lands on its flag. Callers pass
// 1 or higher, since runner 0 is never bought.
bool& repeatingBGStart::runnerFlag(int runner) {
    switch (runner) {
        case 2: return buyCHaracter2;
        case 3: return buyCHaracter3;
        default: return buyCHaracter1;
    }
}

// Valid for worlds 1 to 4 only: the default stands for world 4, and world 0 would get its tile
// too. worldUnlockedPicture() follows the same numbering, so the two must be changed together.
const platform::Ref<platform::ui::Image>& repeatingBGStart::worldButton(int world) const {
    switch (world) {
        case 1: return beachButton;
        case 2: return caveButton;
        case 3: return pharaohButton;
        default: return IceButton;
    }
}

const platform::render::SpriteRef& repeatingBGStart::worldUnlockedPicture(int world) const {
    switch (world) {
        case 1: return beachUnlocked;
        case 2: return caveUnlocked;
        case 3: return pharaohUnlocked;
        default: return IceUnlocked;
    }
}

// The argument is the world's index in progress::worlds and the value compared with the stored
// selection, so the order of that table matters here.
void repeatingBGStart::goToForst() { startHandler(0); }
void repeatingBGStart::goToBeach() { startHandler(1); }
void repeatingBGStart::goToCave() { startHandler(2); }
void repeatingBGStart::goToPharaoh() { startHandler(3); }
void repeatingBGStart::goToIce() { startHandler(4); }

// Decides what a press on start does: load the world's scene when world and runner are both open,
// otherwise offer the one that is missing.
void repeatingBGStart::startHandler(int world) {
    platform::PrefsStore* store = storeFor("start a run");
    if (store == nullptr) return;
    // One press calls this for all five worlds; this comparison lets a single call through, so
    // only one click sounds and one scene or panel opens.
    if (store->getInt(progress::key::selectedworld) != world) return;
    // Remembers the offer for the buy buttons: buyworld1() buys the worlds flagged here, and
    // buyCharacter1() takes a raised world flag as permission to sell the selected runner.
    worldFlag(world) = true;
    const int runner = store->getInt(progress::key::selectedCharacter);
    const progress::RunnerEntry* chosen = progress::runnerAt(runner);
    // A stored runner the game does not know starts nothing and offers nothing.
    if (chosen == nullptr) return;
    click();

    const std::string_view scene = progress::worlds[static_cast<std::size_t>(world)].scene;
    // Runner 0 is free, so its unlock key is not consulted.
    const bool runnerOpen = runner == 0 || progress::readLive(*store, Family::characterUnlocked, runner) == 1;
    // World 0 has no lock, so the runner alone decides: with runner 2 still locked, the runner
    // panel opens at that runner's price.
    if (world == 0) {
        if (runnerOpen) {
            scenes().load(scene);
        } else {
            showBuyPanel(chosen->price);
        }
        return;
    }
    const int worldKey = progress::readLive(*store, Family::worldUnlocked, world);
    const progress::WorldEntry& entry = progress::worlds[static_cast<std::size_t>(world)];
    // With the free runner only the world can be missing.
    if (runner == 0) {
        if (worldKey == 1) {
            scenes().load(scene);
        } else {
            showBuyPanel2(entry.price);
        }
        return;
    }
    const int runnerKey = progress::readLive(*store, Family::characterUnlocked, runner);
    // With world 3 and runner 2 both locked, the first press offers the world; once that is
    // bought, the next press offers the runner, and the one after that loads the scene. A key
    // holding neither 0 nor 1 counts as neither open nor for sale.
    if (runnerKey == 1 && worldKey == 1) {
        scenes().load(scene);
    } else if (worldKey == 0) {
        showBuyPanel2(entry.price);  // the world first, then the runner
    } else if (runnerKey == 0) {
        showBuyPanel(chosen->price);
    }
}

// Toggles the mute, with musicINdicator true while muted. The picture and the flag change even
// when the object has no audio source, so the button still responds.
void repeatingBGStart::stopMusic() {
    theCameraMusic = gameObject().getComponent<platform::audio::AudioSource>();
    platform::audio::AudioSource* music = theCameraMusic.get();
    if (musicINdicator) {
        if (music != nullptr) music->setMute(false);
        setPicture(musicButton, musicOn);
        musicINdicator = false;
    } else {
        if (music != nullptr) music->setMute(true);
        setPicture(musicButton, noMusic);
        musicINdicator = true;
    }
}

void repeatingBGStart::OnClickRateUs() {
    click();
    platform::device::Device* device = engine().service<platform::device::Device>();
    if (device == nullptr) {
        platform::log::warning("hub: no device service to open the store page");
        return;
    }
    device->openAddress(platform::device::rateThisAppAddress());
}

void repeatingBGStart::backToSTart() { scenes().load(mainPageBuildIndex); }

// Called after the unlock has been written to the store, so the upload carries it. Guests have no
// account record to send. The task is not waited for, and the panel closes without it.
void repeatingBGStart::uploadAfterUnlock() {
    const platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    if (store != nullptr && !progress::isGuest(*store)) startTask(sendTextToFile2());
}

void repeatingBGStart::writeTotheFile() { startTask(sendTextToFile2()); }

// The record as the unlock left it, in the sign-in order; the reply only
// decides the log line. The unlock itself is already stored on the device.
platform::Task repeatingBGStart::sendTextToFile2() {
    // Looked up when the task runs; without a link the upload ends here and the stored unlock is
    // untouched.
    online::ServerLink* link = engine().service<online::ServerLink>();
    if (link == nullptr) {
        platform::log::error("hub: no game server link; the unlock stays on the device");
        platform::log::info("didnt write");
        co_return;
    }
    co_await online::writeBack(*link, protocol::WriteBackOrder::signInAndUnlock);
}

// Reports the offer flags and the mute state as JSON. The buyCHaracter array is zero-based:
// element 0 belongs to runner 1. Totals and the name are left out.
void repeatingBGStart::describe(nlohmann::json& out) const {
    out["goToTheForst"] = goToTheForst;
    out["goToTheBeach"] = goToTheBeach;
    out["goToTheCave"] = goToTheCave;
    out["goToThePharaoh"] = goToThePharaoh;
    out["goToTheIce"] = goToTheIce;
    out["buyCHaracter"] = {buyCHaracter1, buyCHaracter2, buyCHaracter3};
    out["magnetClicked"] = magnetClicked;
    out["superClicked"] = superClicked;
    out["diamondsClicked"] = diamondsClicked;
    out["rhinoClicked"] = rhinoClicked;
    out["slowClicked"] = slowClicked;
    out["musicINdicator"] = musicINdicator;
}

}  // namespace game::hub
