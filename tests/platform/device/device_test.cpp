#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "support/logged_errors.h"

namespace platform::device {
namespace {

TEST(BrowserAddress, AcceptsWebAndMarketAddressesOnly) {
    struct Case {
        const char* address;
        const char* expected;  // nullptr: refused
    };
    // A market address with an id is rewritten to the store's web page; with an empty id there is
    // nothing to open. A web scheme alone is not enough either: a missing host, a space or a line
    // break gets the address refused.
    const Case cases[] = {
        {"https://example.org/page", "https://example.org/page"},
        {"http://example.org", "http://example.org"},
        {"market://details?id=com.nutstudio.runner",
         "https://play.google.com/store/apps/details?id=com.nutstudio.runner"},
        {"market://details?id=", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"--help", nullptr},
        {"https://example.org/a b", nullptr},
        {"https://example.org/\n--x", nullptr},
        {"https://", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto result = browserAddress(c.address);
        if (c.expected == nullptr) {
            EXPECT_FALSE(result) << c.address;
        } else {
            // Must stop the test on failure, because the next line reads the optional and that is
            // undefined when it is empty.
            ASSERT_TRUE(result) << c.address;
            EXPECT_EQ(*result, c.expected);
        }
    }
}

TEST(Device, OpensThroughTheLauncherAndRefusesWithALogLine) {
    const test_support::ExpectLoggedError expect("refused to open");
    std::vector<std::string> launched;
    Device device([&](const std::string& a) {
        launched.push_back(a);
        return true;
    });
    EXPECT_TRUE(device.openAddress("https://example.org"));
    log::setStderrEnabled(false);
    log::Capture capture;
    EXPECT_FALSE(device.openAddress("file:///etc/passwd"));
    log::setStderrEnabled(true);
    EXPECT_TRUE(capture.contains("refused"));
    // The list holds just the accepted address, so the refused one never reached the launcher.
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.org"});
}

TEST(Device, ToastsShowTwoSecondsEachInTurn) {
    Device device([](const std::string&) { return true; });
    EXPECT_FALSE(device.currentToast());
    device.toast("first");
    device.toast("second");
    // 1.9 s stops just short of the first toast's two seconds. The next 0.2 s passes that point
    // and brings up the second, and 2 s more ends it and leaves the queue empty.
    device.advance(1.9);
    EXPECT_EQ(device.currentToast(), "first");
    device.advance(0.2);
    EXPECT_EQ(device.currentToast(), "second");
    device.advance(2.0);
    EXPECT_FALSE(device.currentToast());
}

TEST(Device, ShareKeepsTheTextAndToasts) {
    Device device([](const std::string&) { return true; });
    device.share("Play with me!", "Copied");
    EXPECT_EQ(device.lastSharedText(), "Play with me!");
    EXPECT_EQ(device.currentToast(), "Copied") << "the toast says what the game asked it to";
}

TEST(Device, LanguageFromOverrideThenLocale) {
    EXPECT_EQ(languageOfLocale("pt_BR.UTF-8"), "pt");
    EXPECT_EQ(languageOfLocale("de"), "de");
    // C and POSIX are locales without a language, so they give an empty string and leave the
    // choice to the caller.
    EXPECT_EQ(languageOfLocale("C.UTF-8"), "");
    EXPECT_EQ(languageOfLocale("POSIX"), "");
    EXPECT_EQ(languageOfLocale("fil_PH"), "fil");

    Device device([](const std::string&) { return true; });
    // LC_ALL and LC_MESSAGES take precedence over LANG, and an empty value counts as not set.
    // Clearing both lets LANG decide.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(device.language(), "fr");
    setenv("LANG", "C.UTF-8", 1);
    // A locale that names no language falls back to English.
    EXPECT_EQ(device.language(), "en");
    device.overrideLanguage("ar");
    EXPECT_EQ(device.language(), "ar");
}

// The exact values are not compared, so a new version needs no change here.
TEST(AppInfo, CarriesTheBuildConstants) {
    EXPECT_FALSE(appInfo().version.empty());
    EXPECT_NE(appInfo().version, "0.0.0");
    EXPECT_FALSE(appInfo().identifier.empty());
}

}  // namespace
}  // namespace platform::device
