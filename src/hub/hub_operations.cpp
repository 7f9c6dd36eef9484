/*
 * Binds the hub component's methods to the names that scene controls call them by. Most entries
 * are plain member pointers; the shop's operations are added under the same component name but
 * reach their Shop through the shop() accessor.
 */
#include "hub/hub_operations.h"

#include "hub/repeating_bg_start.h"
#include "platform/scene_file/operation_table.h"

namespace game::hub {

void registerHubOperations(platform::scene_file::OperationTable& table) {
    // These names are plain strings that the compiler does not tie to the methods: renaming a
    // method must leave its string alone, odd spelling included, or controls that use the old name
    // no longer find it.
    constexpr std::string_view hub = "repeatingBGStart";
    // The start control calls all five; the selected world's acts.
    table.add(hub, "goToForst", &repeatingBGStart::goToForst);
    table.add(hub, "goToBeach", &repeatingBGStart::goToBeach);
    table.add(hub, "goToCave", &repeatingBGStart::goToCave);
    table.add(hub, "goToPharaoh", &repeatingBGStart::goToPharaoh);
    table.add(hub, "goToIce", &repeatingBGStart::goToIce);
    // The panels, with the price they show.
    table.add(hub, "showBuyPanel", &repeatingBGStart::showBuyPanel);
    table.add(hub, "showBuyPanel2", &repeatingBGStart::showBuyPanel2);
    // This one and the next two act only while their own runner is selected; the two above open
    // their panel at once.
    table.add(hub, "showBuyPanel3", &repeatingBGStart::showBuyPanel3);
    table.add(hub, "showBuyPanel4", &repeatingBGStart::showBuyPanel4);
    table.add(hub, "showBuyPanel5", &repeatingBGStart::showBuyPanel5);
    // The purchases.
    table.add(hub, "buyworld1", &repeatingBGStart::buyworld1);
    // The digit selects nothing: the method buys whichever runner is selected, as buyworld1 buys
    // whichever worlds are flagged.
    table.add(hub, "buyCharacter1", &repeatingBGStart::buyCharacter1);
    table.add(hub, "openExtraMagnetPanel", &repeatingBGStart::openExtraMagnetPanel);
    table.add(hub, "openExtraSuperPanel", &repeatingBGStart::openExtraSuperPanel);
    table.add(hub, "unlockMagnet", &repeatingBGStart::unlockMagnet);
    table.add(hub, "cancelButton", &repeatingBGStart::cancelButton);
    // The shop, and the hub's openers of its items.
    registerShopOperations(table, hub, ShopScene::hub, &repeatingBGStart::shop);
    // These three only raise a flag on the hub component; they do not call the Shop.
    table.add(hub, "openBuyDiamonds", &repeatingBGStart::openBuyDiamonds);
    table.add(hub, "openBuyRhino", &repeatingBGStart::openBuyRhino);
    table.add(hub, "openBuySlow", &repeatingBGStart::openBuySlow);
    // Music, rating, the way back, the upload.
    table.add(hub, "stopMusic", &repeatingBGStart::stopMusic);
    table.add(hub, "OnClickRateUs", &repeatingBGStart::OnClickRateUs);
    table.add(hub, "backToSTart", &repeatingBGStart::backToSTart);
    table.add(hub, "writeTotheFile", &repeatingBGStart::writeTotheFile);
}

}  // namespace game::hub
