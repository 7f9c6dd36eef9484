/*
 * Formats log messages and passes them to the observer, the captures, standard error and the open
 * file. The functions share one LogState, which write reads for each message, so a changed setting
 * applies from the next line. Captures form a linked list through outer_, innermost first, with
 * its head in that state.
 */
#include "platform/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace platform::log {
namespace {

struct LogState {
    std::ofstream file;
    Level minimum = Level::debug;
    bool toStderr = true;
    Capture* capture = nullptr;
    Observer observer = nullptr;
};

// A function-local static is built on first use, so even the initialisers of other static objects
// can log.
LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(Level level) {
    switch (level) {
        case Level::debug: return "debug";
        case Level::info: return "info";
        case Level::warning: return "warning";
        case Level::error: return "error";
    }
    return "?";
}

std::string timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // to_time_t counts whole seconds, so the fraction comes from the same instant: 12345 ms since
    // the epoch leaves 345.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

void write(Level level, std::string_view message) {
    LogState& s = state();
    if (s.observer != nullptr) s.observer(level, message);
    if (level < s.minimum) return;
    // Enclosing captures get the line too, not just the innermost one.
    for (Capture* c = s.capture; c != nullptr; c = c->outer_) c->lines_.emplace_back(message);

    const std::string line = timestamp() + " [" + levelName(level) + "] " + std::string(message) + "\n";
    // Flushed line by line, so the last messages before a crash are not left in a buffer.
    if (s.toStderr) std::cerr << line << std::flush;
    if (s.file.is_open()) s.file << line << std::flush;
}

bool openFile(const std::filesystem::path& file) {
    LogState& s = state();
    s.file.close();
    std::error_code ignored;
    // An error here is ignored because the is_open check below decides; a bare file name has no
    // folder to create.
    std::filesystem::create_directories(file.parent_path(), ignored);
    s.file.open(file, std::ios::app);
    if (!s.file.is_open()) {
        write(Level::error, "log: cannot open " + file.string() + "; logging to standard error only");
        return false;
    }
    return true;
}

void closeFile() { state().file.close(); }

void setMinimumLevel(Level level) { state().minimum = level; }

void setStderrEnabled(bool enabled) { state().toStderr = enabled; }

void setObserver(Observer observer) { state().observer = observer; }

Capture::Capture() : outer_(state().capture) { state().capture = this; }

// Puts the previous head back, so captures must end in the reverse order of their creation, as
// nested locals do.
Capture::~Capture() { state().capture = outer_; }

bool Capture::contains(std::string_view fragment) const {
    for (const std::string& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform::log
