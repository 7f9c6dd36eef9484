// The swipe strips' choice from the scroll position, on the runner's engine:
// a strip of N items, its scroll bar set while the pointer is held, then the
// pointer let go. Exactly half-way between two items chooses neither, which a
// finger (a pixel is 1/1760 of the worlds' strip) cannot hit, so it is set here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "assembly/runner_engine.h"
#include "hub/swipe_selectors.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/pointer.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/scrollbar.h"
#include "support/scratch_dir.h"

namespace swipe_strip_test {

// The engine with no game files: no sounds, no texts, no ads.
game::assembly::Settings bareRig(const std::filesystem::path& folder) {
    game::assembly::Settings settings;
    settings.assets = folder;
    settings.sounds = false;
    settings.texts = false;
    settings.withAds = false;
    settings.adOverlay = false;
    return settings;
}

// A strip of `items` children under "items", its selector and its bar "bar".
template <class Selector>
class StripRig {
public:
    // The items start at `startScale`, the size of an item not chosen.
    StripRig(int items, float startScale) : runner(bareRig(folder.path())), engine(runner.engine()) {
        engine.scenes().add("strip", [items, startScale](platform::Scene& scene) {
            platform::GameObject& bar = scene.createObject("bar");
            bar.addComponent<platform::ui::Scrollbar>();
            platform::GameObject& strip = scene.createObject("items");
            for (int i = 0; i < items; ++i) {
                platform::GameObject& item = scene.createObject("item" + std::to_string(i), strip);
                item.transform().setLocalScale({startScale, startScale, 1.0f});
                // The runners' locks, over runners 1 to 3.
                if (i > 0) scene.createObject("lock" + std::to_string(i), item);
            }
            Selector& selector = strip.addComponent<Selector>();
            selector.scrollbar = bar.ref();
            if constexpr (std::is_same_v<Selector, game::hub::swipe_menu>) {
                selector.theLockImage1 = scene.find("items/item1/lock1")->ref();
                selector.theLockImage2 = scene.find("items/item2/lock2")->ref();
                selector.theLockImage3 = scene.find("items/item3/lock3")->ref();
            }
        });
        EXPECT_TRUE(engine.scenes().load("strip"));
        engine.runFrame();  // the first frame chooses item 0
    }

    platform::ui::Scrollbar& bar() const { return *engine.find("bar")->getComponent<platform::ui::Scrollbar>(); }
    Selector& selector() const { return *engine.find("items")->getComponent<Selector>(); }
    platform::Vec3 scaleOf(int item) const { return engine.find("items")->transform().child(item).localScale(); }
    platform::input::Pointer& pointer() const { return *engine.service<platform::input::Pointer>(); }

    // The finger holds the strip at `value`, then lets go; one frame each.
    void releaseAt(float value) {
        pointer().press({10.0f, 10.0f});
        bar().setValue(value);
        engine.runFrame();
        pointer().release({10.0f, 10.0f});
        engine.runFrame();
    }

    test_support::ScratchDir folder;
    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
};

struct Release {
    int items;
    float value;
    int chosen;  // -1: none
};

TEST(SwipeStrips, TheItemWithinHalfASpacingIsChosenAndExactlyHalfWayNone) {
    const Release cases[] = {
        {5, 0.3f, 1},     // the worlds: items at 0, 0.25, 0.5, 0.75, 1
        {5, 0.125f, -1},  // half-way between worlds 0 and 1
        {5, 0.375f, -1},  // half-way between worlds 1 and 2
        {5, 0.9f, 4},     {5, 0.0f, 0},
    };
    for (const Release& c : cases) {
        SCOPED_TRACE(c.value);
        StripRig<game::hub::swipeMenu> rig(c.items, 0.75f);
        ASSERT_EQ(rig.runner.store().getInt("selectedworld"), 0);
        rig.runner.store().setInt("selectedworld", 9);  // what no frame would store
        const platform::Vec3 before = rig.scaleOf(0);
        rig.releaseAt(c.value);
        EXPECT_FLOAT_EQ(rig.selector().scroll_pos, c.value);
        EXPECT_EQ(rig.runner.store().getInt("selectedworld"), c.chosen < 0 ? 9 : c.chosen);
        if (c.chosen < 0) {
            EXPECT_EQ(rig.scaleOf(0).x, before.x) << "a frame that chooses nothing scales nothing";
            EXPECT_FLOAT_EQ(rig.bar().value(), c.value) << "nothing to snap to";
        }
    }
}

TEST(SwipeStrips, FourRunnersLieAtThirdsAndTheChosenOneGrowsATenthOfTheWayAFrame) {
    StripRig<game::hub::swipe_menu> rig(4, 50.0f);
    ASSERT_EQ(rig.selector().pos.size(), 4u);
    EXPECT_FLOAT_EQ(rig.selector().pos[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(rig.selector().pos[2], 2.0f / 3.0f);
    // The first frame: runner 0 from 50 towards 100, the others stay at 50.
    EXPECT_FLOAT_EQ(rig.scaleOf(0).x, 55.0f);
    EXPECT_FLOAT_EQ(rig.scaleOf(0).z, 0.0f);
    EXPECT_FLOAT_EQ(rig.scaleOf(1).x, 50.0f);

    rig.releaseAt(0.5f);  // half-way between runners 1 and 2
    EXPECT_EQ(rig.runner.store().getInt("selectedCharacter"), 0);
    rig.releaseAt(0.7f);
    EXPECT_EQ(rig.runner.store().getInt("selectedCharacter"), 2);
    // The bar eases a tenth of the remaining way to 2/3 each frame.
    const float before = rig.bar().value();
    rig.engine.runFrame();
    EXPECT_NEAR(rig.bar().value(), before + (2.0f / 3.0f - before) * 0.1f, 1e-6f);
}

TEST(SwipeStrips, ARunnerUnlockedWhileTheHubIsOpenLosesItsLockOnTheNextFrame) {
    StripRig<game::hub::swipe_menu> rig(4, 50.0f);
    platform::PrefsStore& store = rig.runner.store();
    store.setInt("asGuest", 1);
    auto lockShown = [&rig](int n) {
        const platform::GameObject* lock = rig.engine.find("items/item" + std::to_string(n) + "/lock" + std::to_string(n));
        return lock != nullptr && lock->activeInHierarchy();
    };
    ASSERT_TRUE(lockShown(2));
    store.setInt("character2", 1);
    rig.engine.runFrame();
    EXPECT_FALSE(lockShown(2));
    EXPECT_TRUE(lockShown(1));
    // Never shown again by the strip, even if the key went back.
    store.setInt("character2", 0);
    rig.engine.runFrame();
    EXPECT_FALSE(lockShown(2));
    // An account reads its own keys.
    store.setInt("asGuest", 0);
    store.setInt("character3", 1);
    rig.engine.runFrame();
    EXPECT_TRUE(lockShown(3)) << "the guest's key opened the account's runner";
    store.setInt("character3online", 1);
    rig.engine.runFrame();
    EXPECT_FALSE(lockShown(3));
}

}  // namespace swipe_strip_test
