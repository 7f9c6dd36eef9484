#include "hub/shop.h"

#include "hub/hub_refs.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "online/account_calls.h"
#include "online/refresh.h"
#include "online/reply_kind.h"
#include "online/server_link.h"
#include "online/session.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "protocol/requests.h"

namespace game::hub {
namespace {

using progress::Namespace;
using progress::Quantity;

struct ItemFacts {
    const char* name;  // for the log
    Quantity quantity;
    int amount;
};

ItemFacts factsOf(ShopItem item) {
    switch (item) {
        case ShopItem::diamonds: return {"diamonds", Quantity::diamonds, protocol::shopDiamonds};
        case ShopItem::rhinoRides: return {"rhino rides", Quantity::rhinoRides, protocol::shopRhinoRides};
        case ShopItem::slowDowns: return {"slow-downs", Quantity::slowDowns, protocol::shopSlowDowns};
    }
    return {"diamonds", Quantity::diamonds, protocol::shopDiamonds};
}

int indexOf(ShopItem item) { return static_cast<int>(item); }

// Whether the item's count can take its amount. A stored value no play can
// reach (a negative count, one the amount would carry past the integer range)
// is a broken store: logged, and nothing is added to it.
bool countTakes(const platform::PrefsStore& store, std::string_view countKey, ShopItem item) {
    const ItemFacts facts = factsOf(item);
    const int count = store.getInt(countKey);
    if (count >= 0 && count <= std::numeric_limits<int>::max() - facts.amount) return true;
    platform::log::error("shop: the stored \"" + std::string(countKey) + "\" (" + std::to_string(count) +
                         ") is out of range; no " + facts.name + " are bought");
    return false;
}

// Whether the stored totals of `ns` can pay for `item` and take what it adds.
// Too few points is the ordinary refusal; a stored value no play can reach (a
// negative total, a count the amount would carry past the integer range) is a
// broken store: refused as well, and logged, so that it never turns into a
// purchase or a total below zero.
bool affordable(const platform::PrefsStore& store, Namespace ns, ShopItem item) {
    const std::string_view pointsKey = progress::keyOf(Quantity::points, ns);
    const std::string_view countKey = progress::keyOf(factsOf(item).quantity, ns);
    const int points = store.getInt(pointsKey);
    if (points < 0) {
        platform::log::error("shop: the stored \"" + std::string(pointsKey) + "\" (" + std::to_string(points) +
                             ") is below zero; nothing is bought");
        return false;
    }
    if (!countTakes(store, countKey, item)) return false;
    return points >= protocol::shopPrice;
}

// What a shop write came to on the device.
enum class WriteOutcome {
    refused,       // the server did not take it (no reply, an error status)
    bought,        // the purchase is on the device
    unaffordable,  // the server took it, but the device's points no longer pay (or a stored count is broken)
};

// The exchange itself: the price off the points, the amount onto the item's count.
void pay(platform::PrefsStore& store, Namespace ns, ShopItem item) {
    const ItemFacts facts = factsOf(item);
    const std::string_view pointsKey = progress::keyOf(Quantity::points, ns);
    const std::string_view countKey = progress::keyOf(facts.quantity, ns);
    store.setInt(pointsKey, store.getInt(pointsKey) - protocol::shopPrice);
    store.setInt(countKey, store.getInt(countKey) + facts.amount);
}

// The two account totals a shop write sends: the points after the price and
// the item's count after its amount.
struct SentTotals {
    int points = 0;
    int count = 0;
};

SentTotals totalsSent(const platform::PrefsStore& store, ShopItem item) {
    const ItemFacts facts = factsOf(item);
    return {store.getInt(progress::keyOf(Quantity::points, Namespace::account)) - protocol::shopPrice,
            store.getInt(progress::keyOf(facts.quantity, Namespace::account)) + facts.amount};
}

// Puts a purchase that the server took onto the device, once. A total that
// already holds what the write sent was brought by a record download that
// reached the server after the write (the shop's opening in the next scene
// brings the points and keeps the device's counters; a purchase's own download
// brings both): it stays as it is, so nothing is charged or added twice.
// Otherwise the price comes off the points as they are now, if they still pay.
WriteOutcome settle(platform::PrefsStore& store, ShopItem item, SentTotals sent) {
    const ItemFacts facts = factsOf(item);
    const std::string_view pointsKey = progress::keyOf(Quantity::points, Namespace::account);
    const std::string_view countKey = progress::keyOf(facts.quantity, Namespace::account);
    const bool charged = store.getInt(pointsKey) == sent.points;
    const bool added = store.getInt(countKey) == sent.count;
    if (charged && added) {
        platform::log::info(std::string("shop: the ") + facts.name + " bought are on the device already");
        return WriteOutcome::bought;
    }
    if (!charged && !affordable(store, Namespace::account, item)) return WriteOutcome::unaffordable;
    if (!added && !countTakes(store, countKey, item)) return WriteOutcome::unaffordable;
    if (!charged) store.setInt(pointsKey, store.getInt(pointsKey) - protocol::shopPrice);
    if (!added) store.setInt(countKey, store.getInt(countKey) + facts.amount);
    return WriteOutcome::bought;
}

// The write of `item` with the account keys as they are now. Its reply is
// settled where it arrives, in the HTTP client's delivery, and not in the task
// that waits for it: a player who leaves the scene before the reply still gets
// what the server took, and the next full write-back does not send the totals
// from before the purchase over it. A reply for an account that is no longer
// the signed-in one changes nothing on the device (the purchase stays on the
// server, and comes with that account's next download).
platform::Pending<WriteOutcome> sendPurchase(online::ServerLink& link, ShopItem item) {
    platform::PrefsStore& store = link.store();
    const std::string account = store.getString(progress::key::userNamePref);
    const SentTotals sent = totalsSent(store, item);
    const platform::Completer<WriteOutcome> completer;
    platform::PrefsStore* const keys = &store;
    link.http().send(
        online::shopWriteRequest(link, item),
        [keys, item, sent, account, completer](const platform::net::HttpResponse& reply) {
            if (!online::writeSucceeded(reply)) {
                completer.complete(WriteOutcome::refused);
            } else if (progress::isGuest(*keys) || keys->getString(progress::key::userNamePref) != account) {
                platform::log::warning("shop: a purchase of " + account +
                                       " came back after the player left that account; it stays on the server");
                completer.complete(WriteOutcome::refused);
            } else {
                completer.complete(settle(*keys, item, sent));
            }
        });
    return completer.pending();
}

}  // namespace

// --- Claims -------------------------------------------------------------------

Shop::Claim::Claim(Shop& shop, const ShopItem* item) : shop_(&shop), ticket_(shop.nextTicket_++) {
    if (item != nullptr) {
        item_ = indexOf(*item);
        shop.underWay_[item_] = true;
    }
    shop.line_.push_back(ticket_);
}

Shop::Claim::Claim(Claim&& other) noexcept
    : shop_(std::exchange(other.shop_, nullptr)), item_(other.item_), ticket_(other.ticket_) {}

Shop::Claim::~Claim() {
    if (shop_ == nullptr) return;
    if (item_ >= 0) shop_->underWay_[item_] = false;
    std::erase(shop_->line_, ticket_);
}

bool Shop::Claim::hasTurn() const {
    return shop_ != nullptr && !shop_->line_.empty() && shop_->line_.front() == ticket_;
}

bool Shop::alreadyUnderWay(ShopItem item) const {
    if (!purchaseUnderWay(item)) return false;
    platform::log::info(std::string("shop: a purchase of ") + factsOf(item).name +
                        " is under way; this press buys nothing more");
    return true;
}

Shop::Claim Shop::claim(ShopItem item) {
    if (alreadyUnderWay(item)) return {};
    return Claim(*this, &item);
}

platform::Task Shop::waitForTurn(const Claim& claim) {
    if (claim.hasTurn()) co_return;
    co_await platform::waitUntil([&claim] { return claim.hasTurn(); });
}

// --- The shop -----------------------------------------------------------------

Shop::Shop(platform::Component& owner, ShopScene scene, ShopObjects objects)
    : owner_(owner), scene_(scene), objects_(objects) {}

Shop::~Shop() {
    // The scene stops the owner's tasks before it frees the owner; a claim still
    // held means a task outlived that, and it must not outlive the shop it reads.
    if (!line_.empty()) owner_.stopAllTasks();
}

bool Shop::purchaseUnderWay(ShopItem item) const { return underWay_[indexOf(item)]; }

online::ServerLink* Shop::link() const { return owner_.engine().service<online::ServerLink>(); }

platform::PrefsStore& Shop::store() const {
    platform::PrefsStore* prefs = owner_.engine().service<platform::PrefsStore>();
    // Every engine of the game has one; an operation run without it is logged by its caller.
    if (prefs == nullptr) throw std::runtime_error("shop: this engine has no store");
    return *prefs;
}

void Shop::showButton(ShopItem item, bool shown) const {
    switch (item) {
        case ShopItem::diamonds: hub_refs::show(objects_.buyButton, shown); return;
        case ShopItem::rhinoRides: hub_refs::show(objects_.buyButtonRhino, shown); return;
        case ShopItem::slowDowns: hub_refs::show(objects_.buyButtonTime, shown); return;
    }
}

void Shop::showSuccess() const {
    hub_refs::show(objects_.errorText1, true);
    hub_refs::show(objects_.errorText2, false);
}

void Shop::showFailure() const {
    hub_refs::show(objects_.errorText2, true);
    hub_refs::show(objects_.errorText1, false);
}

void Shop::click() const {
    if (platform::audio::AudioSource* sound = objects_.clickSound.get()) sound->play();
}

void Shop::showShop() {
    click();
    // The messages go before the refresh starts: the main page's refresh shows
    // its failure at once when there is no network.
    hub_refs::show(objects_.errorText1, false);
    hub_refs::show(objects_.errorText2, false);
    hub_refs::show(objects_.shopPanel, true);
    if (!progress::isGuest(store())) owner_.startTask(RequestWebServicestart());
}

void Shop::buyDiamonds() { press(ShopItem::diamonds); }
void Shop::buyrhino() { press(ShopItem::rhinoRides); }
void Shop::buyTime() { press(ShopItem::slowDowns); }

void Shop::press(ShopItem item) {
    if (alreadyUnderWay(item)) return;
    showButton(item, false);
    if (progress::isGuest(store())) {
        decideAsGuest(item);
    } else {
        startDownload(item);
    }
    click();
}

void Shop::excuteBuy() { decide(ShopItem::diamonds, claim(ShopItem::diamonds)); }
void Shop::excuteBuyRhino() { decide(ShopItem::rhinoRides, claim(ShopItem::rhinoRides)); }
void Shop::excuteBuyTime() { decide(ShopItem::slowDowns, claim(ShopItem::slowDowns)); }

void Shop::decide(ShopItem item, Claim claim) {
    if (!claim) return;
    if (progress::isGuest(store())) {
        decideAsGuest(item);
        return;
    }
    if (affordable(store(), Namespace::account, item)) {
        // The button stays hidden until the write's reply.
        if (!owner_.startTask(write(item, std::move(claim)))) showButton(item, true);
        return;
    }
    showButton(item, true);
    showFailure();
}

void Shop::decideAsGuest(ShopItem item) {
    if (affordable(store(), Namespace::guest, item)) {
        pay(store(), Namespace::guest, item);
        showSuccess();
    } else {
        showFailure();
    }
    showButton(item, true);
}

void Shop::GetJsonDataDiamonds() { startDownload(ShopItem::diamonds); }
void Shop::GetJsonDataRhino() { startDownload(ShopItem::rhinoRides); }
void Shop::GetJsonDataTime() { startDownload(ShopItem::slowDowns); }
void Shop::GetJsonDatastart() { owner_.startTask(RequestWebServicestart()); }

void Shop::startDownload(ShopItem item) {
    Claim held = claim(item);
    if (!held) return;
    if (!owner_.startTask(downloadAndBuy(item, std::move(held)))) showButton(item, true);
}

void Shop::writeTotheFile() { startWrite(ShopItem::diamonds); }
void Shop::writeTotheFileDiamonds() { startWrite(ShopItem::diamonds); }
void Shop::writeTotheFileRhino() { startWrite(ShopItem::rhinoRides); }
void Shop::writeTotheFileTime() { startWrite(ShopItem::slowDowns); }

void Shop::startWrite(ShopItem item) {
    Claim held = claim(item);
    if (!held) return;
    if (!owner_.startTask(write(item, std::move(held)))) showButton(item, true);
}

platform::Task Shop::RequestWebServicestart() { return refresh(Claim(*this, nullptr)); }
platform::Task Shop::RequestWebServiceDiamonds() {
    return downloadAndBuy(ShopItem::diamonds, claim(ShopItem::diamonds));
}
platform::Task Shop::RequestWebServiceRhino() {
    return downloadAndBuy(ShopItem::rhinoRides, claim(ShopItem::rhinoRides));
}
platform::Task Shop::RequestWebServiceTime() { return downloadAndBuy(ShopItem::slowDowns, claim(ShopItem::slowDowns)); }
platform::Task Shop::sendTextToFileDiamonds() { return write(ShopItem::diamonds, claim(ShopItem::diamonds)); }
platform::Task Shop::sendTextToFile2() { return write(ShopItem::diamonds, claim(ShopItem::diamonds)); }
platform::Task Shop::sendTextToFile2Rhino() { return write(ShopItem::rhinoRides, claim(ShopItem::rhinoRides)); }
platform::Task Shop::sendTextToFile2Time() { return write(ShopItem::slowDowns, claim(ShopItem::slowDowns)); }

// The refresh when the shop opens: the record applied but for the two online
// counters, which keep what the device holds.
platform::Task Shop::refresh(Claim claim) {
    co_await waitForTurn(claim);
    online::ServerLink* server = link();
    if (server == nullptr) {
        platform::log::error("shop: no game server link; the account's record is not refreshed");
        co_return;
    }
    online::RefreshOutcome outcome = online::RefreshOutcome::notDone;
    // The hub sends its refresh even without network; only its log tells.
    co_await online::refreshRecord(*server, {online::RefreshScope::shopOpening, scene_ == ShopScene::mainPage},
                                   outcome);
    if (scene_ != ShopScene::mainPage) co_return;
    if (outcome == online::RefreshOutcome::offline) {
        showFailure();
        hub_refs::show(objects_.buyButton, true);
    } else if (outcome == online::RefreshOutcome::networkFailure || outcome == online::RefreshOutcome::httpFailure) {
        if (objects_.logginOutPanel != nullptr) hub_refs::show(*objects_.logginOutPanel, true);
    }
}

// An account's purchase: the record first, so the points are the server's.
platform::Task Shop::downloadAndBuy(ShopItem item, Claim claim) {
    if (!claim) co_return;
    co_await waitForTurn(claim);
    online::ServerLink* server = link();
    if (server == nullptr) {
        platform::log::error("shop: no game server link; an account's purchase cannot be made");
        showFailure();
        showButton(item, true);
        co_return;
    }
    online::RefreshOutcome outcome = online::RefreshOutcome::notDone;
    co_await online::refreshRecord(*server, {online::RefreshScope::allFields, true}, outcome);
    switch (outcome) {
        case online::RefreshOutcome::offline:
        case online::RefreshOutcome::networkFailure:
            showFailure();
            showButton(item, true);
            co_return;
        case online::RefreshOutcome::notDone:
        case online::RefreshOutcome::httpFailure:
        case online::RefreshOutcome::noData: showButton(item, true); co_return;
        case online::RefreshOutcome::applyFailed:
            // A record the game cannot read decides nothing; the button stays
            // hidden until the scene is entered again (the apply logged where it stopped).
            co_return;
        case online::RefreshOutcome::applied: break;
    }
    // The write inherits the place in the line: nothing of the shop reaches the
    // server between this download and the write that relies on it.
    decide(item, std::move(claim));
}

// The four totals to the server; the device applies the purchase only once the
// server took them, and then only if the points still pay for it.
platform::Task Shop::write(ShopItem item, Claim claim) {
    if (!claim) co_return;
    co_await waitForTurn(claim);
    online::ServerLink* server = link();
    if (server == nullptr) platform::log::error("shop: no game server link; nothing is written");
    if (server == nullptr || !online::passesReachabilityTest(*server)) {
        showFailure();
        showButton(item, true);
        co_return;
    }
    // A write started straight from a control has not been decided yet: it
    // never sends totals the account cannot pay for.
    if (!affordable(store(), Namespace::account, item)) {
        showFailure();
        showButton(item, true);
        co_return;
    }
    const WriteOutcome outcome = co_await sendPurchase(*server, item);
    showButton(item, true);
    if (outcome == WriteOutcome::bought) {
        showSuccess();
    } else {
        showFailure();
    }
}

std::vector<ShopOperation> shopOperations(ShopScene scene) {
    std::vector<ShopOperation> operations = {
        {"showShop", &Shop::showShop},
        {"buyDiamonds", &Shop::buyDiamonds},
        {"buyrhino", &Shop::buyrhino},
        {"buyTime", &Shop::buyTime},
        {"excuteBuy", &Shop::excuteBuy},
        {"excuteBuyRhino", &Shop::excuteBuyRhino},
        {"excuteBuyTime", &Shop::excuteBuyTime},
        {"GetJsonDataDiamonds", &Shop::GetJsonDataDiamonds},
        {"GetJsonDataRhino", &Shop::GetJsonDataRhino},
        {"GetJsonDataTime", &Shop::GetJsonDataTime},
        {"GetJsonDatastart", &Shop::GetJsonDatastart},
        {"writeTotheFileRhino", &Shop::writeTotheFileRhino},
        {"writeTotheFileTime", &Shop::writeTotheFileTime},
    };
    if (scene == ShopScene::hub) {
        operations.push_back({"writeTotheFileDiamonds", &Shop::writeTotheFileDiamonds});
    } else {
        operations.push_back({"writeTotheFile", &Shop::writeTotheFile});
    }
    return operations;
}

void reportNoShop(std::string_view component, std::string_view operation) {
    platform::log::error(std::string(component) + "." + std::string(operation) +
                         ": this component was given no shop; nothing is sold");
}

}  // namespace game::hub
