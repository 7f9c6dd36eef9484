#pragma once
// The fixture of the run's tests: the small run scene of run_scene_rig.h.

#include <gtest/gtest.h>

#include <string_view>

#include "run_scene_rig.h"

namespace run_test {

class RunSceneTest : public ::testing::Test, public RunSceneRig {
protected:
    // Loads "mainJungle" (or another world scene) with the keys as the test set
    // them. The run's set-up has run; no frame has.
    void loadRun(std::string_view scene = "mainJungle") { ASSERT_TRUE(engine.scenes().load(scene)); }
};

}  // namespace run_test
