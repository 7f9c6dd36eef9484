#pragma once
// What a run meets when its scene has no tile stream: a course of items sent
// in from the right, and, for the scenario tests, a lab course that puts named
// items on the player at chosen moments of the run clock.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "scenes/run_scene_course_items.h"

namespace scenes::run_scene {

// Sends in, one group at a time and over and over, everything a player can
// try: rows and arcs of nuts, jewels low and high, a magnet with a spread of
// nuts after it, a super power with two bears after it, and single bears.
// Groups follow the run clock, so they wait while the player is dead or the
// game is paused.
class DemoCourse final : public platform::Component {
public:
    void update() override;
    std::string typeName() const override { return "DemoCourse"; }

    static constexpr float firstGroupAt = 1.0f;  // run clock, seconds
    static constexpr float groupEvery = 2.2f;
    static constexpr float spawnX = 11.0f;

private:
    float nextGroupAt_ = firstGroupAt;
    std::size_t nextGroup_ = 0;
};

// The lab's course, read from the stored text under "runLabCourse" when the
// scene starts: entries separated by blanks, each "KIND@CLOCK" or
// "KIND:ORDER@CLOCK". At the first frame whose run clock has reached CLOCK the
// item appears on the player (so the contact begins at the next physics step):
//   nut, jewel, magnet, superPower   the pick-ups
//   bear                             a hazard, lethal at sorting order 3 (the default), harmless at 0
//   hole                             the floor goes: the player falls into the death zone
// A malformed entry is logged and left out; the others still come.
class LabCourse final : public platform::Component {
public:
    static constexpr std::string_view courseKey = "runLabCourse";

    struct Entry {
        enum class Kind { item, hole } kind = Kind::item;
        CourseItem item = CourseItem::nut;
        int sortingOrder = 3;
        float clock = 0.0f;
    };
    // The entries of a course text, in order of their clock; malformed ones logged and skipped.
    static std::vector<Entry> parse(std::string_view text);

    void start() override;
    void update() override;
    std::string typeName() const override { return "LabCourse"; }

private:
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

// Slides the floor's picture to the left at the speed of the run, as if the
// floor came towards the player, and back by one repeat of its pattern
// whenever it has gone that far, so the picture never runs out or shows a
// seam. Still while the player is dead.
class GroundScroll final : public platform::Component {
public:
    explicit GroundScroll(float patternRepeat) : patternRepeat_(patternRepeat) {}
    void update() override;
    std::string typeName() const override { return "GroundScroll"; }

private:
    float patternRepeat_ = 1.0f;
    float travelled_ = 0.0f;
    game::RunLink run_{*this};
};

}  // namespace scenes::run_scene
