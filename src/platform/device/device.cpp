/*
 * Opens web and store addresses through a launcher, copies shared text to the clipboard, shows
 * toasts one at a time and works out the device language. An address first goes through
 * browserAddress, and its result, not the raw input, is what gets recorded and launched. Toasts
 * wait in a queue: currentToast reads the front and advance counts it down, so messages leave only
 * while advance is being called.
 */
#include "platform/device/device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/core/log.h"

extern char** environ;

namespace platform::device {

#ifndef RUNNER_APP_VERSION
#define RUNNER_APP_VERSION "0.0.0"
#endif
#ifndef RUNNER_APP_ID
#define RUNNER_APP_ID "com.nutstudio.runner"
#endif

const AppInfo& appInfo() {
    static const AppInfo info{RUNNER_APP_VERSION, RUNNER_APP_ID};
    return info;
}

std::string rateThisAppAddress() { return "market://details?id=" + appInfo().identifier; }

// The cast to unsigned matters where char is signed: UTF-8 bytes from 0x80 up would be negative
// there and fail the <= 0x20 test.
std::optional<std::string> browserAddress(std::string_view address, const AddressRules& rules) {
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    constexpr std::string_view kMarket = "market://details?id=";
    if (address.starts_with(kMarket)) {
        const std::string_view id = address.substr(kMarket.size());
        if (id.empty()) return std::nullopt;
        return rules.storeWebPage + std::string(id);
    }
    for (const std::string_view scheme : {std::string_view("https://"), std::string_view("http://")})
        if (address.starts_with(scheme) && address.size() > scheme.size()) return std::string(address);
    return std::nullopt;
}

bool launchWithXdgOpen(const std::string& address) {
    // argv wants writable characters, hence the local string for the program name. The address is
    // one argument, so characters such as & or ; reach xdg-open unchanged.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        log::error("device: cannot start xdg-open for " + address);
        return false;
    }
    // xdg-open hands the address to the desktop and exits at once.
    int status = 0;
    // Blocks the caller until xdg-open exits and reaps the child, which would otherwise stay
    // behind as a zombie.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Takes the leading lowercase letters and accepts two or three of them: "de_DE" stops at the
// underscore and gives "de", while "english" has seven and gives "".
std::string languageOfLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "";
    std::string code;
    for (const char c : locale) {
        if (c < 'a' || c > 'z') break;
        code.push_back(c);
    }
    return code.size() >= 2 && code.size() <= 3 ? code : "";
}

Device::Device() : launcher_(launchWithXdgOpen) {}

Device::Device(Launcher launcher) : launcher_(std::move(launcher)) {}

bool Device::openAddress(std::string_view address) {
    const std::optional<std::string> target = browserAddress(address, rules_);
    if (!target) {
        log::error("device: refused to open \"" + std::string(address) + "\" (only http, https and market addresses)");
        return false;
    }
    // Recorded before the launch, so openedAddresses also lists addresses whose launcher failed.
    // An empty launcher counts as success.
    opened_.push_back(*target);
    return launcher_ ? launcher_(*target) : true;
}

void Device::share(std::string_view text, std::string_view copiedMessage) {
    lastShared_ = std::string(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(lastShared_.c_str()) != 0)
        log::warning(std::string("device: clipboard unavailable: ") + SDL_GetError());
    toast(copiedMessage);
}

void Device::toast(std::string_view message) {
    toasts_.push_back({std::string(message), 2.0});
}

void Device::advance(double realSeconds) {
    // Toasts show one after another, like the phone's.
    if (!toasts_.empty()) {
        // Only the front toast loses time, and at most one leaves per call. Time left over is not
        // carried on: after advance(5.0) the next toast still has its full 2.0 seconds.
        toasts_.front().remaining -= realSeconds;
        if (toasts_.front().remaining <= 0.0) toasts_.erase(toasts_.begin());
    }
}

std::optional<std::string> Device::currentToast() const {
    if (toasts_.empty()) return std::nullopt;
    return toasts_.front().message;
}

std::string Device::language() const {
    if (!languageOverride_.empty()) return languageOverride_;
    // An unusable value does not end the search: LC_ALL=C with LANG=de_DE.UTF-8 still gives "de".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string code = languageOfLocale(value);
        if (!code.empty()) return code;
    }
    return "en";
}

}  // namespace platform::device
