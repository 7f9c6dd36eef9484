// Templates: each copy is built afresh, its references point into the copy, and
// its created callbacks see it filled and placed.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

using core_test::Journal;
using core_test::Recorder;
using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Prefab;
using platform::Ref;
using platform::Scene;
using platform::Vec3;

namespace {

// The component on a tile pattern's root, holding a reference into its own tile.
class TileHolder : public Component {
public:
    // The values are stored at the moment of the callback, because reading the transform later
    // could not tell whether the copy was placed before awake ran.
    void awake() override {
        positionInAwake = transform().position();
        // The test for emptiness comes first, since reading through an empty Ref throws EmptyRef
        // and would end awake before the marker is recorded.
        markerInAwake = endMarker ? endMarker->name() : "empty";
    }
    Ref<GameObject> endMarker;
    Vec3 positionInAwake{};
    std::string markerInAwake;
};

Prefab tilePattern() {
    return Prefab("tile1", [](Scene& scene) -> GameObject& {
        GameObject& root = scene.createObject("tile1");
        GameObject& marker = scene.createObject("tileEnd", root);
        marker.setTag("tileEnd");
        marker.transform().setLocalPosition({12.0f, 0.0f, 0.0f});
        // The reference is assigned only after addComponent has returned. awake can therefore
        // record "tileEnd" only if the created callbacks wait until the builder is done; run from
        // inside addComponent, it would record "empty".
        root.addComponent<TileHolder>().endMarker = marker;
        return root;
    });
}

class PrefabTest : public core_test::MainSceneTest {};

TEST_F(PrefabTest, EachCopyIsItsOwnTreeWithReferencesIntoItself) {
    const Prefab pattern = tilePattern();
    Ref<GameObject> first = scene->instantiate(pattern, {20.0f, 5.281113f, 0.0f});
    Ref<GameObject> second = scene->instantiate(pattern, {40.0f, 5.281113f, 0.0f});
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    auto* a = first->getComponent<TileHolder>();
    auto* b = second->getComponent<TileHolder>();
    EXPECT_NE(a->endMarker.get(), b->endMarker.get());
    EXPECT_EQ(a->endMarker->parent(), first.get());
    EXPECT_EQ(b->endMarker->parent(), second.get());
    // The marker sits 12 to the right of its root, so the copy placed at x = 40 has its marker at
    // 40 + 12 = 52 in world space.
    EXPECT_NEAR(b->endMarker->transform().position().x, 52.0f, 1e-4f);

    // The refs are read only after a whole frame has run, so the test does not rely on destroy
    // taking effect at once.
    scene->destroy(*first);
    engine.runFrame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(b->endMarker) << "destroying one copy leaves the other whole";
}

TEST_F(PrefabTest, AwakeSeesTheCopyFilledAndPlaced) {
    Ref<GameObject> copy = scene->instantiate(tilePattern(), {7.0f, 3.0f, 0.0f}, 0.0f);
    auto* holder = copy->getComponent<TileHolder>();
    EXPECT_EQ(holder->markerInAwake, "tileEnd");
    EXPECT_NEAR(holder->positionInAwake.x, 7.0f, 1e-5f);
    EXPECT_NEAR(holder->positionInAwake.y, 3.0f, 1e-5f);
}

TEST_F(PrefabTest, InstantiatedDuringAFrameItUpdatesFromTheNext) {
    // The builder captures the fixture to reach its journal, so the prefab may be instantiated
    // only while the fixture lives.
    const Prefab nuts("Nuts", [this](Scene& s) -> GameObject& {
        GameObject& group = s.createObject("Nuts");
        group.addComponent<Recorder>(journal, "nuts");
        return group;
    });
    class Spawner : public Component {
    public:
        explicit Spawner(Prefab p) : nuts(std::move(p)) {}
        void update() override {
            // The flag limits the spawner to one copy. Without it the second frame would build
            // another and mix that copy's created callbacks into the journal read at the end.
            if (!spawned) instantiate(nuts, transform().position());
            spawned = true;
        }
        Prefab nuts;
        bool spawned = false;
    };
    scene->createObject("Spawner").addComponent<Spawner>(nuts);
    engine.runFrame();
    // The copy is made in the middle of the update pass, yet it gets awake, onEnable and start
    // within that same frame. The exact comparison also proves that no "nuts.update" was recorded
    // yet.
    EXPECT_EQ(journal, (Journal{"nuts.awake", "nuts.onEnable", "nuts.start"}));
    engine.runFrame();
    EXPECT_EQ(journal.back(), "nuts.update");
}

TEST_F(PrefabTest, UnderAParentTheBuilderPositionIsLocal) {
    GameObject& content = scene->createObject("Content");
    content.transform().setPosition({100.0f, 0.0f, 0.0f});
    const Prefab row("row", [](Scene& s) -> GameObject& {
        GameObject& r = s.createObject("row");
        r.transform().setLocalPosition({0.0f, -30.0f, 0.0f});
        return r;
    });
    // This overload takes a parent instead of a position, so the local position set by the builder
    // is kept: (0, -30) under a parent at (100, 0) ends at (100, -30) in the world.
    Ref<GameObject> made = scene->instantiate(row, content);
    EXPECT_EQ(made->parent(), &content);
    EXPECT_NEAR(made->transform().position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(made->transform().position().y, -30.0f, 1e-4f);
}

TEST_F(PrefabTest, CopiesOfPrefabsShareTheBuilderAndCanBeSwapped) {
    std::vector<Prefab> patterns{tilePattern(), Prefab("intro", [](Scene& s) -> GameObject& { return s.createObject("intro"); })};
    Prefab slot0 = patterns[0];
    EXPECT_TRUE(slot0 == patterns[0]);
    slot0 = patterns[1];
    // The object's name comes from the builder, so "intro" shows that assigning a prefab replaces
    // its builder too.
    EXPECT_EQ(scene->instantiate(slot0)->name(), "intro");
}

TEST_F(PrefabTest, AnEmptyPrefabGivesAnEmptyRef) {
    const test_support::ExpectLoggedError expect("the template is empty");
    // The capture must exist before the failing call to hold its message. Stderr is silenced
    // around that call alone, and the capture still receives the text.
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    Ref<GameObject> none = scene->instantiate(Prefab{}, {0.0f, 0.0f, 0.0f});
    platform::log::setStderrEnabled(true);
    EXPECT_FALSE(none);
    EXPECT_TRUE(capture.contains("template is empty"));
}

}  // namespace
