#pragma once
// The main page ("main", build index 0): "Main Camera" with the page's music,
// `mainPageScript`, the account panels' `LoadJSONUsers` and `LoadJSON`, and
// `ExitCode2` for the back key; over the forest backdrop, the page and its
// panels from assets/scenes/main/main_page.json and the account panels from
// assets/scenes/main/accounts.json, and the shop's panel
// (assets/scenes/shared/shop_panel.json). The builder points the components at
// the files' objects by name, and gives `mainPageScript` its shop: the shop
// belongs to the hub's module, which builds on the page's, so only a module
// above both can make it.

namespace platform {
class Scene;
}
namespace platform::scene_file {
class OperationTable;
}

namespace scenes {

void buildMainPage(platform::Scene& scene);

// The shop's operations under "mainPageScript" ("mainPageScript.showShop", ...).
void registerMainPageShopOperations(platform::scene_file::OperationTable& table);

}  // namespace scenes
