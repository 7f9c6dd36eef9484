// The run's music and its button: the tile stream's music where the world has
// a level, or a music object of the scene's own with the world's tune.

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_ui.h"
#include "widgets/run_widgets.h"
#include "world/stream/repeating_bg.h"

namespace scenes::run_scene {

using widgets::MusicSwitch;
namespace {

constexpr const char* worldTunes[] = {"music_forest", "music_beach", "music_cave", "music_pharaoh", "music_ice"};

}  // namespace

void bindMusic(RunSceneBuild& build, platform::GameObject* stream) {
    if (build.musicButton == nullptr) return;
    const platform::render::SpriteRef on = build.art.sprite("hud/button_music_on.svg");
    const platform::render::SpriteRef off = build.art.sprite("hud/button_music_off.svg");

    if (game::repeatingBG* generator = stream != nullptr ? stream->getComponent<game::repeatingBG>() : nullptr) {
        generator->musicOn = on;
        generator->noMusic = off;
        generator->musicButton = ui::bindClick(*build.musicButton, [g = platform::Ref<game::repeatingBG>(*generator)] {
            if (game::repeatingBG* tiles = g.get()) tiles->stopMusic();
        });
        return;
    }

    const int world = build.world >= 0 && build.world < static_cast<int>(std::size(worldTunes)) ? build.world : 0;
    platform::GameObject& music = build.scene.createObject("music");
    music.addComponent<platform::audio::AudioSource>(build.art.clip(worldTunes[world]), true, true);
    auto& toggle = music.addComponent<MusicSwitch>();
    toggle.musicOn = on;
    toggle.noMusic = off;
    toggle.picture = *build.musicButton->getComponent<platform::ui::Image>();
    ui::bindClick(*build.musicButton, [t = platform::Ref<MusicSwitch>(toggle)] {
        if (MusicSwitch* s = t.get()) s->toggle();
    });
}

}  // namespace scenes::run_scene
