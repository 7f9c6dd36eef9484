/*
 * Two components here feed items to a run by its clock, move_sc::timer, and both place them
 * through placeCourseItem. DemoCourse goes round a fixed table of groups, places a group whole and
 * then sets the time of the next from that group's length. LabCourse parses its stored text once
 * in start() into entries sorted by clock, and its update() walks an index forward through them.
 * GroundScroll places nothing: it shifts its own object by the run's band speed.
 */
#include "scenes/run_scene_course.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/store/prefs_store.h"
#include "run/move_sc.h"
#include "scenes/run_scene_art.h"
#include "scenes/run_scene_settings.h"

namespace scenes::run_scene {
namespace {

// One item of a group: its kind, its distance behind the group's first item
// and the height of its centre above the ground's drawn surface.
struct Placing {
    CourseItem item;
    float behind;
    float height;
};

// Heights: 0.4 m is on the ground, 2.2 m the top of a single jump, 4.2 m
// only a double jump reaches; a bear (1.4 m tall) stands at 0.7 m.
constexpr Placing nutRow[] = {{CourseItem::nut, 0.0f, 0.4f},
                              {CourseItem::nut, 0.9f, 0.4f},
                              {CourseItem::nut, 1.8f, 0.4f},
                              {CourseItem::nut, 2.7f, 0.4f},
                              {CourseItem::nut, 3.6f, 0.4f}};
constexpr Placing nutArc[] = {{CourseItem::nut, 0.0f, 1.0f},
                              {CourseItem::nut, 0.9f, 1.8f},
                              {CourseItem::nut, 1.8f, 2.2f},
                              {CourseItem::nut, 2.7f, 1.8f},
                              {CourseItem::nut, 3.6f, 1.0f}};
constexpr Placing lowJewel[] = {{CourseItem::jewel, 0.0f, 2.0f}};
constexpr Placing highJewel[] = {{CourseItem::nut, 0.0f, 2.2f},
                                 {CourseItem::jewel, 0.9f, 4.2f},
                                 {CourseItem::nut, 1.8f, 2.2f}};
constexpr Placing oneBear[] = {{CourseItem::bear, 0.0f, 0.7f}};
// The first nut is 4 m behind the magnet, about 0.57 s at 7 m/s. Three of the nuts hang at 2.8 to
// 3.4 m, above the top of a single jump.
constexpr Placing magnetThenNuts[] = {{CourseItem::magnet, 0.0f, 0.5f},  {CourseItem::nut, 4.0f, 3.0f},
                                      {CourseItem::nut, 5.0f, 0.4f},     {CourseItem::nut, 6.0f, 3.4f},
                                      {CourseItem::nut, 7.0f, 1.2f},     {CourseItem::nut, 8.0f, 2.8f},
                                      {CourseItem::nut, 9.0f, 0.4f}};
constexpr Placing superThenBears[] = {{CourseItem::superPower, 0.0f, 0.55f},
                                      {CourseItem::bear, 5.0f, 0.7f},
                                      {CourseItem::bear, 9.0f, 0.7f}};

// Sent from first to last, then from the first again. A group may stand here more than once, as
// nutRow and oneBear do.
constexpr std::span<const Placing> groups[] = {nutRow,     lowJewel, oneBear, nutArc,  magnetThenNuts,
                                               oneBear,    highJewel, nutRow, superThenBears, oneBear};
// The run's opening speed: groups are spaced for it, so they come closer
// together as the run speeds up.
constexpr float openingSpeed = 7.0f;

// A group that runs long leaves more room before the next.
float lengthOf(std::span<const Placing> group) {
    // The largest distance counts, not the last entry's, so a table need not be in order: nutRow
    // gives 3.6, a lone bear 0.
    float last = 0.0f;
    for (const Placing& p : group) last = std::max(last, p.behind);
    return last;
}

const game::move_sc* runOf(const platform::Component& component) {
    const platform::GameObject* player = component.find("player");
    return player != nullptr ? player->getComponent<game::move_sc>() : nullptr;
}

bool parseNumber(std::string_view text, float& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "2s" is refused. from_chars also reads "inf" and
    // "nan": an infinite clock would never come due, and a NaN would break the ordering the sort
    // in parse() relies on.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool parseEntry(std::string_view word, LabCourse::Entry& entry) {
    const std::size_t at = word.find('@');
    if (at == std::string_view::npos || !parseNumber(word.substr(at + 1), entry.clock) || entry.clock < 0.0f)
        return false;
    std::string_view what = word.substr(0, at);
    const std::size_t colon = what.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view order = what.substr(colon + 1);
        int value = 0;
        const auto [end, error] = std::from_chars(order.data(), order.data() + order.size(), value);
        // Both "bear:@4" and "bear:3x@4" end here: the order has to be a whole integer with
        // nothing after it.
        if (order.empty() || error != std::errc() || end != order.data() + order.size()) return false;
        entry.sortingOrder = value;
        what = what.substr(0, colon);
    }
    if (what == "hole") {
        entry.kind = LabCourse::Entry::Kind::hole;
        return colon == std::string_view::npos;
    }
    entry.kind = LabCourse::Entry::Kind::item;
    if (!courseItemFromName(what, entry.item)) return false;
    // Only a hazard has a sorting order that matters to the run.
    return colon == std::string_view::npos || entry.item == CourseItem::bear;
}

}  // namespace

