/*
 * Pins down which fields each request form carries, in which order and with which values, and how
 * record fields map onto account keys. FakeAccountKeys fills its map through accountKeyOf and
 * hands it out as an AccountKeyReader, from which the write-back and shop forms take their
 * numbers. Because the fake store is built with the same mapping the forms use, it cannot notice a
 * wrong key name; the mapping test therefore spells out key names literally. Forms are compared as
 * ordered lists, so a moved field fails just as a missing one does.
 */
#include "protocol/fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "protocol/endpoints.h"
#include "protocol/requests.h"

namespace {

// Keeps the form's order and any duplicates, so comparing the result with an expected list checks
// sequence and count as well as presence.
std::vector<std::string> names(const std::vector<protocol::FormField>& form) {
    std::vector<std::string> out;
    for (const auto& f : form) out.push_back(f.name);
    return out;
}

// Copies the views into owned strings, so the result can be compared directly with a vector of
// strings.
std::vector<std::string> strings(std::span<const std::string_view> list) { return {list.begin(), list.end()}; }

// A store of account keys where every key holds a different value, so a
// field that reads the wrong key shows.
struct FakeAccountKeys {
    // The transparent comparator lets reader() look up a string_view without building a string
    // first.
    std::map<std::string, std::int32_t, std::less<>> values;
    // Numbers run upwards from 100, one for each record key that has an account key; a key without
    // one is skipped and uses up no number. Starting above 0 keeps stored values apart from the 0
    // that reader() gives for an unknown key.
    FakeAccountKeys() {
        std::int32_t next = 100;
        for (const std::string_view key : protocol::recordIntegerKeys()) {
            if (auto account = protocol::accountKeyOf(key)) values[std::string(*account)] = next++;
        }
    }
    // The returned function holds a pointer to this object, so the store must outlive it. It looks
    // keys up when called, which means a value changed after reader() but before the form is built
    // still counts.
    protocol::AccountKeyReader reader() const {
        return [this](std::string_view key) {
            const auto it = values.find(key);
            return it == values.end() ? 0 : it->second;
        };
    }
};

TEST(ProtocolEndpoints, AddressIsBaseSlashPath) {
    EXPECT_EQ(protocol::endpointAddress("http://127.0.0.1:8765", protocol::endpoint::record),
              "http://127.0.0.1:8765/userlogdb.php");
    EXPECT_EQ(protocol::endpointAddress("http://h/", protocol::endpoint::news), "http://h/newsdb.php");
    EXPECT_EQ(protocol::endpoint::news.method, protocol::Method::get);
    EXPECT_EQ(protocol::endpoint::leaderboard.method, protocol::Method::get);
    EXPECT_EQ(protocol::endpoint::shopWrite.path, "updateresultdb2.php");
}

// Key names follow no single pattern: "challenge7" merely gains a suffix, while "adventure3"
// becomes "world3online" and "distance" becomes "bestdistanceCounter1". A field without an account
// key gives an empty optional, not an empty string.
TEST(ProtocolFields, RecordFieldsMapOntoTheirAccountKeys) {
    EXPECT_EQ(protocol::accountKeyOf("score"), "Score1");
    EXPECT_EQ(protocol::accountKeyOf("distance"), "bestdistanceCounter1");
    EXPECT_EQ(protocol::accountKeyOf("jewel"), "jewelScore1");
    EXPECT_EQ(protocol::accountKeyOf("challenge7"), "challenge7online");
    EXPECT_EQ(protocol::accountKeyOf("adventure3"), "world3online");
    EXPECT_EQ(protocol::accountKeyOf("character1"), "character1online");
    EXPECT_EQ(protocol::accountKeyOf("powerup1"), "extraMagnetonline");
    EXPECT_EQ(protocol::accountKeyOf("powerup2"), "extraSuperonline");
    EXPECT_EQ(protocol::accountKeyOf("slowDownCounter"), "slowDownCounteronline");
    EXPECT_EQ(protocol::accountKeyOf("rhinoCounter"), "rhinoCounteronline");
    EXPECT_FALSE(protocol::accountKeyOf("name"));
    EXPECT_FALSE(protocol::accountKeyOf("ps"));
    EXPECT_FALSE(protocol::accountKeyOf("transfered"));
    EXPECT_EQ(protocol::recordIntegerKeys().size(), 22u);
}

// Both orders hold the same 23 fields and share the first five and the last two. They differ in
// the middle, where sign-in puts the challenges after the power-ups and the end of a run puts them
// before the adventures.
TEST(ProtocolFields, WriteBackOrdersAreTheGamesOwn) {
    const std::vector<std::string> signIn = {
        "name",       "distance",   "score",      "jewel",      "transfered", "adventure1", "adventure2",
        "adventure3", "adventure4", "character1", "character2", "character3", "powerup1",   "powerup2",
        "challenge1", "challenge2", "challenge3", "challenge4", "challenge5", "challenge6", "challenge7",
        "slowDownCounter", "rhinoCounter"};
    const std::vector<std::string> endOfRun = {
        "name",       "distance",   "score",      "jewel",      "transfered", "challenge1", "challenge2",
        "challenge3", "challenge4", "challenge5", "challenge6", "challenge7", "adventure1", "adventure2",
        "adventure3", "adventure4", "character1", "character2", "character3", "powerup1",   "powerup2",
        "slowDownCounter", "rhinoCounter"};
    EXPECT_EQ(strings(protocol::writeBackOrder(protocol::WriteBackOrder::signInAndUnlock)), signIn);
    EXPECT_EQ(strings(protocol::writeBackOrder(protocol::WriteBackOrder::endOfRun)), endOfRun);
}

TEST(ProtocolRequests, WriteBackReadsEveryKeyAndAppendsTheToken) {
    const FakeAccountKeys keys;
    const auto form =
        protocol::writeBackForm(protocol::WriteBackOrder::endOfRun, "runner1", keys.reader(), "tok");
    // The 23 fields of the order plus the token. Stopping here on a wrong size also keeps front()
    // and back() from being called on an empty form.
    ASSERT_EQ(form.size(), 24u);
    EXPECT_EQ(form.front(), (protocol::FormField{"name", "runner1"}));
    EXPECT_EQ(form.back(), (protocol::FormField{"token", "tok"}));
    for (const auto& f : form) {
        if (f.name == "name" || f.name == "token") continue;
        // This field has no account key, so its value cannot come from the reader; the write-back
        // sends a fixed "1", whereas the creation form sends "0".
        if (f.name == "transfered") {
            EXPECT_EQ(f.value, "1");
            continue;
        }
        const auto key = protocol::accountKeyOf(f.name);
        // Must be fatal, since the next line dereferences the optional.
        ASSERT_TRUE(key) << f.name;
        EXPECT_EQ(f.value, std::to_string(keys.values.at(std::string(*key)))) << f.name;
    }
}

// The order is checked on the list first, because the map built afterwards sorts by name and would
// hide both a wrong order and a duplicate.
TEST(ProtocolRequests, CreationCarriesTheStartingValues) {
    const auto form = protocol::creationForm("runner1", "Germany", "secret12");
    const std::vector<std::string> expectedNames = {
        "name",       "distance",   "country",    "ps",         "jewel",      "slow",
        "rhino",      "score",      "transfered", "challenge1", "challenge2", "challenge3",
        "challenge4", "challenge5", "challenge6", "challenge7"};
    EXPECT_EQ(names(form), expectedNames);
    std::map<std::string, std::string> values;
    for (const auto& f : form) values[f.name] = f.value;
    EXPECT_EQ(values["name"], "runner1");
    EXPECT_EQ(values["country"], "Germany");
    EXPECT_EQ(values["ps"], "secret12");
    EXPECT_EQ(values["distance"], "0");
    EXPECT_EQ(values["jewel"], "20");
    EXPECT_EQ(values["slow"], "3");
    EXPECT_EQ(values["rhino"], "3");
    EXPECT_EQ(values["score"], "0");
    EXPECT_EQ(values["transfered"], "0");
    EXPECT_EQ(values["challenge4"], "11111");
    // Creation uses shorter names for two counters than the record does, so they need translating
    // before they can be matched to record keys. The password has no record key at all.
    EXPECT_EQ(protocol::recordKeyOfCreationField("slow"), "slowDownCounter");
    EXPECT_EQ(protocol::recordKeyOfCreationField("rhino"), "rhinoCounter");
    EXPECT_FALSE(protocol::recordKeyOfCreationField("ps"));
}

// Each purchase takes 1000 from the score, 5000 to 4000. Diamonds add 50 jewels, 7 to 57; rhino
// rides add 3, 2 to 5; slow-downs add 3, 4 to 7. Building a form leaves the store as it was, so
// the three cases start from the same balances. The jewel total comes right after the score for
// diamonds but just before the token for the other two items.
TEST(ProtocolRequests, ShopWritesCarryTheNewTotalsInTheirItemsOrder) {
    FakeAccountKeys keys;
    keys.values["Score1"] = 5000;
    keys.values["jewelScore1"] = 7;
    keys.values["rhinoCounteronline"] = 2;
    keys.values["slowDownCounteronline"] = 4;
    using Item = protocol::ShopItem;
    using F = protocol::FormField;
    EXPECT_EQ(protocol::shopWriteForm(Item::diamonds, "n", keys.reader(), "t"),
              (std::vector<F>{{"name", "n"}, {"score", "4000"}, {"jewel", "57"}, {"rhinoCounter", "2"},
                              {"slowDownCounter", "4"}, {"token", "t"}}));
    EXPECT_EQ(protocol::shopWriteForm(Item::rhinoRides, "n", keys.reader(), "t"),
              (std::vector<F>{{"name", "n"}, {"score", "4000"}, {"rhinoCounter", "5"}, {"slowDownCounter", "4"},
                              {"jewel", "7"}, {"token", "t"}}));
    EXPECT_EQ(protocol::shopWriteForm(Item::slowDowns, "n", keys.reader(), "t"),
              (std::vector<F>{{"name", "n"}, {"score", "4000"}, {"rhinoCounter", "2"}, {"slowDownCounter", "7"},
                              {"jewel", "7"}, {"token", "t"}}));
}

// Both sums leave the 32-bit range: -2147483648 - 1000 is -2147484648, and 2147483640 + 50 is
// 2147483690, above the maximum of 2147483647. The arithmetic therefore has to be done in a wider
// type before it becomes text. Indexes 1 and 2 are score and jewel in the diamonds order.
TEST(ProtocolRequests, SumsAtTheEdgeTravelUnwrapped) {
    FakeAccountKeys keys;
    keys.values["jewelScore1"] = 2147483640;
    keys.values["Score1"] = std::numeric_limits<std::int32_t>::min();
    const auto form = protocol::shopWriteForm(protocol::ShopItem::diamonds, "n", keys.reader(), "t");
    EXPECT_EQ(form[1].value, "-2147484648");
    EXPECT_EQ(form[2].value, "2147483690");
}

// With no name the field itself is missing, not sent with an empty value, so the receiver can tell
// the two apart.
TEST(ProtocolRequests, SuggestionLeavesOutAnAbsentName) {
    using F = protocol::FormField;
    EXPECT_EQ(protocol::suggestionForm(std::nullopt, "more worlds"), (std::vector<F>{{"suggestionTxt", "more worlds"}}));
    EXPECT_EQ(protocol::suggestionForm(std::string("guest"), "x"),
              (std::vector<F>{{"name", "guest"}, {"suggestionTxt", "x"}}));
    EXPECT_EQ(protocol::signInForm("a", "b"), (std::vector<F>{{"name", "a"}, {"ps", "b"}}));
    EXPECT_EQ(protocol::recordDownloadForm("a", "t"), (std::vector<F>{{"name", "a"}, {"token", "t"}}));
}

}  // namespace
