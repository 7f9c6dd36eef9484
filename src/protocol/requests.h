#pragma once
// The forms the game sends, built field by field in the game's orders. Values of
// account keys are read through a callback when the form is built, as the game
// reads them from its store at that moment.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/fields.h"
#include "protocol/form.h"

namespace protocol {

// Reads an account key ("Score1", "world2online", ...) from the device's store.
using AccountKeyReader = std::function<std::int32_t(std::string_view accountKey)>;

// The shop's price and what each item adds.
inline constexpr std::int32_t shopPrice = 1000;
inline constexpr std::int32_t shopDiamonds = 50;
inline constexpr std::int32_t shopRhinoRides = 3;
inline constexpr std::int32_t shopSlowDowns = 3;

std::vector<FormField> signInForm(std::string_view name, std::string_view password);
// The record download of a signed-in account ("userlogdb.php" without "ps").
std::vector<FormField> recordDownloadForm(std::string_view name, std::string_view token);
// The name check and the rank request carry the name alone.
std::vector<FormField> nameOnlyForm(std::string_view name);
std::vector<FormField> creationForm(std::string_view name, std::string_view country, std::string_view password);
std::vector<FormField> writeBackForm(WriteBackOrder order, std::string_view name, const AccountKeyReader& read,
                                     std::string_view token);
// The shop write of one item, its values computed from the account keys now.
std::vector<FormField> shopWriteForm(ShopItem item, std::string_view name, const AccountKeyReader& read,
                                     std::string_view token);
std::vector<FormField> suggestionForm(const std::optional<std::string>& name, std::string_view text);

}  // namespace protocol
