/*
 * Carries out one parsed operator command on an open storage and turns the outcome into an exit
 * status: 0 for done, 1 when the account is missing or the database check finds a problem, 2 when
 * the version or the command itself is unusable. Results go to `out` and failures to `err`, so
 * redirected output holds only results. Exports and suggestions pass through one JSON writer,
 * which prints each as a single line.
 */
#include "server/admin/admin_commands.h"

#include <nlohmann/json.hpp>

#include "protocol/fields.h"
#include "protocol/news.h"
#include "protocol/utf8.h"

namespace server::admin {
namespace {

using Json = nlohmann::ordered_json;

// An indent of -1 keeps the object on one line and non-ASCII text is written as it is. Invalid
// UTF-8 becomes the replacement character; the default handler would throw and cut a listing
// short.
std::string dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// One account as the operator exports it (for a player who asks for their data):
// everything kept about it except the password hash and the sessions.
Json exportAccount(const storage::Account& account) {
    Json json;
    json["name"] = account.name;
    json["country"] = account.country;
    json["createdAt"] = account.createdAt;
    Json record = Json::object();
    // A key that storage knows no field for is left out of the export without an error.
    for (const std::string_view key : protocol::recordIntegerKeys()) {
        if (const auto field = storage::fieldByName(key)) record[std::string(key)] = account.record[*field];
    }
    json["record"] = record;
    return json;
}

}  // namespace

int runAdminCommand(const CommandLine& line, storage::Storage& storage, std::ostream& out, std::ostream& err) {
    switch (line.command) {
        case Command::newsSet:
            // Checked before the write, so a refused version leaves the stored news as it was.
            if (!protocol::isAnnounceableVersion(line.argument)) {
                err << "a version is 1 to 64 printable characters without spaces\n";
                return 2;
            }
            storage.setNewsVersion(line.argument);
            out << "news: " << protocol::writeNewsLine(line.argument) << "\n";
            return 0;
        case Command::newsClear:
            storage.setNewsVersion(std::nullopt);
            out << "news cleared\n";
            return 0;
        case Command::newsShow: {
            const std::string text = protocol::writeNewsLine(storage.newsVersion());
            out << (text.empty() ? "(no news)" : text) << "\n";
            return 0;
        }
        case Command::suggestionsList:
            // Line breaks inside a suggestion are escaped by JSON, so one output line is always
            // one suggestion.
            for (const storage::Suggestion& s : storage.suggestions()) {
                Json json;
                json["time"] = s.time;
                // A suggestion without a name keeps the "name" key with null, so every line has
                // the same keys.
                json["name"] = s.name ? Json(*s.name) : Json(nullptr);
                json["text"] = s.text;
                out << dump(json) << "\n";
            }
            return 0;
        case Command::accountDelete:
            if (!storage.deleteAccount(line.argument)) {
                err << "no account of that name\n";
                return 1;
            }
            out << "account deleted\n";
            return 0;
        case Command::accountExport: {
            const std::optional<storage::Account> account = storage.findAccount(line.argument);
            if (!account) {
                err << "no account of that name\n";
                return 1;
            }
            out << dump(exportAccount(*account)) << "\n";
            return 0;
        }
        case Command::check: {
            // An empty string means that no problem was found.
            const std::string problems = storage.checkIntegrity();
            if (!problems.empty()) {
                err << "database check failed: " << problems << "\n";
                return 1;
            }
            out << "database sound (" << storage.backend() << ", " << storage.accountCount() << " accounts)\n";
            return 0;
        }
        // Listed by name and not under a default, so that a compiler checking switches over enums
        // can report a command added later without a case.
        case Command::serve:
        case Command::help:
            break;
    }
    err << "not an admin command\n";
    return 2;
}

}  // namespace server::admin
