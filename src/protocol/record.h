#pragma once
// The account record on the wire: the JSON object that "userlogdb.php" answers
// with, read by the game and written by the server.
//
// The server never sends the password ("ps") back. A sign-in's record carries the
// session "token" that the game keeps for the account's later requests.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace protocol {

// What a reply body holds for the JSON reader: nothing (no data), or an object
// or array. A body that does not parse as JSON holds nothing.
enum class JsonKind { none, object, array };
JsonKind jsonKind(std::string_view body);

// A record as received: each key with the text of its value (a JSON string's
// content, or a number written as JSON writes it).
class ReceivedRecord {
public:
    // How many keys (for an array: elements) the reply held.
    std::size_t count() const { return count_; }
    bool has(std::string_view key) const;
    // The value's text; nullopt when the key is absent.
    std::optional<std::string> text(std::string_view key) const;
    // The value as a decimal integer; nullopt when absent or not one. The game
    // stops applying a record at the first key where this is nullopt.
    std::optional<std::int32_t> integer(std::string_view key) const;

private:
    friend std::optional<ReceivedRecord> readRecord(std::string_view body);
    std::map<std::string, std::string, std::less<>> values_;
    std::size_t count_ = 0;
};

// nullopt when the body holds no JSON object or array (no data). An array reads
// as a record without keys, so applying it stops at the first key.
std::optional<ReceivedRecord> readRecord(std::string_view body);

// The server's side: the record with "name", every integer field in the order of
// recordIntegerKeys() (as JSON numbers), and "token" when one is given.
struct RecordToSend {
    std::string name;
    std::vector<std::pair<std::string_view, std::int32_t>> integers;
    std::optional<std::string> token;
};
std::string writeRecord(const RecordToSend& record);

// The reply of a creation: {"token":"..."}.
std::string writeCreationReply(std::string_view token);
// The token of a creation reply; nullopt when there is none.
std::optional<std::string> readCreationReply(std::string_view body);

// The reply of a name check for a taken name (any JSON object means taken).
std::string writeNameTakenReply(std::string_view name);

}  // namespace protocol
