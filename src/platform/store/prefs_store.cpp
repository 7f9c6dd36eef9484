/*
 * Keeps the store's keys in a table in memory and writes only what changed to the file. Gets and
 * sets touch just the table; flush() hands the pending changes to the file and drops them only
 * after the write succeeded, so a failed flush is repeated in full by the next one. The two
 * factory functions at the end yield three kinds of store: in memory by choice, in memory because
 * no file could be used, and backed by a file.
 */
#include "platform/store/prefs_store.h"

#include "platform/core/log.h"
#include "platform/store/prefs_file.h"
#include "platform/store/prefs_table.h"

#include <utility>

namespace platform {
namespace {

class TablePrefsStore final : public PrefsStore {
public:
    TablePrefsStore() = default;
    TablePrefsStore(std::filesystem::path path, store::PrefsTable table, std::unique_ptr<store::PrefsFile> file)
        : path_(std::move(path)), table_(std::move(table)), file_(std::move(file)), wantsDisk_(true) {}

    ~TablePrefsStore() override {
        // Without an open file there is nowhere to write, so no further failure is reported on the
        // way out.
        if (table_.pending().empty() || !file_) return;
        // Quitting without the final flush must not lose the last frame.
        flush();
    }

    int getInt(std::string_view key) const override {
        const store::PrefsValue* value = table_.find(key);
        const int* number = value == nullptr ? nullptr : std::get_if<int>(value);
        return number == nullptr ? 0 : *number;
    }

    void setInt(std::string_view key, int value) override { table_.set(key, value); }

    std::string getString(std::string_view key) const override {
        const store::PrefsValue* value = table_.find(key);
        const std::string* text = value == nullptr ? nullptr : std::get_if<std::string>(value);
        return text == nullptr ? std::string() : *text;
    }

    void setString(std::string_view key, std::string_view value) override { table_.set(key, std::string(value)); }

    void deleteAll() override { table_.clear(); }

    bool flush() override {
        if (table_.pending().empty()) return true;
        if (!wantsDisk_) {
            // Dropping the changes keeps hasPendingChanges() false for a store that has no disk to
            // reach.
            table_.markWritten();
            return true;
        }
        if (!file_) return reportFailure("no store file is open");
        std::string error;
        if (!file_->write(table_.pending(), error)) return reportFailure(error);
        table_.markWritten();
        if (failing_) {
            failing_ = false;
            log::info("store: writing to " + path_.string() + " again; nothing was lost");
        }
        return true;
    }

    void checkpoint() override {
        flush();
        // Runs even if the flush failed: earlier commits may still sit in the journal.
        if (file_) file_->checkpoint();
    }

    bool hasPendingChanges() const override { return !table_.pending().empty(); }
    bool isPersistent() const override { return file_ != nullptr; }

private:
    // A flush runs every frame: a disk that stays full would otherwise log 60
    // lines a second. The first failure is logged, the recovery too.
    bool reportFailure(const std::string& error) {
        if (!failing_) {
            failing_ = true;
            log::error("store: cannot write " + path_.string() + " (" + error +
                       "); the changes stay in memory and are written when the file accepts them");
        }
        return false;
    }

    std::filesystem::path path_;
    store::PrefsTable table_;
    std::unique_ptr<store::PrefsFile> file_;
    // Tells a store meant for memory only from one whose file could not be opened: both have no
    // file_, but only the second reports its flushes as failed.
    bool wantsDisk_ = false;
    bool failing_ = false;
};

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::inMemory() { return std::make_unique<TablePrefsStore>(); }

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& file) {
    store::PrefsTable table;
    store::PrefsFile::Opened opened = store::PrefsFile::open(file, table);

    if (opened.status == store::PrefsFile::Status::unusable) {
        log::error("store: " + file.string() + " is not a usable store (" + opened.problem + ")");
        const std::filesystem::path aside = store::moveAside(file);
        if (!aside.empty()) {
            log::error("store: the old file is kept as " + aside.string() + "; starting a fresh store");
            // The failed open may have loaded some rows before it gave up; they must not leak into
            // the fresh store.
            table = store::PrefsTable{};
            opened = store::PrefsFile::open(file, table);
        }
    }
    // Also reached when the bad file could not be renamed, since the status is then still
    // unusable; the file stays where it is.
    if (opened.status != store::PrefsFile::Status::ok) {
        log::error("store: cannot use " + file.string() + " (" + opened.problem +
                   "); progress is kept in memory only and will not outlive this session");
        return std::make_unique<TablePrefsStore>(file, store::PrefsTable{}, nullptr);
    }
    return std::make_unique<TablePrefsStore>(file, std::move(table), std::move(opened.file));
}

}  // namespace platform
