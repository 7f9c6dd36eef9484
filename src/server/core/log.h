#pragma once
// runner-server's log: one line per event on standard error, safe to write from
// every thread. A request is logged as one line with its method, path, status
// and time; nothing that a player sends (a password, a token, a name) is ever
// put into a line.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace server::log {

enum class Level { info, warning, error };

void write(Level level, std::string_view message);
inline void info(std::string_view message) { write(Level::info, message); }
inline void warning(std::string_view message) { write(Level::warning, message); }
inline void error(std::string_view message) { write(Level::error, message); }

// "POST /userlogdb.php 200 1.25ms"
void request(std::string_view method, std::string_view path, int status, double milliseconds);

// Standard error can be silenced (tests, benchmarks).
void setStderrEnabled(bool enabled);

// Sees every line but the request lines, from any thread, before it is
// written: the test suites fail a test on an error it did not expect. Set it
// before the server's threads start; nullptr removes it.
using Observer = void (*)(Level level, std::string_view message);
void setObserver(Observer observer);

// Collects every line written while it lives, from any thread, so a test can
// look at what the server logged. One capture at a time.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    // Called by the log for every line.
    void add(std::string line);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace server::log
