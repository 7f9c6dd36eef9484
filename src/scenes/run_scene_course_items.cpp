/*
 * Turns a kind of item into a game object. lookOf is the one table of tag, picture and trigger
 * size, and its tag serves three ends: the object's tag, its name, and the word courseItemFromName
 * accepts in a lab course. placeCourseItem builds the object from that look, and on request adds a
 * CourseMover, which carries it left with the run and destroys it past the left edge.
 */
#include "scenes/run_scene_course_items.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "run/move_sc.h"
#include "scenes/run_scene_art.h"
#include "scenes/run_scene_settings.h"
#include "world/collectibles/jewel.h"
#include "world/collectibles/nuts.h"
#include "world/hazards/hazard_members.h"

namespace scenes::run_scene {
namespace {

struct ItemLook {
    const char* tag;
    const char* sprite;
    // Radius of the trigger circle. The bear's 0 is not read, since it gets a box of bearReach
    // instead.
    float radius;
};

ItemLook lookOf(CourseItem item) {
    switch (item) {
        case CourseItem::nut: return {"nut", "pickups/nut_0.svg", 0.32f};
        case CourseItem::jewel: return {"jewel", "pickups/jewel.svg", 0.32f};
        case CourseItem::magnet: return {"magnet", "pickups/magnet.svg", 0.4f};
        case CourseItem::superPower: return {"superPower", "pickups/super_power.svg", 0.45f};
        case CourseItem::bear: return {"bear", "forest/bear.svg", 0.0f};
    }
    // Reached only by a value outside the enum, which then looks like a nut.
    return {"nut", "pickups/nut_0.svg", 0.32f};
}

// The bear's trigger, a little inside its picture so that a jump that clears
// the ears clears the bear.
constexpr platform::Vec2 bearReach{1.2f, 0.9f};

}  // namespace

void CourseMover::update() {
    const game::move_sc* run = run_.player();
    // Only a dead player stops the item; with no player found it keeps moving at the link's band
    // speed.
    if (run != nullptr && run->alreadyDead2) return;
    // In world space, so the item's own rotation cannot turn its path.
    transform().translate({-run_.bandSpeed() * time().deltaTime(), 0.0f, 0.0f}, platform::Space::world);
    if (transform().position().x < leftEdge) destroy(gameObject());
}

bool courseItemFromName(std::string_view name, CourseItem& item) {
    // A new kind must be added to this list as well as to lookOf, or its name stays unknown to the
    // lab course. When no name matches, `item` is left untouched.
    for (CourseItem candidate :
         {CourseItem::nut, CourseItem::jewel, CourseItem::magnet, CourseItem::superPower, CourseItem::bear}) {
        if (name == lookOf(candidate).tag) {
            item = candidate;
            return true;
        }
    }
    return false;
}

platform::GameObject& placeCourseItem(platform::Scene& scene, const RunArt& art, CourseItem item, platform::Vec2 at,
                                      bool moving, int sortingOrder) {
    const ItemLook look = lookOf(item);
    platform::GameObject& object = scene.createObject(look.tag);
    object.setTag(look.tag);
    object.transform().setPosition(platform::Vec3(at));
    auto& sprite = object.addComponent<platform::render::SpriteRenderer>(art.sprite(look.sprite));
    if (item == CourseItem::bear) {
        // Lethal only at sorting order 3: the run decides by it.
        sprite.setSortingOrder(sortingOrder);
        auto& reach = object.addComponent<platform::physics::BoxCollider2D>();
        reach.setSize(bearReach);
        reach.setTrigger(true);
        object.addComponent<game::bearMovement>();
    } else {
        // Pick-ups are drawn at the fixed pickUpOrder; the sortingOrder argument counts for a bear
        // only.
        sprite.setSortingOrder(pickUpOrder);
        auto& area = object.addComponent<platform::physics::CircleCollider2D>();
        area.setRadius(look.radius);
        area.setTrigger(true);
        // A magnet or super power takes neither branch below: it has just its tag, picture and
        // trigger, and no component of its own kind.
        if (item == CourseItem::nut) {
            // A nut caught by the magnet flies by its body's velocity.
            object.addComponent<platform::physics::Rigidbody2D>().setBodyType(platform::physics::BodyType::Kinematic);
            object.addComponent<platform::render::Animator>("Animation/nut");
            object.addComponent<game::nuts>();
        } else if (item == CourseItem::jewel) {
            object.addComponent<game::jewel>();
        }
    }
    // Added for the demo course; a lab item goes without and stays where it was put.
    if (moving) object.addComponent<CourseMover>();
    return object;
}

}  // namespace scenes::run_scene
