#pragma once
// One stored value: every key holds either an integer or a string.

#include <string>
#include <variant>

namespace platform::store {

using PrefsValue = std::variant<int, std::string>;

}  // namespace platform::store