void DemoCourse::update() {
    const game::move_sc* run = runOf(*this);
    // With no player, or while it is dead, the course waits and nextGroupAt_ stays as it is.
    if (run == nullptr || run->alreadyDead2 || game::move_sc::timer < nextGroupAt_) return;
    const std::span<const Placing> group = groups[nextGroup_];
    const RunArt art(engine());
    for (const Placing& p : group)
        placeCourseItem(scene(), art, p.item, {spawnX + p.behind, surfaceY + p.height}, true);
    nextGroup_ = (nextGroup_ + 1) % std::size(groups);
    // Counted from the time the group was due, not from the current clock, so a late frame does
    // not push back the later groups. After the first nutRow, due at 1.0, the next comes at 1.0 +
    // 2.2 + 3.6 / 7, about 3.71 s.
    nextGroupAt_ += groupEvery + lengthOf(group) / openingSpeed;
}

std::vector<LabCourse::Entry> LabCourse::parse(std::string_view text) {
    std::vector<Entry> entries;
    std::size_t begin = 0;
    while (begin < text.size()) {
        // For the last word find() returns npos, which min() cuts to the text's length; begin then
        // lands one past the end and the loop stops. Blanks in a row give empty words, skipped
        // below without a log line.
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        const std::string_view word = text.substr(begin, end - begin);
        begin = end + 1;
        if (word.empty()) continue;
        Entry entry;
        if (parseEntry(word, entry)) {
            entries.push_back(entry);
        } else {
            platform::log::error("run lab: the course entry \"" + std::string(word) +
                                 "\" is not KIND@CLOCK or bear:ORDER@CLOCK; left out");
        }
    }
    // update() stops at the first entry not yet due, so an unsorted late entry would hold up
    // earlier ones behind it. The stable sort keeps entries of equal clock in the order they were
    // written.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.clock < b.clock; });
    return entries;
}

void LabCourse::start() {
    const platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    // Without a store the text is empty, there are no entries and update() places nothing.
    entries_ = parse(store != nullptr ? store->getString(courseKey) : std::string());
}

void LabCourse::update() {
    const RunArt art(engine());
    // A loop, not a single test, so that entries sharing a clock, or passed over by one long
    // frame, all come in the same frame.
    while (next_ < entries_.size() && entries_[next_].clock <= game::move_sc::timer) {
        // The index moves on before either `continue` below, so an entry is used up even when
        // there is no player to put it on.
        const Entry& entry = entries_[next_++];
        if (entry.kind == Entry::Kind::hole) {
            if (platform::GameObject* floor = find("floor")) floor->setActive(false);
            continue;
        }
        const platform::GameObject* player = find("player");
        if (player == nullptr) continue;
        // Placed without a mover, so the item stays where the player was at this moment.
        placeCourseItem(scene(), art, entry.item, player->transform().position().xy(), false, entry.sortingOrder);
    }
}

void GroundScroll::update() {
    const game::move_sc* run = run_.player();
    // A repeat of zero would make fmod return NaN and lose the floor's position. A missing player
    // does not stop the scrolling, only a dead one does.
    if ((run != nullptr && run->alreadyDead2) || patternRepeat_ <= 0.0f) return;
    // The remainder is kept, so a wrap causes no jump: with a repeat of 2, 1.9 travelled plus a
    // step of 0.14 becomes 0.04, not 0.
    travelled_ = std::fmod(travelled_ + run_.bandSpeed() * time().deltaTime(), patternRepeat_);
    const platform::Vec3 place = transform().localPosition();
    // x is set outright from the distance travelled, so whatever local x the object was given
    // before is replaced; y and z stay.
    transform().setLocalPosition({-travelled_, place.y, place.z});
}

}  // namespace scenes::run_scene
