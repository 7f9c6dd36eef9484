/*
 * Turns the bytes of a level file into a parsed JSON document, or into a LoadError that says where
 * and why reading stopped. readSceneFile checks the size and reads the bytes, then hands them to
 * parseSceneText, which checks nesting, syntax, the top-level type and the version in that order.
 * Both reset the error on entry and stop at the first failure. The text stays beside the document
 * because later checks look up line numbers in it.
 */
#include "platform/scene_file/scene_file.h"

#include <fstream>
#include <sstream>


namespace platform::scene_file {
namespace {

constexpr std::uintmax_t maxFileBytes = 4u * 1024u * 1024u;  // a pattern is a few kilobytes
constexpr int maxNesting = 64;

// The byte where brackets first nest deeper than `limit`, outside strings, or
// npos. Checked before parsing so that a runaway file cannot exhaust the
// parser's stack.
std::size_t tooDeepAt(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With a limit of 64 the position returned is that of the 65th open bracket.
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer takes the depth below zero. Balance is left to the parser, which
            // stops at such a closer before it reaches what follows.
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

std::optional<SceneFile> parseSceneText(std::string name, std::string text, LoadError& error) {
    error = LoadError{};
    error.file = name;
    if (const std::size_t at = tooDeepAt(text, maxNesting); at != std::string::npos) {
        const TextPosition p = positionOfByte(text, at);
        error.line = p.line;
        error.column = p.column;
        error.message = "nested deeper than " + std::to_string(maxNesting) + " levels";
        return std::nullopt;
    }
    // The parameters are moved from here on, so everything below reads file.name and file.text.
    SceneFile file{std::move(name), std::move(text), {}};
    try {
        file.document = nlohmann::json::parse(file.text);
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts from 1 and points at the character the parser stopped on.
        const TextPosition p = positionOfByte(file.text, e.byte > 0 ? e.byte - 1 : 0);
        error.line = p.line;
        error.column = p.column;
        std::string what = e.what();
        // The library's text starts with its own position; ours is in front already.
        if (const std::size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        error.message = "not valid JSON: " + what;
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error.message = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!file.document.is_object()) {
        error.line = 1;
        error.message = "a level file must be a JSON object";
        return std::nullopt;
    }
    const auto version = file.document.find("version");
    if (version == file.document.end()) {
        error.line = 1;
        error.message = "no \"version\" (this game reads version " + std::to_string(sceneFileVersion) + ")";
        return std::nullopt;
    }
    // The type is tested first because get throws on a text. 1.0 is stored as a floating number,
    // so it is refused like any other version.
    if (!version->is_number_integer() || version->get<long long>() != sceneFileVersion) {
        error.line = lineOfKey(file.text, "version");
        error.message = "version " + version->dump() + " is not one this game reads (it reads " +
                        std::to_string(sceneFileVersion) + ")";
        return std::nullopt;
    }
    return file;
}

std::optional<SceneFile> readSceneFile(const std::filesystem::path& path, LoadError& error) {
    error = LoadError{};
    error.file = path.string();
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error.message = "cannot read the file: " + ec.message();
        return std::nullopt;
    }
    if (size > maxFileBytes) {
        error.message = "the file is " + std::to_string(size) + " bytes, more than a level file may be";
        return std::nullopt;
    }
    // Binary mode keeps the line endings as stored, so byte offsets in the text match the file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A failed open marks `in` and is caught here. An empty file passes, since inserting nothing
    // marks `bytes` instead, and its empty text is then refused by the parser.
    if (!in && !in.eof()) {
        error.message = "cannot read the file";
        return std::nullopt;
    }
    return parseSceneText(path.string(), bytes.str(), error);
}

}  // namespace platform::scene_file
