/*
 * Reads commands line by line, runs them through the registry and writes their answers as JSON.
 * run() drives the loop: readLine() takes one bounded line, answer() matches it and calls the
 * handler with the shared context, and toLine() serializes the result. finished() is tested before
 * each read, so a command that asks to quit still gets its answer written.
 */
#include "app/console/console.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <istream>
#include <ostream>

namespace app::console {
namespace {

enum class LineRead { line, tooLong, end };

// std::getline without a bound would let one endless line eat the memory.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    bool tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline is still returned; the end is reported by the next
            // call.
            if (line.empty() && !tooLong) return LineRead::end;
            break;
        }
        if (c == '\n') break;
        // Past the limit, bytes are dropped but still consumed up to the newline, so the next read
        // starts at a new command instead of in the middle of this one.
        if (line.size() < Console::maxLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    if (tooLong) return LineRead::tooLong;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineRead::line;
}

nlohmann::json error(std::string message) { return {{"error", std::move(message)}}; }

}  // namespace

std::string toLine(const nlohmann::json& answer) {
    // The indent of -1 puts everything on one line, and newlines inside strings are escaped.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Console::Console(const CommandRegistry& registry, ConsoleContext& context) : registry_(registry), context_(context) {
    // A registry already set by the caller is kept. Both arguments are held by reference and must
    // outlive the console.
    if (context_.registry == nullptr) context_.registry = &registry_;
}

std::optional<std::string> Console::answer(std::string_view line) {
    CommandArgs args(line);
    // The count is tested first because front() needs a non-empty word.
    if (args.wordCount() == 0 || args.wordAt(0).front() == '#') return std::nullopt;

    const Command* command = registry_.match(args);
    if (command == nullptr) return toLine(error("unknown command \"" + std::string(args.wordAt(0)) + "\""));
    try {
        nlohmann::json result = command->handler(context_, args);
        // A handler may also return its own error, which then goes out without "ok".
        if (result.contains("error")) return toLine(result);
        nlohmann::json answer = {{"ok", true}};
        answer.update(result);
        return toLine(answer);
    } catch (const CommandError& e) {
        return toLine(error(e.message));
    } catch (const std::exception& e) {
        // A command that fails inside the game must not end the run.
        platform::log::error("console: \"" + command->name + "\" failed: " + e.what());
        return toLine(error(command->name + " failed: " + e.what()));
    }
}

void Console::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!finished()) {
        const LineRead read = readLine(in, line);
        if (read == LineRead::end) break;
        std::optional<std::string> reply;
        if (read == LineRead::tooLong) {
            reply = toLine(error("line longer than " + std::to_string(maxLineBytes) + " bytes"));
        } else {
            reply = answer(line);
        }
        if (reply) out << *reply << '\n' << std::flush;
    }
}

bool Console::finished() const {
    return context_.quitRequested || context_.engine.quitRequested() ||
           (context_.stopRequested && context_.stopRequested());
}

}  // namespace app::console
