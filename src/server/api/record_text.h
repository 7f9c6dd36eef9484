#pragma once
// An account as the record reply carries it.

#include <optional>
#include <string>

#include "server/storage/storage.h"

namespace server::api {

// The record JSON of "userlogdb.php": the name and every integer field, plus the
// session token after a sign-in. Never the password or its hash.
std::string recordText(const storage::Account& account, const std::optional<std::string>& token);

}  // namespace server::api
