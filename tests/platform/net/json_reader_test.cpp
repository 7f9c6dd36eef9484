/*
 * Checks how reply text is sorted into three outcomes: no JSON at all, malformed JSON, or a value.
 * parseJsonText reports the outcome with an optional value, while parseJson gives the optional
 * alone. A value is then read by key or position, where a miss yields a null value instead of a
 * failure, and converted by text(), integer() or int32(), which give an empty optional when the
 * content does not fit. The tests also read the captured log, because malformed text must leave
 * exactly one line and text without JSON none.
 */
#include "platform/net/json_reader.h"

#include "platform/core/log.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::net::JsonParse;
using platform::net::parseJson;
using platform::net::parseJsonText;

// Keeps log lines off stderr while a test runs; the capture still receives them. The destructor
// switches stderr on unconditionally rather than restoring an earlier setting.
class JsonReaderTest : public ::testing::Test {
protected:
    JsonReaderTest() { platform::log::setStderrEnabled(false); }
    ~JsonReaderTest() override { platform::log::setStderrEnabled(true); }
    platform::log::Capture log;
};

TEST_F(JsonReaderTest, TextWithoutObjectOrArrayIsNothingAndNotLogged) {
    // 42, "text", null and true are valid JSON on their own but still count as noJson: only text
    // holding an object or array is treated as a JSON reply.
    for (const std::string text : {"", "   \r\n\t", "new update-1.4", "42", "-5", "\"text\"", "null", "true",
                                   "\xEF\xBB\xBF", "You are 12th", "<html>busy</html>"}) {
        SCOPED_TRACE(text);
        const JsonParse parsed = parseJsonText(text);
        EXPECT_EQ(parsed.outcome, JsonParse::Outcome::noJson);
        EXPECT_FALSE(parsed.value.has_value());
        EXPECT_FALSE(parseJson(text).has_value());
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JsonReaderTest, MalformedTextIsNothingAndLogsOneLine) {
    const test_support::ExpectLoggedError expect("json: malformed reply");
    // The faults covered are text cut short, a missing value, trailing commas, content after the
    // first complete value, single quotes, and a byte that is not valid UTF-8.
    for (const std::string text : {"{", "[1, 2", "{\"name\": }", "{\"a\": 1,}", "{\"a\": 1} trailing", "[1] [2]",
                                   "{'a': 1}", "{\"a\": \"\xFF\"}", "{\"employees\":[{\"name\":\"x\"},]}"}) {
        SCOPED_TRACE(text);
        // The capture lives as long as the whole test, so it is emptied for each text; otherwise
        // the count of one would fail at the second case.
        log.clear();
        const JsonParse parsed = parseJsonText(text);
        EXPECT_EQ(parsed.outcome, JsonParse::Outcome::malformed);
        EXPECT_FALSE(parsed.value.has_value());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("malformed"), std::string::npos);
    }
}

TEST_F(JsonReaderTest, LoggedLineNeverQuotesTheReply) {
    const test_support::ExpectLoggedError expect("json: malformed reply");
    // The fault comes right after the token, so a message that quoted the input near the error
    // would contain it.
    parseJsonText(R"({"name":"ann","token":"s3cr3t-t0ken" oops})");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("s3cr3t"), std::string::npos) << log.lines()[0];
}

TEST_F(JsonReaderTest, ObjectReadsByKey) {
    // The byte order mark and the blanks around the object must be skipped, not taken for a fault.
    const auto record = parseJson("\xEF\xBB\xBF  {\"name\":\"Zoë\",\"score\":\"120\",\"jewel\":7,\"extra\":null}\n");
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->isObject());
    EXPECT_EQ(record->size(), 4u);
    EXPECT_TRUE(record->has("name"));
    EXPECT_FALSE(record->has("ps"));
    EXPECT_EQ((*record)["name"].text(), "Zoë");
    // "120" is sent as a string and 7 as a number; integer() reads both forms alike.
    EXPECT_EQ((*record)["score"].integer(), 120);
    EXPECT_EQ((*record)["jewel"].integer(), 7);
    EXPECT_TRUE((*record)["extra"].isNull());
    // A missing key and an explicit null both read as null. Only the explicit one counts in size()
    // and appears in keys().
    EXPECT_TRUE((*record)["missing"].isNull());
    EXPECT_FALSE((*record)["missing"].integer().has_value());
    // Keys come back sorted, not in the order of the reply, which was name, score, jewel, extra.
    EXPECT_EQ(record->keys(), (std::vector<std::string>{"extra", "jewel", "name", "score"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JsonReaderTest, NestedArraysReadByPosition) {
    const auto board = parseJson(R"({"employees":[{"name":"a","distance":"10"},{"name":"b","distance":"5"}],
                                     "grid":[[1,2],[3,[4,5]],[]]})");
    ASSERT_TRUE(board.has_value());
    const auto rows = (*board)["employees"];
    ASSERT_TRUE(rows.isArray());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["name"].text(), "a");
    EXPECT_EQ(rows[1]["distance"].integer(), 5);
    // There are two rows, so position 2 is one past the end and reads as null.
    EXPECT_TRUE(rows[2].isNull());
    EXPECT_TRUE(rows["name"].isNull());  // a key of an array reads as nothing
    EXPECT_TRUE(rows[0][0].isNull());    // a position in an object too

    const auto grid = (*board)["grid"];
    EXPECT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0][1].integer(), 2);
    // grid[1] is [3,[4,5]], its element 1 is [4,5], and element 0 of that is 4.
    EXPECT_EQ(grid[1][1][0].integer(), 4);
    EXPECT_EQ(grid[1][1].size(), 2u);
    // An empty array stays an array of size 0 and does not collapse into null.
    EXPECT_TRUE(grid[2].isArray());
    EXPECT_EQ(grid[2].size(), 0u);

    const auto top = parseJson("[[], {\"k\": [true]}]");
    ASSERT_TRUE(top.has_value());
    EXPECT_TRUE(top->isArray());
    EXPECT_EQ((*top)[1]["k"][0].text(), "true");
}

