#pragma once
// The five run scenes, one per world, built by one builder. Their names, build
// indices and restart operations are the world table's (progress/world_table.h):
// "mainJungle" at 2 to "ice" at 6.
//
// ("main" is 0 and the hub "start" 1.) Each holds "player" with the player
// controller move_sc and every reference it uses, "groundCheck", "winningTxt",
// "driver" and "Main Camera" with the ad components, the camera shake and the
// back key, the play screen and the results, continue and pause panels.
//
// Until a world has a tile stream, its run stands on a static floor with the
// death zone below and a course of items coming in from the right: nuts,
// jewels, a magnet, a super power and bears, enough to try everything.
//
// The lab ("runLab") is the same run scene for scenario tests: the world is
// the stored "selectedworld", there is no course but the one stored as text
// under "runLabCourse" (see LabCourse in run_scene_course.h), which puts items
// on the player at chosen moments of the run clock.

#include <string_view>

namespace platform {
class Scene;
class SceneRegistry;
}  // namespace platform

namespace scenes {

inline constexpr std::string_view runLabScene = "runLab";

// The run scene of world 0 to 4.
void buildRunScene(platform::Scene& scene, int world);
// The lab: the world of "selectedworld", the course of "runLabCourse".
void buildRunLab(platform::Scene& scene);

// Registers the five run scenes at their build indices, and the lab after
// every other scene.
void registerRunScenes(platform::SceneRegistry& registry);

}  // namespace scenes
