/*
 * Builds the shop panel from its screen file for either of the two scenes that show it. The scene
 * choice decides only the names put into the file's placeholders, so one description serves both
 * owners. The build takes the loaded screen from the engine's screen library, creates its objects
 * below the given parent and then finds, by path, the parts the owner needs. When the library, the
 * file or the build fails, the result is a panel whose pointers are all null.
 */
#include "scenes/shop_panel.h"

#include <memory>
#include <vector>

#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/screen_file.h"
#include "platform/ui/text_table.h"
#include "protocol/requests.h"
#include "scenes/screen_library.h"

namespace scenes {
namespace {

namespace sf = platform::scene_file;
using game::hub::ShopScene;

// The path is relative to the panel's root and must match the object names in the screen file. A
// renamed or moved object is logged and gives null for that one part, while the rest of the panel
// stays usable.
platform::GameObject* shopPart(platform::GameObject& root, std::string_view path) {
    platform::Transform* found = root.transform().find(path);
    if (found == nullptr) {
        platform::log::error("shop panel: no object \"" + std::string(path) + "\" below \"" + root.name() + "\"");
        return nullptr;
    }
    return &found->gameObject();
}

}  // namespace

std::string_view shopOwnerName(ShopScene scene) {
    return scene == ShopScene::hub ? "repeatingBGStart" : "mainPageScript";
}

std::string_view shopCloseOperation(ShopScene scene) { return scene == ShopScene::hub ? "cancelButton" : "cancel"; }

std::map<std::string, std::string, std::less<>> shopPanelValues(ShopScene scene) {
    return {
        {"shop", std::string(shopOwnerName(scene))},
        {"shopClose", std::string(shopCloseOperation(scene))},
        {"price", std::to_string(protocol::shopPrice)},
        {"diamonds", std::to_string(protocol::shopDiamonds)},
        {"rhinoRides", std::to_string(protocol::shopRhinoRides)},
        {"slowDowns", std::to_string(protocol::shopSlowDowns)},
    };
}

ShopPanel buildShopPanel(platform::Scene& scene, platform::GameObject& parent, ShopScene which,
                         const sf::OperationTable& operations) {
    platform::Engine& engine = scene.engine();
    auto* kept = engine.service<ScreenLibrary>();
    if (kept == nullptr) {
        platform::log::error("shop panel: this engine keeps no screen library; the shop is not built");
        return {};
    }
    sf::BuildContext context;
    context.sprites = engine.service<platform::render::SpriteLibrary>();
    context.sounds = engine.service<platform::audio::SoundBank>();
    context.texts = &platform::ui::texts(engine);
    // Null when the styles file is faulty; the build goes on with it all the same.
    context.styles = kept->styles();
    context.operations = &operations;
    context.values = shopPanelValues(which);
    const std::shared_ptr<const sf::LoadedScreen> screen = kept->screen(shopPanelFile, context);
    // No message here: the library has already logged the faulty file, once.
    if (!screen) return {};
    sf::LoadError error;
    // The context is moved away here, so the screen has to be fetched with it before this call.
    const std::vector<platform::GameObject*> roots =
        sf::buildScreen(scene, *screen, &parent, std::move(context), error);
    if (roots.empty()) {
        platform::log::error("shop panel: " + error.text());
        return {};
    }
    // The first root is taken as the panel; the paths below start at it and do not name it.
    platform::GameObject& root = *roots.front();
    ShopPanel panel;
    panel.shopPanel = &root;
    panel.buyButton = shopPart(root, "shopCard/diamondsRow/buyButton");
    panel.buyButtonRhino = shopPart(root, "shopCard/rhinoRow/buyButtonRhino");
    panel.buyButtonTime = shopPart(root, "shopCard/slowRow/buyButtonTime");
    panel.errorText1 = shopPart(root, "shopCard/errorText1");
    panel.errorText2 = shopPart(root, "shopCard/errorText2");
    return panel;
}

}  // namespace scenes
