/*
 * Exercises the readers and writers for server replies: the account record, the creation and
 * name-check replies, the leaderboard, the news line and the suggestion name. Where a writer
 * exists, its output is mostly fed back into the matching reader, while hand-written texts cover
 * damaged or unusual replies. The formats differ in strictness: a record field of the wrong type
 * merely yields no value, while a malformed leaderboard row ends the reading there. Results
 * separate "nothing there" from "could not be read" through optionals, a completeness flag or an
 * outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/fields.h"
#include "protocol/leaderboard.h"
#include "protocol/name_tokens.h"
#include "protocol/news.h"
#include "protocol/record.h"
#include "protocol/suggestion.h"

namespace {

// "null", "42" and a quoted text are valid JSON but still count as no data, since only arrays and
// objects do. The last body has the shape of an object but holds the byte FF, which is not valid
// UTF-8.
TEST(RecordReply, EmptyOrNonJsonBodiesHoldNoData) {
    for (const char* body : {"", "   ", "null", "42", "\"text\"", "{", "<html>", "{\"a\":\"\xFF\"}"}) {
        EXPECT_FALSE(protocol::readRecord(body)) << body;
        EXPECT_EQ(protocol::jsonKind(body), protocol::JsonKind::none) << body;
    }
    EXPECT_EQ(protocol::jsonKind("[]"), protocol::JsonKind::array);
    EXPECT_EQ(protocol::jsonKind("{}"), protocol::JsonKind::object);
}

// A number in quotes is read like a bare one, so "1500" gives 1500. Text, a fraction and a boolean
// give no integer rather than 0 or a rounded value, yet those keys are present and belong to the
// count of 7.
TEST(RecordReply, IntegersArriveAsNumbersOrStrings) {
    const auto record =
        protocol::readRecord(R"({"name":"abc","score":"1500","jewel":20,"distance":"x","rhinoCounter":2.5,)"
                             R"("slowDownCounter":"-3","challenge1":true})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->count(), 7u);
    EXPECT_EQ(record->text("name"), "abc");
    EXPECT_EQ(record->integer("score"), 1500);
    EXPECT_EQ(record->integer("jewel"), 20);
    EXPECT_EQ(record->integer("slowDownCounter"), -3);
    EXPECT_FALSE(record->integer("distance"));
    EXPECT_FALSE(record->integer("rhinoCounter"));
    EXPECT_FALSE(record->integer("challenge1"));
    EXPECT_FALSE(record->integer("powerup1"));
    EXPECT_FALSE(record->has("powerup1"));
}

// count() gives the number of elements here, so a non-zero count does not promise that any key can
// be looked up.
TEST(RecordReply, AnArrayIsDataWithoutKeys) {
    const auto record = protocol::readRecord("[1,2]");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->count(), 2u);
    EXPECT_FALSE(record->has("score"));
}

// The values run from -3 upwards, so negatives and 0 are covered and a swapped pair of keys would
// show. The name holds a quote and a backslash, which must be escaped on the way out. The expected
// count of 24 is the 22 integers plus name and token.
TEST(RecordReply, TheServersRecordReadsBackWithoutPassword) {
    protocol::RecordToSend sent;
    sent.name = "Zo\"e\\k@L@lO@k";
    std::int32_t value = -3;
    for (const std::string_view key : protocol::recordIntegerKeys()) sent.integers.emplace_back(key, value++);
    sent.token = "abc123";
    const std::string text = protocol::writeRecord(sent);
    // Searching with the quotes included matches the key itself and not the same letters inside
    // another word.
    EXPECT_EQ(text.find("\"ps\""), std::string::npos);
    const auto record = protocol::readRecord(text);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->count(), 24u);
    EXPECT_EQ(record->text("name"), sent.name);
    EXPECT_EQ(record->text("token"), "abc123");
    for (const auto& [key, v] : sent.integers) EXPECT_EQ(record->integer(key), v) << key;
}

TEST(RecordReply, CreationAndNameCheckReplies) {
    EXPECT_EQ(protocol::readCreationReply(protocol::writeCreationReply("t0k")), "t0k");
    EXPECT_FALSE(protocol::readCreationReply(""));
    // Unlike integers in a record, the token is not converted: a number in its place is refused.
    EXPECT_FALSE(protocol::readCreationReply("{\"token\":5}"));
    EXPECT_EQ(protocol::jsonKind(protocol::writeNameTakenReply("a\"b")), protocol::JsonKind::object);
}

// Builds rows that differ from one another and need care in JSON: a quote in each name, and a
// two-byte character with an apostrophe in the even rows' country. Row 2, for example, is player"2
// with 998 and 14.
std::vector<protocol::LeaderboardRow> rows(int count) {
    std::vector<protocol::LeaderboardRow> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({"player\"" + std::to_string(i), std::to_string(1000 - i), std::to_string(i * 7),
                       i % 2 ? "Germany" : "C\xC3\xB4te d'Ivoire"});
    }
    return out;
}

TEST(LeaderboardText, EveryRowEndsWithACommaAndTheReaderRemovesTheLast) {
    const auto sent = rows(150);
    const std::string text = protocol::writeLeaderboard(sent);
    // Keeps size() - 4 from wrapping round on a short text.
    ASSERT_GE(text.size(), 4u);
    // The comma after the last row makes the text invalid as strict JSON, so the reader has to
    // take it out before parsing.
    EXPECT_EQ(text.substr(text.size() - 4), "},]}");
    const auto read = protocol::readLeaderboard(text);
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.rows, sent);
}

TEST(LeaderboardText, NoRowsReadsAsAnEmptyList) {
    const auto read = protocol::readLeaderboard(protocol::writeLeaderboard({}));
    EXPECT_TRUE(read.complete);
    EXPECT_TRUE(read.rows.empty());
}

// The fourth text is valid JSON with a full row but lacks the comma before the closing bracket,
// and it still yields nothing: the reader depends on that comma being there.
TEST(LeaderboardText, MalformedTextsShowNoRows) {
    for (const char* text : {"", "{}", "ab", R"({"employees":[{"name":"a","distance":"1","score":"2","country":"c"}]})",
                             "{\"employees\":5,}", "not json at all,]}"}) {
        const auto read = protocol::readLeaderboard(text);
        EXPECT_FALSE(read.complete) << text;
        EXPECT_TRUE(read.rows.empty()) << text;
    }
}

// The second row lacks its score and country. Reading stops there, so the third row is left out
// although it is whole.
TEST(LeaderboardText, AMalformedRowKeepsTheRowsAboveIt) {
    const std::string text =
        R"({"employees":[{"name":"a","distance":"1","score":"2","country":"c"},{"name":"b","distance":"3"},)"
        R"({"name":"c","distance":"1","score":"2","country":"c"},]})";
    const auto read = protocol::readLeaderboard(text);
    EXPECT_FALSE(read.complete);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].name, "a");
}

// The part before the hyphen must match "new update" exactly, capitals included, and the part
// after it must differ from the running version, here 1.4. A non-empty reply without a hyphen is a
// failure, while an empty one simply means no news.
TEST(NewsLine, AnnouncesOnlyAnotherVersion) {
    using Outcome = protocol::NewsRead::Outcome;
    struct Case {
        const char* reply;
        Outcome expected;
    };
    const Case cases[] = {
        {"", Outcome::noNews},
        {"new update-1.4", Outcome::noNews},
        {"new update-1.5", Outcome::news},
        {"new update-1.5-beta", Outcome::news},
        {"New update-1.5", Outcome::noNews},
        {"new update", Outcome::failed},
        {"nothing here", Outcome::failed},
    };
    for (const Case& c : cases) {
        const auto read = protocol::readNews(c.reply, "1.4");
        EXPECT_EQ(read.outcome, c.expected) << c.reply;
        // The line is checked only for news, where it carries the text before the hyphen without
        // the version.
        if (c.expected == Outcome::news) {
            EXPECT_EQ(read.line, "new update");
        }
    }
    EXPECT_EQ(protocol::writeNewsLine(std::string("1.5")), "new update-1.5");
    EXPECT_EQ(protocol::writeNewsLine(std::nullopt), "");
    EXPECT_TRUE(protocol::isAnnounceableVersion("1.5.2"));
    EXPECT_FALSE(protocol::isAnnounceableVersion(""));
    EXPECT_FALSE(protocol::isAnnounceableVersion("1.5 beta"));
    EXPECT_FALSE(protocol::isAnnounceableVersion("1.5\n"));
}

// The last case, state 1 with a name stored, gives no name at all; suggestionForm then leaves the
// field out.
TEST(SuggestionName, FollowsTheAccountState) {
    EXPECT_EQ(protocol::suggestionName(0, "runner1"), "runner1");
    EXPECT_EQ(protocol::suggestionName(1, ""), "guest");
    EXPECT_EQ(protocol::suggestionName(1, "runner1"), std::nullopt);
}

// Neighbouring tokens do not share their outer "k": in the second name the "kk" closes one token
// and opens the next, giving "$" and then "#".
TEST(NameTokens, AreShownAsTheirCharacters) {
    EXPECT_EQ(protocol::shownName("ak@L@lO@kb"), "a.b");
    EXPECT_EQ(protocol::shownName("k_L_lO_kk-L-lO-kx"), "$#x");
    EXPECT_EQ(protocol::shownName("plain"), "plain");
    // Replacements happen in order, so a "." made by the first never feeds the others.
    EXPECT_EQ(protocol::shownName("k@L@lO@kk@L@lO@k"), "..");
}

}  // namespace
