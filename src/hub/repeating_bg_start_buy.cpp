// The hub's offers and purchases: the runner, world and extras' panels, what
// their buy buttons do with the live namespace's points, the close buttons,
// and the shop's item openers.

#include "hub/repeating_bg_start.h"

#include "hub/hub_refs.h"
#include "platform/core/log.h"
#include "platform/render/color.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "progress/runner_table.h"
#include "progress/world_table.h"

namespace game::hub {
namespace {

using namespace hub_refs;
using progress::Family;
using progress::Quantity;

// The price texts' colour while no offer is open.
constexpr platform::Color closedPriceGrey = platform::Color::fromBytes(190, 191, 190, 255);

}  // namespace

// Opens the runner panel. The cost is only displayed: buyCharacter1() charges the price in the
// runner table, so the number passed in should agree with it.
void repeatingBGStart::showBuyPanel(int cost) {
    // If htmlValue does not parse, the text keeps its present colour and the panel opens all the
    // same.
    if (const auto colour = platform::render::parseHtmlColor(htmlValue)) setColor(buyText, *colour);
    click();
    show(buypanel1, true);
    setNumber(buyText, cost);
}

// Opens the world panel. As with the runner panel, the cost is display only; buyWorld() takes the
// price from the world table.
void repeatingBGStart::showBuyPanel2(int cost) {
    if (const auto colour = platform::render::parseHtmlColor(htmlValue)) {
        setColor(buyText, *colour);
        setColor(buyText2, *colour);
    }
    click();
    show(buypanel2, true);
    setNumber(buyText2, cost);
}

void repeatingBGStart::showBuyPanel3(int cost) { offerRunner(1, cost); }
void repeatingBGStart::showBuyPanel4(int cost) { offerRunner(2, cost); }
void repeatingBGStart::showBuyPanel5(int cost) { offerRunner(3, cost); }

// All three strip offers can be called for one press; the comparison with the stored selection
// leaves just the matching one.
void repeatingBGStart::offerRunner(int runner, int cost) {
    platform::PrefsStore* store = storeFor("offer a runner");
    if (store == nullptr) return;
    if (store->getInt(progress::key::selectedCharacter) != runner) return;
    // Raised so that buyCharacter1() accepts the purchase even when no world has been tried first.
    runnerFlag(runner) = true;
    showBuyPanel(cost);
}

void repeatingBGStart::buyworld1() {
    click();
    // Starts at 1 because world 0 is not for sale. buyWorld() reads the points again on each call,
    // so a second flagged world is judged on what the first left.
    for (int world = 1; world < progress::worldCount; ++world)
        if (worldFlag(world)) buyWorld(world);
}

// Checks the points, then the distance, and only then changes the store. A refusal swaps the
// panel's sentence and leaves the flag raised, so the buy button can be pressed again.
void repeatingBGStart::buyWorld(int world) {
    platform::PrefsStore* store = storeFor("buy a world");
    if (store == nullptr) return;
    const progress::WorldEntry& entry = progress::worlds[static_cast<std::size_t>(world)];
    const int points = progress::readLive(*store, Quantity::points);
    const int best = progress::readLive(*store, Quantity::bestDistance);
    // Points equal to the price are enough and leave a total of 0.
    if (points < entry.price) {
        // Too few points says so even when the distance is short as well.
        show(buySentence2, false);
        show(sorrySentence2, true);
        return;
    }
    // A needed distance of 0 means that the world has no distance condition.
    if (entry.bestDistanceNeeded > 0 && best < entry.bestDistanceNeeded) {
        show(buySentence2, false);
        // The last world has its own sentence; the other worlds with a distance condition share
        // one.
        show(world == progress::worldCount - 1 ? sorrySentence600 : sorrySentence400, true);
        return;
    }
    // The price and the unlock are both stored before the upload starts, so the record sent holds
    // the two together.
    progress::writeLive(*store, Quantity::points, points - entry.price);
    progress::writeLive(*store, Family::worldUnlocked, world, 1);
    setPicture(worldButton(world), worldUnlockedPicture(world));
    show(buypanel2, false);
    // Lowering the flag keeps a further press from charging for the same world again.
    worldFlag(world) = false;
    uploadAfterUnlock();
}

void repeatingBGStart::buyCharacter1() {
    click();
    platform::PrefsStore* store = storeFor("buy a runner");
    if (store == nullptr) return;
    // startHandler() opens the runner panel without raising a runner flag, so a raised world flag
    // also counts as an open offer.
    const bool anyWorldFlag = goToTheForst || goToTheBeach || goToTheCave || goToThePharaoh || goToTheIce;
    // The selection does not change inside the loop, so at most one runner is bought per press.
    for (int runner = 1; runner < progress::runnerCount; ++runner) {
        if (store->getInt(progress::key::selectedCharacter) != runner) continue;
        if (!runnerFlag(runner) && !anyWorldFlag) continue;
        const int price = progress::runners[static_cast<std::size_t>(runner)].price;
        const int points = progress::readLive(*store, Quantity::points);
        // After a refusal the sorry sentence stays until cancelButton() restores the offer's
        // sentence.
        if (points < price) {
            show(buySentence1, false);
            show(sorrySentence1, true);
            continue;
        }
        progress::writeLive(*store, Quantity::points, points - price);
        progress::writeLive(*store, Family::characterUnlocked, runner, 1);
        show(buypanel1, false);
        runnerFlag(runner) = false;
        uploadAfterUnlock();
    }
}

void repeatingBGStart::openExtraMagnetPanel() { openExtraPanel(Quantity::extraMagnet, magnetClicked); }
void repeatingBGStart::openExtraSuperPanel() { openExtraPanel(Quantity::extraSuper, superClicked); }

// The clicked reference is the member flag that unlockMagnet() reads. It is raised only past the
// ownership check, so opening an owned extra never puts it up for sale.
void repeatingBGStart::openExtraPanel(Quantity extra, bool& clicked) {
    click();
    platform::PrefsStore* store = storeFor("offer an extra");
    if (store == nullptr) return;
    // An extra already owned has nothing to offer.
    if (progress::readLive(*store, extra) == 1) return;
    if (const auto colour = platform::render::parseHtmlColor(htmlValue)) setColor(buyTextExtra, *colour);
    show(extraPanel, true);
    clicked = true;
}

void repeatingBGStart::unlockMagnet() {
    click();
    platform::PrefsStore* store = storeFor("buy an extra");
    if (store == nullptr) return;
    // The flags are copied, while the buttons and pictures are references to the component's own
    // fields.
    struct Extra {
        bool clicked;
        Quantity key;
        const platform::Ref<platform::ui::Image>& button;
        const platform::render::SpriteRef& unlocked;
    };
    const Extra extras[] = {{magnetClicked, Quantity::extraMagnet, magnetButton, magnetUnlocked},
                            {superClicked, Quantity::extraSuper, superButton, superUnlocked}};
    for (const Extra& extra : extras) {
        if (!extra.clicked) continue;
        // Read anew for each extra: with 5000 points and both flagged, the magnet is bought, 2000
        // remain, and the other extra is refused.
        const int points = progress::readLive(*store, Quantity::points);
        if (points < extraPrice) {
            show(extrabuySentence, false);
            show(extrasorrySentence, true);
            continue;
        }
        progress::writeLive(*store, Quantity::points, points - extraPrice);
        progress::writeLive(*store, extra.key, 1);
        show(extraPanel, false);
        setPicture(extra.button, extra.unlocked);
        uploadAfterUnlock();
    }
    // A refusal closes the offer as well: the panel must be opened again.
    magnetClicked = false;
    superClicked = false;
}

// Closes all panels and puts them back in their offering state, whichever one was open.
void repeatingBGStart::cancelButton() {
    // Lowers the flags of the worlds that are for sale, so a later buyworld1() finds no offer.
    goToTheBeach = goToTheCave = goToThePharaoh = goToTheIce = false;
    show(shopPanel, false);
    // The panel openers do not touch these sentences; without this reset, a panel refused once
    // would open again with its sorry line.
    show(buySentence1, true);
    show(buySentence2, true);
    show(extrabuySentence, true);
    show(sorrySentence1, false);
    show(sorrySentence2, false);
    show(sorrySentence400, false);
    show(sorrySentence600, false);
    show(extrasorrySentence, false);
    click();
    // The price texts stay grey until an opener applies htmlValue again.
    setColor(buyText, closedPriceGrey);
    setColor(buyText2, closedPriceGrey);
    show(buypanel1, false);
    show(buypanel2, false);
    show(extraPanel, false);
    slowClicked = magnetClicked = superClicked = diamondsClicked = rhinoClicked = false;
}

// The flag records what the player looks at; cancelButton() clears it and describe() reports it.
// The Shop's buy operations do not read it.
void repeatingBGStart::openBuyDiamonds() { diamondsClicked = true; }
void repeatingBGStart::openBuyRhino() { rhinoClicked = true; }
void repeatingBGStart::openBuySlow() { slowClicked = true; }

}  // namespace game::hub
