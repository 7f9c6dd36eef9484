#pragma once
// The real runner binary on the sandbox scene, headless, driven through its
// console: one command out, one JSON answer back.

#include "../app/child_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenes_test {

// A data folder of its own for each run, removed afterwards.
using test_support::ScratchDir;

inline std::vector<std::string> sandboxArguments(const std::filesystem::path& dataDir,
                                                 std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {app_test::runnerPath(), "--headless", "--scene", "sandbox", "--seed", "7",
                                     "--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The objects of a dump by name (the first of each name).
inline std::map<std::string, nlohmann::json> objectsByName(const nlohmann::json& dump) {
    std::map<std::string, nlohmann::json> byName;
    for (const nlohmann::json& object : dump["objects"]) byName.try_emplace(object["name"].get<std::string>(), object);
    return byName;
}

class SandboxConsole {
public:
    explicit SandboxConsole(std::vector<std::string> extra = {})
        : runner_(sandboxArguments(data_.path(), [&] {
              extra.insert(extra.begin(), {"--script", "-"});
              return extra;
          }())) {}

    // One command and its answer (null when the runner gave none).
    nlohmann::json ask(const std::string& line) {
        runner_.send(line + "\n");
        const std::optional<std::string> answer = runner_.readLine();
        if (!answer) {
            ADD_FAILURE() << "no answer to \"" << line << "\"";
            return nullptr;
        }
        return nlohmann::json::parse(*answer);
    }
    nlohmann::json frames(int count) { return ask("frames " + std::to_string(count)); }
    std::map<std::string, nlohmann::json> dump() { return objectsByName(lastDump_ = ask("dump")); }
    // The sounds playing in the last dump.
    std::vector<std::string> sounds() const { return lastDump_.value("sounds", std::vector<std::string>{}); }

    // Ends the console and returns the exit status.
    int quit() {
        runner_.closeInput();
        return runner_.wait();
    }

private:
    ScratchDir data_;
    app_test::ChildProcess runner_;
    nlohmann::json lastDump_;
};

}  // namespace scenes_test
