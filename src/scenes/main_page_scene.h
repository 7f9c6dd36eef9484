#pragma once
// The main page ("main", build index 0): "Main Camera" with the page's music,
// `mainPageScript`, the account panels' `LoadJSONUsers` and `LoadJSON`, and
// `ExitCode2` for the back key; over the forest backdrop, the page and its
// panels from assets/scenes/main/main_page.json and the account panels from
// assets/scenes/main/accounts.json. The builder points the components at the
// files' objects by name.

namespace platform {
class Scene;
}

namespace scenes {

void buildMainPage(platform::Scene& scene);

}  // namespace scenes
