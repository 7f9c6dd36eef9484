#pragma once
// The widget half of the sandbox (see sandbox_scene.h): the panel of widgets on
// the left, the panel of scripts on the right.

namespace platform {
class Scene;
}
namespace platform::audio {
class SoundBank;
}

namespace sandbox {

void buildWidgets(platform::Scene& scene, const platform::audio::SoundBank* sounds);

}  // namespace sandbox
