#pragma once
// A small scene that holds the shop the way the hub and the main page do: an
// owner component of the test under the owner's name ("repeatingBGStart" or
// "mainPageScript") with the shop's fields, the shop panel built from its
// screen file on a canvas, and the runner's engine headless with a link to a
// game server (the real runner-server behind the online tests' recording proxy).

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "assembly/runner_engine.h"
#include "hub/shop.h"
#include "online/server_link.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/net/http_client.h"
#include "platform/net/net_module.h"
#include "platform/net/reachability.h"
#include "platform/scene_file/operation_table.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "scenes/shop_panel.h"

namespace shop_test {

using game::hub::Shop;
using game::hub::ShopItem;
using game::hub::ShopScene;

// The owner of the shop in the rig, with the fields of the real owners.
template <ShopScene S>
class RigOwner final : public platform::Component {
public:
    platform::Ref<platform::GameObject> shopPanel, buyButton, buyButtonRhino, buyButtonTime, errorText1, errorText2;
    platform::Ref<platform::audio::AudioSource> clickSound;
    platform::Ref<platform::GameObject> logginOutPanel;

    Shop& shop() { return shop_; }
    // The close button's operation ("cancelButton" in the hub, "cancel" on the main page).
    void close() {
        if (platform::GameObject* panel = shopPanel.get()) panel->setActive(false);
    }
    std::string typeName() const override { return std::string(scenes::shopOwnerName(S)); }

private:
    Shop shop_{*this,
               S,
               {shopPanel, buyButton, buyButtonRhino, buyButtonTime, errorText1, errorText2, clickSound,
                S == ShopScene::mainPage ? &logginOutPanel : nullptr}};
};

template <ShopScene S>
const platform::scene_file::OperationTable& rigOperations() {
    static const platform::scene_file::OperationTable table = [] {
        platform::scene_file::OperationTable made;
        game::hub::registerShopOperations(made, scenes::shopOwnerName(S), S, &RigOwner<S>::shop);
        made.add(scenes::shopOwnerName(S), std::string(scenes::shopCloseOperation(S)), &RigOwner<S>::close);
        return made;
    }();
    return table;
}

inline std::filesystem::path assets() { return std::filesystem::path(RUNNER_SOURCE_DIR) / "assets"; }

class ShopRig {
public:
    ShopRig(ShopScene scene, const std::string& serverAddress)
        : scene_(scene),
          runner_({.seed = 3, .assets = assets(), .sounds = false, .withAds = false, .adOverlay = false}),
          engine(runner_.engine()),
          store(runner_.store()),
          reachability_(platform::net::Reachability::Settings{false, serverAddress}),
          net_(engine, http_, reachability_),
          link_(http_, store, reachability_, serverAddress) {
        engine.provide<game::online::ServerLink>(&link_);
        engine.scenes().add("shopRig", [scene](platform::Scene& built) {
            if (scene == ShopScene::hub) {
                build<ShopScene::hub>(built);
            } else {
                build<ShopScene::mainPage>(built);
            }
        });
        engine.scenes().add("rigDone", [](platform::Scene&) {});
        if (!engine.scenes().load("shopRig")) throw std::logic_error("the shop rig does not load");
        engine.runFrame();
    }
    ~ShopRig() {
        // The shop's tasks end with the scene, before the link they talk through.
        engine.scenes().load("rigDone");
        engine.runFrame();
        engine.provide<game::online::ServerLink>(nullptr);
    }
    ShopRig(const ShopRig&) = delete;
    ShopRig& operator=(const ShopRig&) = delete;

    Shop& shop() const {
        platform::GameObject& owner = object("Main Camera");
        if (scene_ == ShopScene::hub) return owner.getComponent<RigOwner<ShopScene::hub>>()->shop();
        return owner.getComponent<RigOwner<ShopScene::mainPage>>()->shop();
    }

    // The object of that name in the scene, shown or hidden; a test cannot go on without it.
    platform::GameObject& object(const std::string& name) const {
        for (const auto& o : engine.scenes().active()->objects()) {
            if (o->name() == name) return *o;
        }
        throw std::logic_error("no object " + name);
    }
    // Whether the shop shows the object itself (the panel around it may be closed).
    bool shown(const std::string& name) const { return object(name).activeSelf(); }
    // A press of a button of the panel, as a finger's release over it.
    bool press(const std::string& name) const { return object(name).getComponent<platform::ui::Button>()->press(); }

    void setOffline(bool offline) { reachability_.setForcedOffline(offline); }

    // Frames until `done` holds (or a generous limit of real time passes).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http_.waitForActivity(std::chrono::milliseconds(5));
            engine.runFrame();
        }
        return true;
    }
    // Frames until the shop is done with the server and every request has come back.
    bool settle() {
        const bool quiet = runUntil([this] { return !shop().exchangesUnderWay() && http_.inFlight() == 0; });
        engine.runFrame();
        engine.runFrame();
        return quiet;
    }

private:
    template <ShopScene S>
    static void build(platform::Scene& scene) {
        platform::GameObject& camera = scene.createObject("Main Camera");
        auto& owner = camera.addComponent<RigOwner<S>>();
        owner.clickSound = &camera.addComponent<platform::audio::AudioSource>();
        platform::GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<platform::ui::Canvas>();
        canvas.addComponent<platform::scene_file::SceneOperations>(rigOperations<S>());
        if constexpr (S == ShopScene::mainPage) {
            platform::GameObject& loggedOut = scene.createObject("logginOutPanel");
            loggedOut.setActive(false);
            owner.logginOutPanel = loggedOut;
        }
        const scenes::ShopPanel panel = scenes::buildShopPanel(scene, canvas, S, rigOperations<S>());
        if (panel.shopPanel == nullptr) throw std::logic_error("the shop panel was not built");
        scenes::pointShopFields(owner, panel);
    }

    ShopScene scene_;
    game::assembly::RunnerEngine runner_;

public:
    platform::Engine& engine;
    platform::PrefsStore& store;

private:
    platform::net::HttpClient http_;
    platform::net::Reachability reachability_;
    platform::net::NetModule net_;
    game::online::ServerLink link_;
};

}  // namespace shop_test
