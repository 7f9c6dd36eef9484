// The ad unit ids and the simulated SDK's settings from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "hub/ads/ad_unit_ids.h"
#include "hub/ads/simulated_ad_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

namespace {

// Sets a variable for the life of a test, restoring what was there.
class ScopedEnv {
public:
    // Copies the old value before changing it, since setenv may invalidate the pointer getenv
    // returned. A null value unsets the variable, while "" sets it to empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was not set before is removed again, not left behind as an empty string.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AdUnitIds, TheAppsIdsWinOverTheEnvironment) {
    const ScopedEnv rewarded("RUNNER_AD_REWARDED_ID", "env/rewarded");
    // Unset on purpose, so a value in the developer's own environment cannot leak in; it reads
    // back as an empty id.
    const ScopedEnv interstitial("RUNNER_AD_INTERSTITIAL_ID", nullptr);
    const ScopedEnv banner("RUNNER_AD_BANNER_ID", "env/banner");
    platform::Engine engine({.headless = true, .seed = 1});
    game::hub::AdUnitIds fromEnv = game::hub::adUnitIdsFor(engine);
    EXPECT_EQ(fromEnv.rewarded, "env/rewarded");
    EXPECT_EQ(fromEnv.interstitial, "");
    EXPECT_EQ(fromEnv.banner, "env/banner");

    game::hub::AdUnitIds app{"app/rewarded", "app/interstitial", "app/banner"};
    engine.provide<game::hub::AdUnitIds>(&app);
    EXPECT_EQ(game::hub::adUnitIdsFor(engine).interstitial, "app/interstitial");
    // Withdrawn while app still exists: app is declared after engine and so is destroyed first.
    engine.provide<game::hub::AdUnitIds>(nullptr);
}

TEST(SimulatedAdSettings, NumbersInRangeAreTakenOthersLoggedAndTheDefaultKept) {
    const test_support::ExpectLoggedError expect("is not a number from");
    // Expected fallbacks come from a default-constructed object, so changing a default does not
    // break the cases.
    const platform::ads::SimulatedAdSettings defaults;
    struct Case {
        const char* fill;
        const char* load;
        double expectedFill;
        double expectedLoad;
        bool logged;
    };
    // Zero is accepted for both settings. 1.5 and -1 are out of range, "3s" has trailing text, and
    // "nan" and "inf" are refused though C's number parsing accepts them. Empty and unset both
    // keep the default without a log entry.
    for (const Case& c : {Case{"0.25", "2.5", 0.25, 2.5, false}, Case{"0", "0", 0.0, 0.0, false},
                          Case{"1.5", "-1", defaults.fillRate, defaults.loadDelaySeconds, true},
                          Case{"half", "3s", defaults.fillRate, defaults.loadDelaySeconds, true},
                          Case{"nan", "inf", defaults.fillRate, defaults.loadDelaySeconds, true},
                          Case{"", nullptr, defaults.fillRate, defaults.loadDelaySeconds, false}}) {
        SCOPED_TRACE(std::string(c.fill) + " / " + (c.load != nullptr ? c.load : "(unset)"));
        const ScopedEnv fill("RUNNER_AD_FILL_RATE", c.fill);
        const ScopedEnv load("RUNNER_AD_LOAD_SECONDS", c.load);
        const ScopedEnv offline("RUNNER_OFFLINE", nullptr);
        // A fresh capture for each case keeps an earlier case's message from satisfying this one.
        const platform::log::Capture capture;
        const auto settings = game::hub::simulatedAdSettingsFromEnvironment();
        EXPECT_DOUBLE_EQ(settings.fillRate, c.expectedFill);
        EXPECT_DOUBLE_EQ(settings.loadDelaySeconds, c.expectedLoad);
        EXPECT_EQ(capture.contains("RUNNER_AD_FILL_RATE"), c.logged);
        // With RUNNER_OFFLINE unset no reachability check is installed at all.
        EXPECT_FALSE(settings.networkReachable);
    }
}

TEST(SimulatedAdSettings, OfflineMakesEveryLoadFailAndTheSeedRepeats) {
    {
        const ScopedEnv offline("RUNNER_OFFLINE", "1");
        const auto settings = game::hub::simulatedAdSettingsFromEnvironment(77);
        // Must hold before the next line calls it, so a failure here ends the test.
        ASSERT_TRUE(settings.networkReachable);
        EXPECT_FALSE(settings.networkReachable());
        EXPECT_EQ(settings.seed, 77U);
    }
    // The value counts, not just the variable's presence: "0" installs no check, just as when it
    // is unset.
    const ScopedEnv online("RUNNER_OFFLINE", "0");
    EXPECT_FALSE(game::hub::simulatedAdSettingsFromEnvironment().networkReachable);
}

}  // namespace
