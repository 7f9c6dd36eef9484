#include "scenes/forest_backdrop.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/screen_geometry.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/settings_reader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "progress/world_table.h"
#include "scenes/run_scene_ui.h"
#include "widgets/backdrop_widgets.h"

namespace scenes {
namespace {

std::string forestArt(std::string_view file) {
    return std::string(progress::firstWorld.artFolder) + "/" + std::string(file);
}

// The layers' art is 2400 x 1000; a layer object shows it at its own size.
constexpr float artWidth = 2400.0f;
constexpr float artHeight = 1000.0f;

// The layer's size in its parent's units, and its art's pixels in them.
platform::Vec2 layerSizeOf(const platform::GameObject& layer) {
    const auto* rect = layer.getComponent<platform::ui::RectTransform>();
    return rect != nullptr ? rect->sizeDelta : platform::Vec2{artWidth, artHeight};
}

// A picture sized in whole reference pixels: at the common output scales (2/3
// at 720 lines, 1 at 1080) it is then whole output pixels too, and the software
// renderer copies it row band by row band instead of stretching it.
platform::Vec2 wholePixels(platform::Vec2 size) { return {std::round(size.x), std::round(size.y)}; }

struct CloudPlace {
    int picture;  // cloud_<picture>.svg, 325 x 175 art pixels
    float y;      // its centre below the layer's top, in art pixels
    float speed;  // reference pixels a second; the larger, nearer ones drift faster
};
// Spread evenly round the way they drift, the first just leaving on the left.
constexpr std::array<CloudPlace, 4> cloudPlaces{
    {{0, 120.0f, 12.0f}, {2, 205.0f, 8.0f}, {1, 95.0f, 10.5f}, {2, 170.0f, 9.0f}}};
constexpr platform::Vec2 cloudArt{325.0f, 175.0f};

struct CrownPlace {
    float x, top;  // the trunk's top in the trunks' art (make_forest.py, TREES)
    float period;  // seconds a swing
    float phase;   // how far into its swing it starts
};
constexpr std::array<CrownPlace, 7> crownPlaces{{{150.0f, 470.0f, 6.2f, 0.0f},
                                                 {470.0f, 580.0f, 5.3f, 0.45f},
                                                 {800.0f, 440.0f, 6.8f, 0.2f},
                                                 {1130.0f, 610.0f, 5.0f, 0.7f},
                                                 {1420.0f, 500.0f, 6.5f, 0.35f},
                                                 {1760.0f, 560.0f, 5.6f, 0.9f},
                                                 {2080.0f, 460.0f, 6.0f, 0.6f}}};
// A crown's picture is 350 x 450 art pixels with the trunk's top at (175, 175).
constexpr platform::Vec2 crownArt{350.0f, 450.0f};
constexpr platform::Vec2 crownAnchor{175.0f, 175.0f};
// How far a crown swings to either side, in art pixels: a few screen pixels.
constexpr float crownSwing = 5.0f;

}  // namespace

void addDriftingClouds(platform::GameObject& sky, const SpriteLookup& sprite) {
    const platform::Vec2 size = layerSizeOf(sky);
    const float scale = size.y / artHeight;
    const platform::Vec2 cloudSize = wholePixels(cloudArt * scale);
    // Round the widest screen (64:27) and one cloud's width, as CloudDrift wraps them.
    const float way = platform::render::widestWidth + cloudSize.x;
    const float firstX = -way / 2.0f + 40.0f;
    for (std::size_t k = 0; k < cloudPlaces.size(); ++k) {
        const CloudPlace& place = cloudPlaces[k];
        const float x = firstX + way * static_cast<float>(k) / static_cast<float>(cloudPlaces.size());
        platform::GameObject& cloud = ui::child(sky, "cloud" + std::to_string(k),
                                                ui::topCentre({x, -(place.y - cloudArt.y / 2.0f) * scale}, cloudSize));
        ui::picture(cloud, sprite(forestArt("cloud_" + std::to_string(place.picture) + ".svg")));
        cloud.addComponent<widgets::CloudDrift>(place.speed);
    }
}

void addSwayingCrowns(platform::GameObject& trunks, const SpriteLookup& sprite) {
    const platform::Vec2 size = layerSizeOf(trunks);
    const float scale = size.y / artHeight;
    for (std::size_t k = 0; k < crownPlaces.size(); ++k) {
        const CrownPlace& place = crownPlaces[k];
        // The picture's top-left corner in the layer, y down from its top-left.
        const platform::Vec2 corner{(place.x - crownAnchor.x) * scale, (place.top - crownAnchor.y) * scale};
        platform::GameObject& crown =
            ui::child(trunks, "crown" + std::to_string(k),
                      ui::at({0.0f, 1.0f}, {corner.x, -corner.y}, wholePixels(crownArt * scale), {0.0f, 1.0f}));
        ui::picture(crown, sprite(forestArt("crown_" + std::to_string(k) + ".svg")));
        crown.addComponent<widgets::Sway>(crownSwing * scale, place.period, place.phase);
    }
}

void buildForestBackdrop(const run_scene::RunArt& art, platform::GameObject& canvas, float grassTop) {
    const SpriteLookup sprite = [&art](std::string_view path) { return art.sprite(path); };
    // The 2400 x 1000 layers shown at the screen's height, cut at its sides.
    constexpr platform::Vec2 layerSize{2592.0f, 1080.0f};
    platform::GameObject& sky = ui::child(canvas, "farBackground", ui::centred({0.0f, 0.0f}, layerSize));
    ui::picture(sky, art.sprite(forestArt("sky.svg")));
    addDriftingClouds(sky, sprite);
    platform::GameObject& trunks = ui::child(canvas, "nearBackground", ui::centred({0.0f, 0.0f}, layerSize));
    ui::picture(trunks, art.sprite(forestArt("trunks.svg")));
    addSwayingCrowns(trunks, sprite);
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

void registerBackdropComponents(platform::scene_file::ComponentRegistry& registry) {
    // A picture the screen file asks for must exist: a missing one fails the screen's build with its path.
    const auto lookupFor = [](const platform::scene_file::BuildContext& context) {
        return SpriteLookup([&context](std::string_view path) {
            platform::render::SpriteRef found = context.sprites != nullptr ? context.sprites->get(path) : nullptr;
            if (context.sprites != nullptr && !found)
                throw platform::scene_file::SettingsError("no picture \"" + std::string(path) + "\"");
            return found;
        });
    };
    registry.add("DriftingClouds", [lookupFor](platform::GameObject& object, const nlohmann::json& settings,
                                               const platform::scene_file::BuildContext& context) {
        const platform::scene_file::SettingsReader read(settings, object, {});
        addDriftingClouds(object, lookupFor(context));
    });
    registry.add("SwayingCrowns", [lookupFor](platform::GameObject& object, const nlohmann::json& settings,
                                              const platform::scene_file::BuildContext& context) {
        const platform::scene_file::SettingsReader read(settings, object, {});
        addSwayingCrowns(object, lookupFor(context));
    });
    registry.add("RunnerIdle", [lookupFor](platform::GameObject& object, const nlohmann::json& settings,
                                           const platform::scene_file::BuildContext& context) {
        const platform::scene_file::SettingsReader read(settings, object, {"blinks"});
        const nlohmann::json* files = read.raw("blinks");
        std::vector<platform::render::SpriteRef> blinks;
        if (files != nullptr) {
            if (!files->is_array())
                throw platform::scene_file::SettingsError("setting \"blinks\" must be a list of pictures");
            const SpriteLookup sprite = lookupFor(context);
            for (const nlohmann::json& file : *files) {
                const std::string path = file.is_string() ? file.get<std::string>() : std::string();
                if (!platform::render::isSafeRelativePath(path) || !path.ends_with(".svg"))
                    throw platform::scene_file::SettingsError(
                        "setting \"blinks\" must be a list of SVG paths below the sprite folder");
                blinks.push_back(sprite(path));
            }
        }
        object.addComponent<widgets::RunnerIdle>(std::move(blinks));
    });
}

}  // namespace scenes
