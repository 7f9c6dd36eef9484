#include "app/console/scene_dump.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/screen_geometry.h"

namespace app::console {
namespace {

nlohmann::json describeObject(const platform::GameObject& object) {
    const platform::Vec3 position = object.transform().position();
    nlohmann::json entry = {
        {"name", object.name()},
        {"tag", object.tag()},
        {"position", {position.x, position.y, position.z}},
    };
    if (const platform::GameObject* parent = object.parent()) entry["parent"] = parent->name();
    nlohmann::json components = nlohmann::json::array();
    for (const auto& component : object.components()) {
        components.push_back(component->typeName());
        // A hidden text is not on the screen: only working components speak.
        if (!component->isActiveAndEnabled()) continue;
        nlohmann::json fields = nlohmann::json::object();
        component->describe(fields);
        if (fields.is_object()) entry.update(fields);
    }
    entry["components"] = std::move(components);
    return entry;
}

// The sounds playing now. The silent backend of a headless run knows every one it
// was asked to play; a sound device only tells of the game's audio sources.
nlohmann::json soundsPlaying(const platform::Engine& engine) {
    nlohmann::json sounds = nlohmann::json::array();
    const auto* backend = engine.service<platform::audio::AudioBackend>();
    if (const auto* silent = dynamic_cast<const platform::audio::SilentBackend*>(backend)) {
        for (const std::string& clip : silent->playingClips()) sounds.push_back(clip);
        return sounds;
    }
    for (const auto& scene : engine.scenes().loaded()) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) continue;
            for (const platform::audio::AudioSource* source : object->getComponents<platform::audio::AudioSource>())
                if (source->isPlaying() && source->clip) sounds.push_back(source->clip->name);
        }
    }
    return sounds;
}

}  // namespace

nlohmann::json dumpScene(const platform::Engine& engine) {
    const platform::Time& time = engine.time();
    nlohmann::json dump = {
        {"scene", engine.scenes().activeName()},
        {"index", engine.scenes().activeIndex()},
        {"timeScale", time.timeScale()},
        {"time", time.timeAsDouble()},
        {"frame", time.frameCount()},
    };
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& scene : engine.scenes().loaded()) {
        for (const auto& object : scene->objects()) {
            if (object->activeInHierarchy() && !object->destroyRequested()) objects.push_back(describeObject(*object));
        }
    }
    dump["objects"] = std::move(objects);
    // The reference screen the rects are on: its width (1080 tall) and the safe area
    // that controls keep inside.
    const platform::render::ScreenLayout& screen = platform::render::currentScreen();
    dump["screen"] = {{"width", screen.width},
                      {"safeArea", {screen.safe.x, screen.safe.y, screen.safe.w, screen.safe.h}}};
    dump["sounds"] = soundsPlaying(engine);
    return dump;
}

}  // namespace app::console
