// The news version and the suggestions in both backends.

#include "storage_test_support.h"

namespace {

using namespace storage_test;

class NewsAndSuggestionsTest : public BackendTest {};

TEST_P(NewsAndSuggestionsTest, TheNewsVersionIsSetReplacedAndCleared) {
    EXPECT_FALSE(storage->newsVersion());
    storage->setNewsVersion("1.4");
    EXPECT_EQ(storage->newsVersion(), "1.4");
    storage->setNewsVersion("1.5-beta");
    EXPECT_EQ(storage->newsVersion(), "1.5-beta");
    storage->setNewsVersion(std::nullopt);
    EXPECT_FALSE(storage->newsVersion());
    storage->setNewsVersion(std::nullopt);  // clearing twice is no error
    EXPECT_FALSE(storage->newsVersion());
}

TEST_P(NewsAndSuggestionsTest, TheNewsVersionOutlivesTheServerProcess) {
    storage->setNewsVersion("2.0");
    storage.reset();
    EXPECT_EQ(database->open()->newsVersion(), "2.0");
}

TEST_P(NewsAndSuggestionsTest, SuggestionsKeepNameOrNoneTextAndTimeInOrder) {
    storage->addSuggestion({std::string("Runner1"), "More worlds please", 1000});
    storage->addSuggestion({std::string("guest"), "Night mode", 1001});
    storage->addSuggestion({std::nullopt, "A former account's idea", 1002});
    storage->addSuggestion({std::string("Ayşe"), "Daha çok karakter 🙂; DROP TABLE suggestions;--", 1003});

    const std::vector<Suggestion> all = storage->suggestions();
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0].name, "Runner1");
    EXPECT_EQ(all[0].text, "More worlds please");
    EXPECT_EQ(all[0].time, 1000);
    EXPECT_EQ(all[1].name, "guest");
    EXPECT_FALSE(all[2].name.has_value());
    EXPECT_EQ(all[2].text, "A former account's idea");
    EXPECT_EQ(all[3].text, "Daha çok karakter 🙂; DROP TABLE suggestions;--");
    EXPECT_EQ(all[3].time, 1003);
}

TEST_P(NewsAndSuggestionsTest, AnEmptyNameIsKeptApartFromNoName) {
    storage->addSuggestion({std::string(""), "empty name", 1});
    storage->addSuggestion({std::nullopt, "no name", 2});
    const std::vector<Suggestion> all = storage->suggestions();
    ASSERT_EQ(all.size(), 2U);
    ASSERT_TRUE(all[0].name.has_value());
    EXPECT_EQ(*all[0].name, "");
    EXPECT_FALSE(all[1].name.has_value());
}

INSTANTIATE_TEST_SUITE_P(Backends, NewsAndSuggestionsTest, ::testing::ValuesIn(backends));

}  // namespace
