/*
 * Checks how resource names are turned into files below a root folder, and that names outside the
 * registered rules lead nowhere. The fixture builds a small folder tree for each test, the tests
 * register rules on a `Resources` object and then resolve names through it. A failed name gives an
 * empty result and a log line, which is why stderr output is off while a test runs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time from deleting each other's
        // files.
        root = fs::temp_directory_path() / ("runner-resources-" + std::to_string(::getpid()));
        fs::create_directories(root / "animation");
        fs::create_directories(root / "flags");
        write(root / "animation" / "0.json", "{}");
        write(root / "flags" / "ci.svg", "<svg/>");
        // Lies inside the root but under no rule, so being below the root must not be enough to be
        // found.
        write(root / "secret.txt", "secret");
        log::setStderrEnabled(false);
    }
    void TearDown() override {
        log::setStderrEnabled(true);
        fs::remove_all(root);
    }
    // The temporary stream closes when the statement ends, so the file is complete before a test
    // reads it.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path root;
};

TEST_F(ResourcesTest, ResolvesThroughRegisteredRulesOnly) {
    Resources resources(root);
    // The rule swaps the prefix for the folder and adds the ending: "Animation/0" becomes
    // animation/0.json.
    resources.mapFolder("Animation/", "animation", ".json");
    // A table lists whole names, so an apostrophe or an accent need not appear in the file's own
    // name.
    resources.mapTable("countries/", {{"Côte d'Ivoire", "flags/ci.svg"}});
    resources.mapExact("No1", "animation/0.json");

    EXPECT_EQ(resources.resolve("Animation/0"), root / "animation" / "0.json");
    EXPECT_EQ(resources.resolve("countries/Côte d'Ivoire"), root / "flags" / "ci.svg");
    EXPECT_EQ(resources.readText("No1"), "{}");

    // Names that would climb out of the folder, or that no rule knows, yield nothing.
    for (const char* path : {"Animation/../secret", "Animation/../../etc/passwd", "Animation/a/b", "Animation/",
                             "Animation/.hidden", "countries/../secret.txt", "countries/Nowhere", "secret.txt",
                             "Animation/1"})
        EXPECT_FALSE(resources.resolve(path)) << path;
}

TEST_F(ResourcesTest, MissingResourceIsLoggedOnce) {
    Resources resources(root);
    resources.mapFolder("Animation/", "animation", ".json");
    // Covers both requests, so one line proves that the second failure was not logged again.
    log::Capture capture;
    EXPECT_FALSE(resources.resolve("Animation/7"));
    EXPECT_FALSE(resources.resolve("Animation/7"));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("Animation/7"));
}

TEST(ResourceName, SafeNames) {
    for (const char* ok : {"0", "rhino", "Text", "en", "zh-CN", "New Zealand", "v1.2"})
        EXPECT_TRUE(isSafeResourceName(ok)) << ok;
    // Two dots are refused even inside a name, as in "a..b", while the single dot in "v1.2" is
    // allowed; a leading dot or space is refused as well.
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", ".x", " x", "a\nb", "a..b"})
        EXPECT_FALSE(isSafeResourceName(bad)) << bad;
}

}  // namespace
}  // namespace platform
