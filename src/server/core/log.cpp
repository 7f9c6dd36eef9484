/*
 * Builds each log line and passes it to up to three places: the observer, the active Capture and
 * standard error. write() calls the observer first and then emit(), which feeds the capture and
 * prints. request() goes straight to emit(), after putting the client's text through printable().
 * Silencing standard error leaves the observer and the capture at work.
 */
#include "server/core/log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace server::log {
namespace {

std::atomic<bool> stderrEnabled{true};
std::atomic<Observer> observer{nullptr};
// Guards activeCapture and is held while a line is added, so ~Capture() cannot finish while
// another thread still writes into that capture. It is taken before the capture's own mutex_,
// never after.
std::mutex captureMutex;
Capture* activeCapture = nullptr;

std::string_view levelName(Level level) {
    switch (level) {
        case Level::info: return "info";
        case Level::warning: return "warning";
        case Level::error: return "error";
    }
    return "info";
}

std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char withMillis[48] = {};
    // Pads to three digits: 7 ms gives .007, not .7.
    std::snprintf(withMillis, sizeof withMillis, "%.*s.%03dZ", static_cast<int>(length), text,
                  static_cast<int>(millis));
    return withMillis;
}

void emit(std::string_view level, const std::string& message) {
    {
        const std::lock_guard lock(captureMutex);
        if (activeCapture != nullptr) activeCapture->add(message);
    }
    if (!stderrEnabled.load(std::memory_order_relaxed)) return;
    const std::string line = timestamp() + " " + std::string(level) + " " + message + "\n";
    // One fwrite per line: stdio locks the stream, so lines of different threads
    // never interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void write(Level level, std::string_view message) {
    // Read once into a local: otherwise a setObserver(nullptr) between the test and the call would
    // lead to a null call.
    if (const Observer seen = observer.load()) seen(level, message);
    emit(levelName(level), std::string(message));
}

// A path as it may be logged: printable ASCII only, cut short. The path comes
// from the client, so a line break in it must not forge a line of its own.
static std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    for (const char c : text.substr(0, limit)) {
        // A plain char may be negative, which would give a wrong index below. A line feed becomes
        // \x0A. One byte can grow to four characters, so a limit of 128 gives at most 512 and the
        // dots.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

void request(std::string_view method, std::string_view path, int status, double milliseconds) {
    char time[32] = {};
    std::snprintf(time, sizeof time, "%.2fms", milliseconds);
    std::string line;
    line.reserve(method.size() + path.size() + 20);
    line.append(printable(method, 16)).append(" ").append(printable(path, 128)).append(" ").append(std::to_string(status)).append(" ").append(time);
    emit("request", line);
}

void setStderrEnabled(bool enabled) { stderrEnabled.store(enabled); }

void setObserver(Observer seen) { observer.store(seen); }

Capture::Capture() {
    const std::lock_guard lock(captureMutex);
    activeCapture = this;
}

Capture::~Capture() {
    const std::lock_guard lock(captureMutex);
    // A newer capture may have taken over, and it must stay active when an older one ends.
    if (activeCapture == this) activeCapture = nullptr;
}

std::vector<std::string> Capture::lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
}

bool Capture::contains(std::string_view fragment) const {
    const std::lock_guard lock(mutex_);
    for (const std::string& line : lines_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Capture::add(std::string line) {
    const std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

}  // namespace server::log
