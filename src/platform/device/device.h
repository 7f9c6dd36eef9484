#pragma once
// Desktop forms of the phone's services: opening an address, sharing a text,
// short on-screen messages (toasts), the app's version and identifier, and the
// device language.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::device {

struct AppInfo {
    std::string version;     // shown to the server's news check, e.g. "1.0.3"
    std::string identifier;  // the store identifier, e.g. "com.nutstudio.runner"
};
// Build constants (CMake project version and RUNNER_APP_ID).
const AppInfo& appInfo();
// The store's page of this app, where a player rates it ("market://details?id=" and the identifier).
std::string rateThisAppAddress();

// What the open-address service accepts: http and https addresses, and market
// addresses ("market://details?id=...") which become the store's web page.
struct AddressRules {
    std::string storeWebPage = "https://play.google.com/store/apps/details?id=";
};

// The address a browser would be given, or nullopt for anything that is not an
// http(s) or market address, or that holds spaces or control characters.
std::optional<std::string> browserAddress(std::string_view address, const AddressRules& rules = {});

class Device {
public:
    // How an address reaches the browser. The default starts xdg-open with the
    // address as its only argument (no shell); headless runs record instead.
    using Launcher = std::function<bool(const std::string& address)>;

    Device();
    explicit Device(Launcher launcher);

    // Returns false (and logs) for a refused address or a failed start.
    bool openAddress(std::string_view address);
    // The phone shows a share sheet; the desktop copies the text to the clipboard
    // and says so in a toast with `copiedMessage`, which the game gives in the
    // player's language (the engine knows no game texts).
    void share(std::string_view text, std::string_view copiedMessage);

    // Toasts: each message stays on screen for two seconds of real time.
    void toast(std::string_view message);
    void advance(double realSeconds);
    // The message on screen now, if any.
    std::optional<std::string> currentToast() const;

    // Two-letter language code of the device ("de"), from --lang when given, else
    // from LC_ALL / LC_MESSAGES / LANG; "en" when none is set.
    std::string language() const;
    void overrideLanguage(std::string code) { languageOverride_ = std::move(code); }

    void setAddressRules(AddressRules rules) { rules_ = std::move(rules); }
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    const std::string& lastSharedText() const { return lastShared_; }

private:
    struct Toast {
        std::string message;
        double remaining = 0.0;
    };

    Launcher launcher_;
    AddressRules rules_;
    std::vector<Toast> toasts_;
    std::vector<std::string> opened_;
    std::string lastShared_;
    std::string languageOverride_;
};

// Starts xdg-open on the address (without a shell). Used as the default launcher.
bool launchWithXdgOpen(const std::string& address);
// Reads a locale value such as "pt_BR.UTF-8" as "pt"; "" for "C" or "POSIX".
std::string languageOfLocale(std::string_view locale);

}  // namespace platform::device
