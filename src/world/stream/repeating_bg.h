#pragma once
// The tile stream of a run scene: it builds the endless level from the scene's
// six tile patterns. Whenever a placed pattern's end marker reaches the check
// object (tileEndCheck raises "tileEnd"), it places a copy of the next pattern
// at (startXTile, 5.281113); the copy then moves left on its own (tileSpeed).
// The choice of pattern is in pattern_choice.h. The first run on a device
// begins with the introductory pattern, and on the second run that pattern
// stands in slot 0 for the whole run.
//
// The run scene's scene-change, store and music buttons are bound here too.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"

namespace platform {
class PrefsStore;
}

namespace game {

class repeatingBG : public platform::Component {
public:
    static constexpr float spawnHeight = 5.281113f;

    // ---- Scene data ---------------------------------------------------------
    std::vector<platform::Prefab> TilePatterns;            // exactly six
    std::vector<platform::Prefab> TilePatternsFirstSTart;  // [0] slot 0's regular occupant, [1] the introduction
    float startXTile = 0.0f;
    platform::Ref<platform::GameObject> startGroundMain;  // the ground the run begins on
    float gameSpeed = 70.0f;  // the start ground's speed, in tenths of a unit per second
    platform::Ref<platform::audio::AudioSource> clickSound;
    platform::Ref<platform::GameObject> gameOverPanel;
    platform::Ref<platform::ui::Button> musicButton;  // its Image shows musicOn or noMusic
    platform::render::SpriteRef musicOn, noMusic;
    // The app store's list of the maker's other apps (a setting of the build;
    // empty: the button opens nothing).
    std::string storeAddress;

    // ---- State --------------------------------------------------------------
    std::vector<int> randomList;  // pattern indices used in this cycle
    int previousRandom = 100;     // none placed yet
    int rand = 0;                 // the index of this placement
    int tileCounter = 0;          // patterns placed in this run
    platform::Prefab theTileNo;   // the template placed last
    bool musicINdicator = false;  // the music is muted
    platform::Ref<platform::audio::AudioSource> theCameraMusic;

    // ---- Buttons ------------------------------------------------------------
    void goToForst();
    void restartScene();
    void restartBeachScene();
    void restartCaveScene();
    void backToMain();
    void openStore();
    void stopMusic();

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "repeatingBG"; }

private:
    // The next index (the choice of pattern_choice.h, and the introduction).
    int chooseIndex(platform::PrefsStore& keys);
    // Time scale 1, the game-over panel hidden, then the scene.
    void leaveFor(std::string_view scene);
    // The patterns are usable: six of them and both first-start entries.
    bool patternsUsable();

    bool refused_ = false;  // the scene's patterns cannot be used; logged once
};

}  // namespace game
