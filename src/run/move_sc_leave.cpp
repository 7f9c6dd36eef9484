// Leaving the run from the results: a restart of the world, the way back to
// the hub, the store buttons, and the account's upload of its whole record.

#include <utility>

#include "online/server_link.h"
#include "online/write_back.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "progress/run_keys.h"
#include "progress/world_table.h"
#include "protocol/fields.h"
#include "run/move_sc.h"
#include "run/run_clock.h"
#include "run/scene_refs.h"

namespace game {
namespace {

constexpr std::string_view hubScene = "start";

void openAddress(platform::Engine& engine, std::string_view address) {
    platform::device::Device* device = engine.service<platform::device::Device>();
    if (device == nullptr) {
        platform::log::warning("run: no device service to open " + std::string(address));
        return;
    }
    device->openAddress(address);
}

}  // namespace

void move_sc::restartScene() { restartWorld(progress::worlds[0].scene); }
void move_sc::restartBeachScene() { restartWorld(progress::worlds[1].scene); }
void move_sc::restartCaveScene() { restartWorld(progress::worlds[2].scene); }
void move_sc::restartPharaohScene() { restartWorld(progress::worlds[3].scene); }
void move_sc::restartIceScene() { restartWorld(progress::worlds[4].scene); }

move_sc::Operation move_sc::restartOperationOf(int world) {
    // Bound by the name the world table gives, as a control names its operation.
    static constexpr std::pair<std::string_view, Operation> restarts[] = {
        {"restartScene", &move_sc::restartScene},
        {"restartBeachScene", &move_sc::restartBeachScene},
        {"restartCaveScene", &move_sc::restartCaveScene},
        {"restartPharaohScene", &move_sc::restartPharaohScene},
        {"restartIceScene", &move_sc::restartIceScene},
    };
    const progress::WorldEntry* entry = progress::worldAt(world);
    if (entry == nullptr) return nullptr;
    for (const auto& [name, operation] : restarts)
        if (name == entry->restartOperation) return operation;
    platform::log::error("run: no restart operation \"" + std::string(entry->restartOperation) + "\" for world " +
                         std::to_string(world));
    return nullptr;
}

void move_sc::restartWorld(std::string_view scene) {
    platform::PrefsStore& keys = store();
    keys.setInt(progress::key::rhino, 0);
    refs::play(clickSound);
    time().setTimeScale(1.0);
    refs::show(gameOverPanel, false);
    refs::show(topPanel, true);
    keepBestDistance();
    uploadIfAccount();
    progress::markRunStart(keys);
    scenes().load(scene);
}

void move_sc::backToMain() {
    refs::play(clickSound);
    time().setTimeScale(1.0);
    refs::show(topPanel, true);
    keepBestDistance();
    uploadIfAccount();
    scenes().load(hubScene);
}

void move_sc::keepBestDistance() {
    platform::PrefsStore& keys = store();
    if (progress::readLive(keys, progress::Quantity::runDistance) >
        progress::readLive(keys, progress::Quantity::bestDistance))
        progress::writeLive(keys, progress::Quantity::bestDistance, run_clock::wholeMetres(meterCounter));
}

void move_sc::uploadIfAccount() {
    if (!progress::isGuest(store())) startTask(sendTextToFile2());
}

void move_sc::openStore() {
    refs::play(clickSound);
    if (publisherPageAddress.empty()) {
        platform::log::warning("run: no publisher page address is set; the store button opens nothing");
        return;
    }
    openAddress(engine(), publisherPageAddress);
}

void move_sc::OnClickRateUs() {
    refs::play(clickSound);
    openAddress(engine(), platform::device::rateThisAppAddress());
}

void move_sc::writeTotheFile() { startTask(sendTextToFile2()); }

// The whole account record in the end-of-run field order, with the session
// token. The request leaves as the task starts, so a scene load right after
// (a restart) does not stop it; the device's unsent mark is settled when the
// reply comes, whether or not this task is still there to log it.
platform::Task move_sc::sendTextToFile2() {
    online::ServerLink* link = engine().service<online::ServerLink>();
    if (link == nullptr) {
        platform::log::error("run: no game server link; the record stays on the device");
        platform::log::info("didnt write");
        co_return;
    }
    co_await online::writeBack(*link, protocol::WriteBackOrder::endOfRun);
}

}  // namespace game
