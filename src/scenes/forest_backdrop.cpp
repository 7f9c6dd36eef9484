#include "scenes/forest_backdrop.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/render/screen_geometry.h"
#include "platform/ui/canvas.h"
#include "progress/world_table.h"
#include "scenes/run_scene_ui.h"

namespace scenes {
namespace {

std::string forestArt(std::string_view file) {
    return std::string(progress::firstWorld.artFolder) + "/" + std::string(file);
}

}  // namespace

void buildForestBackdrop(const run_scene::RunArt& art, platform::GameObject& canvas, float grassTop) {
    // The 2400 x 1000 layers shown at the screen's height, cut at its sides.
    constexpr platform::Vec2 layerSize{2592.0f, 1080.0f};
    ui::picture(ui::child(canvas, "farBackground", ui::centred({0.0f, 0.0f}, layerSize)),
                art.sprite(forestArt("bg_far.svg")));
    ui::picture(ui::child(canvas, "nearBackground", ui::centred({0.0f, 0.0f}, layerSize)),
                art.sprite(forestArt("bg_near.svg")));
    // Turf and soil along the bottom, block after block, from edge to edge of the
    // widest screen (the canvas may start inside the safe area's left inset).
    const platform::ui::UiFrame canvasFrame = platform::ui::screenFrame();
    const platform::render::ScreenLayout& screenNow = platform::render::currentScreen();
    const float unitsPerPixel = 1.0f / canvasFrame.scale.x;
    const int blocks = static_cast<int>(std::ceil((screenNow.width * unitsPerPixel + 80.0f) / 400.0f));
    for (int block = 0; block < blocks; ++block) {
        const float left = -40.0f - screenNow.safe.x * unitsPerPixel + 400.0f * static_cast<float>(block);
        const std::string n = std::to_string(block);
        ui::picture(ui::child(canvas, "ground" + n, ui::topLeft({left, -(grassTop + 20.0f)}, {400.0f, 200.0f})),
                    art.sprite(forestArt("ground.svg")));
        ui::picture(ui::child(canvas, "grass" + n, ui::topLeft({left, -grassTop}, {400.0f, 80.0f})),
                    art.sprite(forestArt("grass_edge.svg")));
    }
}

}  // namespace scenes
