/*
 * Checks how lines of the form identifier=text become a table, and how entries are looked up and
 * filled in. Parsing returns the table together with an error text and a line number, so a failed
 * read still hands over the entries before the fault. Lookups of unknown identifiers return the
 * identifier and log an error.
 */
#include "platform/ui/text_table.h"

#include <gtest/gtest.h>

#include "support/logged_errors.h"

namespace {

using platform::ui::TextTable;

TEST(TextTable, ReadsEntriesByTheFirstEqualsSignAndSkipsCommentsAndPlainLines) {
    const auto read = TextTable::parse("# a=comment\r\n"
                                       "play=Play\r\n"
                                       "no equals sign here\n"
                                       "sum=1+1=2\n"
                                       "empty=\n"
                                       "twoLines=Not enough\\ndiamonds!");
    EXPECT_TRUE(read.error.empty());
    const TextTable& table = read.table;
    // Play, sum, empty and twoLines count. The last line has no line end and is read all the same.
    EXPECT_EQ(table.size(), 4u);
    EXPECT_FALSE(table.contains("# a"));
    EXPECT_EQ(table.get("play"), "Play");  // the CR of CR LF is not part of the text
    EXPECT_EQ(table.get("sum"), "1+1=2");
    EXPECT_EQ(table.get("empty"), "");
    EXPECT_EQ(table.get("twoLines"), "Not enough\ndiamonds!");
}

TEST(TextTable, ARepeatedIdentifierStopsAtItsLineKeepingTheEntriesBefore) {
    const auto read = TextTable::parse("a=1\nb=2\na=3\nc=4\n");
    EXPECT_EQ(read.errorLine, 3);
    EXPECT_NE(read.error.find("\"a\""), std::string::npos);
    EXPECT_EQ(read.table.get("a"), "1");
    EXPECT_TRUE(read.table.contains("b"));
    EXPECT_FALSE(read.table.contains("c"));
}

TEST(TextTable, AnUnknownIdentifierShowsItselfAndPlaceholdersAreFilled) {
    TextTable table;
    table.set("continueFor", "Continue for {price} {price}?");
    EXPECT_EQ(table.format("continueFor", {{"price", "5"}}), "Continue for 5 5?");
    const test_support::ExpectLoggedError expect("no entry \"noSuchText\"");
    EXPECT_EQ(table.get("noSuchText"), "noSuchText");
    // A brace that is not closed stays in the text as it is.
    EXPECT_EQ(platform::ui::fillPlaceholders("{a} and {", {{"a", "x"}}), "x and {");
}

}  // namespace
