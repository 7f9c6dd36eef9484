#pragma once
// Form field and record key names, the account keys of the record's fields and
// the field orders of every request the game sends.
//
// The server reads fields by name, so it accepts any order; the orders here are
// the ones the game sends, kept exactly because the game has always sent them so.
// The session "token" always comes after the fields of an order.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace protocol::field {
inline constexpr std::string_view name = "name";
inline constexpr std::string_view password = "ps";
inline constexpr std::string_view token = "token";
inline constexpr std::string_view country = "country";
inline constexpr std::string_view suggestionText = "suggestionTxt";
inline constexpr std::string_view transfered = "transfered";
// Creation only: the starting slow-downs and rhino rides.
inline constexpr std::string_view creationSlow = "slow";
inline constexpr std::string_view creationRhino = "rhino";
}  // namespace protocol::field

namespace protocol {

// The record's integer keys in the order the server writes them.
std::span<const std::string_view> recordIntegerKeys();

// The device's account key for a record field ("score" -> "Score1"); nullopt for
// "name", "ps", "transfered" and anything that is no record field.
std::optional<std::string_view> accountKeyOf(std::string_view recordKey);

// The full write-back ("usersupdatedb2.php"): "name", then the integer fields.
enum class WriteBackOrder {
    signInAndUnlock,  // the sign-in apply and the hub's unlock
    endOfRun,         // the run's upload at the results, restart and way back
};
std::span<const std::string_view> writeBackOrder(WriteBackOrder order);
// "transfered" always travels as 1 in a full write-back.
inline constexpr std::int32_t writeBackTransfered = 1;

// The shop's write ("updateresultdb2.php"): "name" and four totals.
enum class ShopItem { diamonds, rhinoRides, slowDowns };
std::span<const std::string_view> shopWriteOrder(ShopItem item);
// The four record fields the shop write may carry.
std::span<const std::string_view> shopWriteKeys();

// Account creation ("userseditingdb.php"), every field in order.
std::span<const std::string_view> creationOrder();
// The fixed starting value of a creation field ("jewel" -> 20); nullopt for the
// text fields "name", "country" and "ps".
std::optional<std::int32_t> creationStartingValue(std::string_view creationField);
// The record field that a creation field fills ("slow" -> "slowDownCounter");
// nullopt for the text fields.
std::optional<std::string_view> recordKeyOfCreationField(std::string_view creationField);

}  // namespace protocol
