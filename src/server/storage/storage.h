#pragma once
// Where runner-server keeps what outlives a request: the accounts with their
// records, password hashes and sessions, the failed sign-in counters, the news
// version and the players' suggestions.
//
// One interface, two backends: SQLite (one file; the default) and PostgreSQL
// (several server processes behind a load balancer share one database, so no
// server process holds state of its own). Storage::open() chooses the backend by
// the address and brings the schema up to date (versioned migrations) before it
// returns.
//
// What the HTTP layer and the storage agree on:
// - Threads: every method may be called from many threads at once; each backend
//   keeps a pool of connections.
// - Errors: a failure of the database itself (file unreadable, disk full,
//   connection lost, corrupt schema) throws storage::Error; the HTTP layer answers
//   500 and logs the message (which never holds a password, hash or token).
//   Expected outcomes (a taken name, an unknown account) are return values.
// - Every statement is prepared; names and texts are bound, never spliced into SQL.
//   A text that is not UTF-8 or holds a NUL character is refused alike by both
//   backends (a lookup finds nothing, a write throws Error), so that no backend
//   can cut it short and match another name.
// - Names are stored and compared exactly as the game sends them (byte for byte,
//   case-sensitive). Uniqueness of names is a database constraint; its violation
//   is the one true "taken" answer (CreateResult::taken).
// - The HTTP layer validates before calling: names, countries and texts are valid
//   UTF-8 within its size limits, and record values are 32-bit integers (the game
//   keeps them in 32-bit keys); out-of-range values never reach the storage.
// - Passwords never reach the storage: it keeps libsodium's crypto_pwhash_str
//   text (argon2id). Session tokens never reach it either: it keeps the hash of the
//   token (the HTTP layer hashes it, e.g. BLAKE2b as hex) with an expiry.
// - Failed sign-in counters live here, not in process memory, so every server
//   process behind a load balancer counts the same attempts. The HTTP layer picks
//   the keys (for example "name:" + name and "addr:" + client address).
// - Time is unix seconds passed in by the caller, so tests use their own clock.
// - A write returns only once it is durable: an acknowledged write survives a
//   killed server process (SQLite: WAL with synchronous=NORMAL; PostgreSQL: commit
//   with synchronous_commit on).
// - Leaderboard order: best distance descending, then points descending, then the
//   earlier account (smaller id) first. rank() = 1 + the accounts ahead in that
//   order, answered from counts the storage keeps (rank_tree.h) in a time that
//   grows neither with the number of accounts nor with the size of a tie.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server::storage {

// A failure of the database itself.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database cannot take writes until the operator acts (the SQLite file was
// deleted or replaced under the server): the HTTP layer answers 503.
class Unavailable : public Error {
public:
    using Error::Error;
};

// The integer fields of an account record. Their column names are the record's
// keys on the wire ("transfered" spelt as the game spells it).
enum class Field : std::uint8_t {
    score,
    distance,
    jewel,
    challenge1,
    challenge2,
    challenge3,
    challenge4,
    challenge5,
    challenge6,
    challenge7,
    adventure1,
    adventure2,
    adventure3,
    adventure4,
    character1,
    character2,
    character3,
    powerup1,
    powerup2,
    slowDownCounter,
    rhinoCounter,
    transfered,
};
inline constexpr std::size_t fieldCount = 22;

// The column (and wire key) of a field: "score", "challenge3", "transfered", ...
std::string_view fieldName(Field field);
// The field of a column name; nullopt for a name that is no record field.
std::optional<Field> fieldByName(std::string_view name);
// Every field in declaration order.
const std::array<Field, fieldCount>& allFields();

// The integer part of an account record. Fields never written read 0.
struct Record {
    std::array<std::int32_t, fieldCount> values{};

    std::int32_t operator[](Field field) const { return values[static_cast<std::size_t>(field)]; }
    std::int32_t& operator[](Field field) { return values[static_cast<std::size_t>(field)]; }
    bool operator==(const Record&) const = default;
};

struct FieldValue {
    Field field = Field::score;
    std::int32_t value = 0;
};

struct Account {
    std::int64_t id = 0;  // creation order: a smaller id is the earlier account
    std::string name;
    std::string country;
    Record record;
    std::int64_t createdAt = 0;  // unix seconds
};

struct NewAccount {
    std::string name;
    std::string country;
    std::string passwordHash;  // crypto_pwhash_str text
    Record record;             // the starting values of the creation form
    std::int64_t createdAt = 0;
};

struct CreateResult {
    enum class Status { created, taken };
    Status status = Status::taken;
    std::int64_t id = 0;  // of the new account when created
};

// What sign-in needs: which account, and the hash to verify the password against.
struct Credentials {
    std::int64_t accountId = 0;
    std::string passwordHash;
};

struct LeaderboardRow {
    std::string name;
    std::string country;
    std::int32_t distance = 0;
    std::int32_t score = 0;
};

struct Suggestion {
    std::optional<std::string> name;  // none: a former account's device sends no name
    std::string text;
    std::int64_t time = 0;  // unix seconds
};

// One count that an attempt must stay within: at most `limit` attempts of `key`
// in a window of `windowSeconds` (the windows of noteFailedSignIn).
struct AttemptLimit {
    std::string key;
    int limit = 0;
    std::int64_t windowSeconds = 0;
};

