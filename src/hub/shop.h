#pragma once
// The shop: 1000 points buy 50 diamonds, 3 rhino rides or 3 slow-downs. It is
// the same shop in the hub (on `repeatingBGStart`) and on the main page (on
// `mainPageScript`); the owning component holds a Shop, fills the fields it
// drives, and forwards the shop's operations under its own name.
//
//   class repeatingBGStart : public platform::Component {
//   public:
//       platform::Ref<platform::GameObject> shopPanel, buyButton, buyButtonRhino, buyButtonTime,
//           errorText1, errorText2;
//       platform::Ref<platform::audio::AudioSource> clickSound;
//       hub::Shop& shop() { return shop_; }
//   private:
//       // After the fields: the shop reads them through references.
//       hub::Shop shop_{*this, hub::ShopScene::hub,
//                       {shopPanel, buyButton, buyButtonRhino, buyButtonTime, errorText1, errorText2, clickSound}};
//   };
//   hub::registerShopOperations(table, "repeatingBGStart", hub::ShopScene::hub, &repeatingBGStart::shop);
//
// A guest's purchase is an exchange in the guest keys. An account's purchase
// downloads the record and applies it (so the points are the server's), writes
// the four new totals to "updateresultdb2.php", and only once the server took
// them applies the purchase on the device. A purchase under way is marked by
// its hidden buy button; a second press of the same item meanwhile does
// nothing. The shop's exchanges with the server go one at a time, in the order
// they were asked for: a purchase of another item (or the refresh of an
// opening) waits for the one in flight, so each download sees the totals the
// previous write left on the server, and no reply applies a change twice.
//
// The tasks run on the owner, so they end with its scene; whatever the server
// already received stays there and comes back with the next download. A write
// the server took is put on the device when its reply arrives, whether or not
// its task is still there to show the message: leaving the scene before the
// reply neither loses the purchase nor, when a download brought the server's
// new totals first, applies it twice.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/scene_file/operation_table.h"
#include "protocol/fields.h"

namespace platform {
class PrefsStore;
}
namespace game::online {
class ServerLink;
}

namespace game::hub {

// Which scene the shop serves; they differ in the refresh when the shop opens
// (the hub sends it even offline, the main page shows the failure instead and
// shows `logginOutPanel` when it fails) and in the names of two operations.
enum class ShopScene { hub, mainPage };

using protocol::ShopItem;

// The owner's fields that the shop drives, by reference: the scene's builder
// fills them on the owner after the owner (and its shop) were made.
struct ShopObjects {
    const platform::Ref<platform::GameObject>& shopPanel;
    const platform::Ref<platform::GameObject>& buyButton;  // diamonds
    const platform::Ref<platform::GameObject>& buyButtonRhino;
    const platform::Ref<platform::GameObject>& buyButtonTime;  // slow-downs
    const platform::Ref<platform::GameObject>& errorText1;     // the success message
    const platform::Ref<platform::GameObject>& errorText2;     // the failure message
    const platform::Ref<platform::audio::AudioSource>& clickSound;
    // The main page's panel for a refresh that failed; none in the hub.
    const platform::Ref<platform::GameObject>* logginOutPanel = nullptr;
};

class Shop {
public:
    Shop(platform::Component& owner, ShopScene scene, ShopObjects objects);
    // Stops the owner's tasks if one of the shop's is still there: they read the shop.
    ~Shop();
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    ShopScene scene() const { return scene_; }

    // The shop button: the click, both messages hidden, the panel shown, and
    // for an account the refresh that keeps the two online counters.
    void showShop();
    // The buy buttons: the button hides; a guest's purchase is decided at once,
    // an account's after the download. Then the click.
    void buyDiamonds();
    void buyrhino();
    void buyTime();
    // Deciding a purchase against the live namespace's points: a guest's in the
    // guest keys, an account's by starting its write.
    void excuteBuy();
    void excuteBuyRhino();
    void excuteBuyTime();
    // The download-and-buy of an item without hiding its button; the refresh.
    void GetJsonDataDiamonds();
    void GetJsonDataRhino();
    void GetJsonDataTime();
    void GetJsonDatastart();
    // The write of an item straight away (the main page calls the diamonds'
    // "writeTotheFile", the hub "writeTotheFileDiamonds").
    void writeTotheFile();
    void writeTotheFileDiamonds();
    void writeTotheFileRhino();
    void writeTotheFileTime();

