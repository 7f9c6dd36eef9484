#pragma once
// The items of a run scene that has no tile stream: nuts, jewels, the two
// pick-up power-ups and a bear, each a trigger with its tag and the world's
// own component (nuts, jewel, bearMovement), sent towards the player at the
// speed of the run. The player controller does the rest (sounds, removal,
// power-ups, death), as it does for the tile patterns' items.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/vec.h"
#include "world/run_link.h"

namespace platform {
class Scene;
}

namespace scenes::run_scene {

class RunArt;

// Moves its object left at the speed of the run's schedule (the speed the
// tile patterns move at), stands still while the player is dead and goes once
// it has left the picture on the left.
class CourseMover final : public platform::Component {
public:
    void update() override;
    std::string typeName() const override { return "CourseMover"; }

    static constexpr float leftEdge = -14.0f;

private:
    game::RunLink run_{*this};
};

// The kinds of item, by the tag they carry.
enum class CourseItem { nut, jewel, magnet, superPower, bear };
bool courseItemFromName(std::string_view name, CourseItem& item);

// Places one item at `at`. A bear is lethal at sorting order 3 (its default)
// and harmless at any other. Moving items carry a CourseMover.
platform::GameObject& placeCourseItem(platform::Scene& scene, const RunArt& art, CourseItem item, platform::Vec2 at,
                                      bool moving, int sortingOrder = 3);

}  // namespace scenes::run_scene