struct Options {
    // Connections kept open at once (SQLite: readers beside its one writer).
    // 0: one per hardware thread for SQLite, two per hardware thread for PostgreSQL.
    std::size_t connections = 0;
    // Receives a line for every migration applied at start-up (optional).
    std::function<void(std::string_view)> log;
    // Receives what the operator must act on: a database file gone or replaced,
    // a failed health check (optional).
    std::function<void(std::string_view)> logError;
    // SQLite: the WAL size, in pages, at which it is started over from its
    // beginning while writes go on. 0: 65536 (256 MB at 4 KB pages).
    std::size_t sqliteWalRestartPages = 0;
    // SQLite: make a new, empty database even where the marker beside the path
    // shows that one was made before (the operator's --create). Without it a
    // missing file is made only where no database has been: a first start.
    bool create = false;
    // PostgreSQL: how far behind the last committed write a rank may be when
    // it is answered from the order this process keeps in memory
    // (pg_rank_mirror.h); a player's rank after its own write through this
    // process is exact regardless. 0: every rank asks the database, exact.
    std::chrono::milliseconds rankLag{0};
};

class Storage {
public:
    virtual ~Storage() = default;

    // "sqlite:PATH" or "postgresql://..." /
    // "postgres://..." (a libpq address). Runs the pending migrations; refuses a
    // database whose schema is newer than this program knows. Throws Error.
    static std::unique_ptr<Storage> open(std::string_view address, const Options& options = {});

    // "sqlite" or "postgresql".
    virtual std::string_view backend() const = 0;
    // True when a read waits for another process (a database server), false
    // when it is done in this process (SQLite: a tenth of a millisecond).
    virtual bool readsLeaveTheProcess() const = 0;
    // For /healthz: the database takes a (cheap) write, and (SQLite) the file in
    // use is still the file at its path. False otherwise, with the reason logged.
    virtual bool healthy() = 0;
    // Checks the database (SQLite's integrity check where there is one) and that
    // the rank tree agrees with the accounts. Empty when sound, else what is wrong.
    // Reads every account: for tests and the operator, not for requests.
    virtual std::string checkIntegrity() = 0;

    // --- Accounts -------------------------------------------------------------
    virtual CreateResult createAccount(const NewAccount& account) = 0;
    // Creates many accounts in one transaction (seeding, imports); names already
    // taken are skipped. Returns how many were created.
    virtual std::size_t importAccounts(std::span<const NewAccount> accounts) = 0;
    virtual std::optional<Account> findAccount(std::string_view name) = 0;
    virtual std::optional<Credentials> credentials(std::string_view name) = 0;
    // Replaces the named fields of the named account in one transaction (the full
    // write-back names them all, the shop write four). False: no such account.
    virtual bool updateFields(std::string_view name, std::span<const FieldValue> values) = 0;
    // Deletes the account with its sessions. False: no such account.
    virtual bool deleteAccount(std::string_view name) = 0;
    virtual std::size_t accountCount() = 0;

    // --- Sessions -------------------------------------------------------------
    // Stores a session; the account's expired sessions are dropped on the way.
    virtual void createSession(std::int64_t accountId, std::string_view tokenHash, std::int64_t expiresAt,
                               std::int64_t now) = 0;
    // True when the token hash names an unexpired session of the named account.
    virtual bool sessionValid(std::string_view name, std::string_view tokenHash, std::int64_t now) = 0;

    // --- Failed sign-ins ------------------------------------------------------
    // Counts in fixed windows: the first failure of a key opens a window of
    // `windowSeconds`; failures inside it add up; once it has passed, the next
    // failure opens a fresh window.
    // Adds one failure and returns the count of the current window.
    virtual int noteFailedSignIn(std::string_view key, std::int64_t now, std::int64_t windowSeconds) = 0;
    // The count of the key's current window (0 when none is open at `now`).
    virtual int failedSignIns(std::string_view key, std::int64_t now) = 0;
    virtual void clearFailedSignIns(std::string_view key) = 0;
    // Takes one attempt in every count of `limits`, or in none of them: false when
    // any count has reached its limit in its current window. Atomic across threads
    // and, on PostgreSQL, across server processes, so however many requests arrive
    // at once, no more than the limit get through in a window. The counts are the
    // ones noteFailedSignIn and failedSignIns use.
    virtual bool takeAttempts(std::span<const AttemptLimit> limits, std::int64_t now) = 0;
    // Gives one attempt back to the key's current window (one that turned out to
    // be no failure after all). Never below zero.
    virtual void returnAttempt(std::string_view key, std::int64_t now) = 0;

    // --- Leaderboard ----------------------------------------------------------
    // The first `limit` accounts in leaderboard order.
    virtual std::vector<LeaderboardRow> leaderboard(std::size_t limit) = 0;
    // 1 + the accounts ahead of the named one; nullopt for an unknown name.
    virtual std::optional<std::int64_t> rank(std::string_view name) = 0;
    // The rank when this process holds it without asking the database (on
    // PostgreSQL, the order kept in memory: Options::rankLag); nullopt when
    // only rank() can tell. Never waits for the database.
    virtual std::optional<std::int64_t> rankInMemory(std::string_view name) {
        (void)name;
        return std::nullopt;
    }

    // --- News -----------------------------------------------------------------
    // The newest app version the operator announced; nullopt when cleared.
    virtual std::optional<std::string> newsVersion() = 0;
    virtual void setNewsVersion(std::optional<std::string_view> version) = 0;

    // --- Suggestions ----------------------------------------------------------
    // Stores it unless the stored suggestions (texts and names, in bytes) would
    // then pass `maxTotalBytes`: false, and nothing stored. The total is kept as a
    // running count, so the check costs no scan.
    virtual bool addSuggestion(const Suggestion& suggestion, std::size_t maxTotalBytes = SIZE_MAX) = 0;
    // Every suggestion, oldest first.
    virtual std::vector<Suggestion> suggestions() = 0;
};

}  // namespace server::storage