    // The tasks (started on the owner by the operations above).
    platform::Task RequestWebServicestart();
    platform::Task RequestWebServiceDiamonds();
    platform::Task RequestWebServiceRhino();
    platform::Task RequestWebServiceTime();
    platform::Task sendTextToFileDiamonds();  // the hub's name
    platform::Task sendTextToFile2();         // the main page's name for the same write
    platform::Task sendTextToFile2Rhino();
    platform::Task sendTextToFile2Time();

    // A purchase of `item` is under way (from its press to its last reply).
    bool purchaseUnderWay(ShopItem item) const;
    // Something of the shop is talking to the server or waiting for its turn to.
    bool exchangesUnderWay() const { return !line_.empty(); }

private:
    // A purchase of one item (or a refresh, with no item) that holds the item
    // and its place in the line of exchanges; both are let go when it ends,
    // however its task ends.
    class Claim {
    public:
        Claim() = default;
        Claim(Shop& shop, const ShopItem* item);
        Claim(Claim&& other) noexcept;
        Claim& operator=(Claim&&) = delete;
        Claim(const Claim&) = delete;
        ~Claim();
        explicit operator bool() const { return shop_ != nullptr; }
        bool hasTurn() const;

    private:
        Shop* shop_ = nullptr;
        int item_ = -1;
        std::uint64_t ticket_ = 0;
    };

    // True (logged) when a purchase of the item is under way: a press now buys nothing.
    bool alreadyUnderWay(ShopItem item) const;
    // Null (logged) when the item's purchase is already under way.
    Claim claim(ShopItem item);
    platform::Task waitForTurn(const Claim& claim);

    void press(ShopItem item);
    void decide(ShopItem item, Claim claim);
    void decideAsGuest(ShopItem item);
    void startDownload(ShopItem item);
    void startWrite(ShopItem item);
    platform::Task downloadAndBuy(ShopItem item, Claim claim);
    platform::Task write(ShopItem item, Claim claim);
    platform::Task refresh(Claim claim);

    // What the player sees.
    void showButton(ShopItem item, bool shown) const;
    void showSuccess() const;
    void showFailure() const;
    void click() const;

    online::ServerLink* link() const;
    platform::PrefsStore& store() const;

    platform::Component& owner_;
    ShopScene scene_;
    ShopObjects objects_;
    bool underWay_[3] = {false, false, false};
    std::uint64_t nextTicket_ = 1;
    std::deque<std::uint64_t> line_;  // the exchanges waiting, the one at the front talks to the server
};

// The shop's operations as controls call them, with the scene's names.
struct ShopOperation {
    std::string_view name;
    void (Shop::*run)();
};
std::vector<ShopOperation> shopOperations(ShopScene scene);

// Registers the shop's operations under the owner's name ("repeatingBGStart",
// "mainPageScript"), each forwarding to the owner's shop, so that a button's
// "repeatingBGStart.buyDiamonds" and the console's `call` reach it.
template <class Owner>
void registerShopOperations(platform::scene_file::OperationTable& table, std::string_view component, ShopScene scene,
                            Shop& (Owner::*shop)()) {
    for (const ShopOperation& operation : shopOperations(scene)) {
        table.addCall<Owner>(component, std::string(operation.name),
                             [shop, run = operation.run](Owner& owner) { ((owner.*shop)().*run)(); });
    }
}

// The same for an owner that is handed its shop after it was made (the main
// page's, whose module cannot make one): an operation on an owner without a
// shop yet does nothing, logged.
void reportNoShop(std::string_view component, std::string_view operation);
template <class Owner>
void registerShopOperations(platform::scene_file::OperationTable& table, std::string_view component, ShopScene scene,
                            Shop* (Owner::*shop)()) {
    for (const ShopOperation& operation : shopOperations(scene)) {
        auto call = [shop, run = operation.run, owner = std::string(component), name = operation.name](Owner& on) {
            if (Shop* s = (on.*shop)()) {
                (s->*run)();
            } else {
                reportNoShop(owner, name);
            }
        };
        table.addCall<Owner>(component, std::string(operation.name), std::move(call));
    }
}

}  // namespace game::hub
