#pragma once
// Debug log: timestamped lines to standard error and, once a data directory is
// known, to a file in it. Tests capture the lines with log::Capture.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { debug, info, warning, error };

void write(Level level, std::string_view message);
inline void debug(std::string_view message) { write(Level::debug, message); }
inline void info(std::string_view message) { write(Level::info, message); }
inline void warning(std::string_view message) { write(Level::warning, message); }
inline void error(std::string_view message) { write(Level::error, message); }

// Appends every later line to `file` (created with its folder if missing).
// Returns false, and keeps logging to standard error only, if it cannot be opened.
bool openFile(const std::filesystem::path& file);
void closeFile();

// Lines below this level are dropped (default: debug, everything is kept).
void setMinimumLevel(Level level);
// Standard error can be silenced (tests that provoke errors on purpose).
void setStderrEnabled(bool enabled);

// Sees every line, whatever the minimum level, before it is written: the test
// suites fail a test on an error it did not expect. One observer; nullptr
// removes it.
using Observer = void (*)(Level level, std::string_view message);
void setObserver(Observer observer);

// Collects the messages written while it lives (without timestamps), so a test
// can assert that an error was reported. Captures nest.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<std::string> lines_;
    Capture* outer_ = nullptr;
};

}  // namespace platform::log
