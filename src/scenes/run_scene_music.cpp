// The run's music and its button: the tile stream's music where the world has
// a level, or a music object of the scene's own with the world's tune.

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "progress/world_table.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_ui.h"
#include "widgets/run_widgets.h"
#include "world/stream/repeating_bg.h"

namespace scenes::run_scene {

using widgets::MusicSwitch;
// Ties the play screen's music button to whatever plays the tune: the stream's generator if there
// is one, else a new "music" object with a MusicSwitch. `stream` may be null. Without a button
// nothing is done, so no music object is made either.
void bindMusic(RunSceneBuild& build, platform::GameObject* stream) {
    if (build.musicButton == nullptr) return;
    const platform::render::SpriteRef on = build.art.sprite("hud/button_music_on.svg");
    const platform::render::SpriteRef off = build.art.sprite("hud/button_music_off.svg");

    if (game::repeatingBG* generator = stream != nullptr ? stream->getComponent<game::repeatingBG>() : nullptr) {
        generator->musicOn = on;
        generator->noMusic = off;
        // The click holds a Ref, not a bare pointer, and asks it at each press, so a press that
        // finds the generator gone does nothing.
        generator->musicButton = ui::bindClick(*build.musicButton, [g = platform::Ref<game::repeatingBG>(*generator)] {
            if (game::repeatingBG* tiles = g.get()) tiles->stopMusic();
        });
        return;
    }

    const progress::WorldEntry* world = progress::worldAt(build.world);
    // A world number the table does not know falls back to the first world's tune.
    const std::string_view tune = (world != nullptr ? *world : progress::firstWorld).music;
    platform::GameObject& music = build.scene.createObject("music");
    music.addComponent<platform::audio::AudioSource>(build.art.clip(tune), true, true);
    auto& toggle = music.addComponent<MusicSwitch>();
    toggle.musicOn = on;
    toggle.noMusic = off;
    toggle.picture = *build.musicButton->getComponent<platform::ui::Image>();
    ui::bindClick(*build.musicButton, [t = platform::Ref<MusicSwitch>(toggle)] {
        if (MusicSwitch* s = t.get()) s->toggle();
    });
}

}  // namespace scenes::run_scene
