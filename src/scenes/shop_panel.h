#pragma once
// The shop panel of the hub and of the main page, one screen file for both
// (assets/scenes/shared/shop_panel.json), built below an object of the owner
// scene. Its buttons call the owner's operations by the owner's name (the
// file's "{shop}": "repeatingBGStart" or "mainPageScript"), its close button
// the owner's close ("{shopClose}": the hub's `cancelButton`, the main page's
// `cancel`); the prices and amounts in its texts are the shop's constants.
//
//   scenes::pointShopFields(owner, scenes::buildShopPanel(scene, canvas, hub::ShopScene::hub, operations));
//
// `operations` must hold the owner's shop operations under its name
// (hub::registerShopOperations) and its close operation.

#include <map>
#include <string>
#include <string_view>

#include "hub/shop.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
namespace platform::scene_file {
class OperationTable;
}

namespace scenes {

inline constexpr std::string_view shopPanelFile = "scenes/shared/shop_panel.json";

// The owner component's registered name, and its operation that closes the shop.
std::string_view shopOwnerName(game::hub::ShopScene scene);
std::string_view shopCloseOperation(game::hub::ShopScene scene);

// The objects of a built panel that the owner's fields point at; all null when
// the file could not be built (logged with file, line and object path).
struct ShopPanel {
    platform::GameObject* shopPanel = nullptr;  // the root, hidden
    platform::GameObject* buyButton = nullptr;
    platform::GameObject* buyButtonRhino = nullptr;
    platform::GameObject* buyButtonTime = nullptr;
    platform::GameObject* errorText1 = nullptr;  // success
    platform::GameObject* errorText2 = nullptr;  // failure
};

// What the file's "{...}" stand for in `scene`.
std::map<std::string, std::string, std::less<>> shopPanelValues(game::hub::ShopScene scene);

ShopPanel buildShopPanel(platform::Scene& scene, platform::GameObject& parent, game::hub::ShopScene which,
                         const platform::scene_file::OperationTable& operations);

// Points the shop's fields of an owner (repeatingBGStart, mainPageScript) at a
// built panel's objects.
template <class Owner>
void pointShopFields(Owner& owner, const ShopPanel& panel) {
    owner.shopPanel = panel.shopPanel;
    owner.buyButton = panel.buyButton;
    owner.buyButtonRhino = panel.buyButtonRhino;
    owner.buyButtonTime = panel.buyButtonTime;
    owner.errorText1 = panel.errorText1;
    owner.errorText2 = panel.errorText2;
}

}  // namespace scenes