TEST_F(JsonReaderTest, ValuesOutliveTheParsedResult) {
    platform::net::JsonValue row;
    {
        const auto board = parseJson(R"({"employees":[{"name":"kept"}]})");
        ASSERT_TRUE(board.has_value());
        // `board` is destroyed at the end of this block. Reading `row` afterwards shows that a
        // nested value keeps what it needs alive, so it can be stored beyond the parse.
        row = (*board)["employees"][0];
    }
    EXPECT_EQ(row["name"].text(), "kept");
}

TEST_F(JsonReaderTest, IntegerFieldsAcceptNumbersAndDecimalTextOnly) {
    struct Case {
        std::string json;
        std::optional<std::int64_t> expected;
    };
    // Text may carry one sign and leading zeros, so "+3" is 3 and "007" is 7, but no blanks,
    // fraction or base prefix. 1.0 and 1e3 are refused although their values are whole.
    // "9223372036854775808" is one past the 64-bit maximum and gives nothing instead of wrapping.
    const std::vector<Case> cases = {
        {"12", 12},
        {"-5", -5},
        {"0", 0},
        {"\"12\"", 12},
        {"\"-5\"", -5},
        {"\"+3\"", 3},
        {"\"007\"", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"\"-9223372036854775808\"", std::numeric_limits<std::int64_t>::min()},
        {"\"9223372036854775808\"", std::nullopt},
        {"2.5", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"\"2.5\"", std::nullopt},
        {"\"12a\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\" 4\"", std::nullopt},
        {"\"4 \"", std::nullopt},
        {"\"-\"", std::nullopt},
        {"\"+-1\"", std::nullopt},
        {"\"0x10\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"{\"a\":1}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Wrapped in an object because a bare scalar such as 12 would be reported as noJson and
        // never reach integer().
        const auto wrapped = parseJson("{\"v\":" + c.json + "}");
        ASSERT_TRUE(wrapped.has_value());
        EXPECT_EQ((*wrapped)["v"].integer(), c.expected);
    }
}

TEST_F(JsonReaderTest, Int32StopsAtTheRangeOfTheStore) {
    const auto record = parseJson(R"({"max":"2147483647","min":-2147483648,"over":2147483648,"under":"-2147483649"})");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ((*record)["max"].int32(), std::numeric_limits<int>::max());
    EXPECT_EQ((*record)["min"].int32(), std::numeric_limits<int>::min());
    // 2147483648 and -2147483649 lie one step outside the 32-bit range; they give nothing and are
    // neither clamped nor wrapped.
    EXPECT_FALSE((*record)["over"].int32().has_value());
    EXPECT_FALSE((*record)["under"].int32().has_value());
    // The same number fits in 64 bits, so only the narrower read fails.
    EXPECT_EQ((*record)["over"].integer(), 2147483648LL);
}

TEST_F(JsonReaderTest, TextOfScalars) {
    const auto values = parseJson(R"(["word", 3, -4, 2.5, false, null, [], {}])");
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ((*values)[0].text(), "word");
    EXPECT_EQ((*values)[1].text(), "3");
    EXPECT_EQ((*values)[2].text(), "-4");
    EXPECT_EQ((*values)[3].text(), "2.5");
    EXPECT_EQ((*values)[4].text(), "false");
    // Null, arrays and objects have no text: the optional is empty, and null does not become the
    // word "null".
    EXPECT_FALSE((*values)[5].text().has_value());
    EXPECT_FALSE((*values)[6].text().has_value());
    EXPECT_FALSE((*values)[7].text().has_value());
}

TEST_F(JsonReaderTest, HostileNestingIsRefusedAsMalformed) {
    const test_support::ExpectLoggedError expect("nested deeper than 256 levels");
    // Far beyond the limit of 256. A parser that recursed once per bracket without a limit could
    // run out of stack here.
    const std::size_t depth = 100'000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(parseJsonText(deep).outcome, JsonParse::Outcome::malformed);
    EXPECT_EQ(log.lines().size(), 1u);

    // Exactly maxJsonDepth levels still parse, so the limit itself is allowed.
    const std::size_t allowed = platform::net::maxJsonDepth;
    const std::string fine = std::string(allowed, '[') + std::string(allowed, ']');
    EXPECT_EQ(parseJsonText(fine).outcome, JsonParse::Outcome::value);
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "{\"a\":\"" + std::string(1000, '[') + "\\\"\"}";
    const auto parsed = parseJson(quoted);
    ASSERT_TRUE(parsed.has_value());
    // 1000 brackets plus the escaped quote make 1001 characters; the escaped quote must not end
    // the string early.
    EXPECT_EQ((*parsed)["a"].text()->size(), 1001u);
}

}  // namespace
