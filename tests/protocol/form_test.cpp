/*
 * Checks the form text format in both directions: integers to and from decimal text, and field
 * lists to and from a percent-encoded body. encodeForm and decodeForm are tested apart on literal
 * text and then together in a round trip. Decoding is the more tolerant side, taking "+" for a
 * space and pieces without "=", yet it refuses a body outright when an escape, a name or a limit
 * is broken. Callers have to look at the status first, since a refused body comes back with no
 * fields.
 */
#include "protocol/form.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using protocol::decodeForm;
using protocol::FormDecodeResult;
using protocol::FormField;

// The minimum is the delicate case: its magnitude does not fit in 32 bits, so code that negates
// first would overflow.
TEST(FormIntegers, TravelAsPlainDecimalText) {
    EXPECT_EQ(protocol::encodeInteger(-5), "-5");
    EXPECT_EQ(protocol::encodeInteger(0), "0");
    EXPECT_EQ(protocol::encodeInteger(11111), "11111");
    EXPECT_EQ(protocol::encodeInteger(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// A sign and leading zeros are accepted, but the whole text must be the number: a space on either
// side, a fraction or an exponent refuses it. The range is tested at both limits and one step past
// each, so a wrapped or clamped result would show.
TEST(FormIntegers, ParseOnlyDecimalIntegersThatFitThirtyTwoBits) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocol::parseInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

// A space is written as %20, never as "+", though the decoder accepts both. Text is escaped byte
// by byte, so the two UTF-8 bytes C3 A9 become two escapes.
TEST(FormEncoding, PercentEncodesEverythingButUnreservedBytes) {
    const std::vector<FormField> fields = {{"name", "k.L lO#k"}, {"ps", "a&b=c"}, {"x", "\xC3\xA9"}};
    EXPECT_EQ(protocol::encodeForm(fields), "name=k.L%20lO%23k&ps=a%26b%3Dc&x=%C3%A9");
}

// The last field is named "+" and holds "%". Left unescaped, the name would read back as a space
// and the value as a broken escape.
TEST(FormDecoding, ReadsBackWhatWasEncodedInOrder) {
    const std::vector<FormField> fields = {
        {"name", "Zo\xC3\xABy \"quoted\" & 'x' = 1;--"}, {"distance", "-5"}, {"empty", ""}, {"+", "%"}};
    const FormDecodeResult result = decodeForm(protocol::encodeForm(fields));
    ASSERT_EQ(result.status, FormDecodeResult::Status::ok) << result.error;
    EXPECT_EQ(result.form.fields, fields);
}

// A piece without "=" is a field with an empty value, and the empty piece between the two "&" is
// skipped. has() is what separates an absent field from an empty one.
TEST(FormDecoding, AcceptsPlusAsSpaceAndPiecesWithoutEquals) {
    const FormDecodeResult result = decodeForm("a=x+y&flag&&b=%41");
    ASSERT_EQ(result.status, FormDecodeResult::Status::ok);
    EXPECT_EQ(result.form.find("a"), "x y");
    EXPECT_EQ(result.form.find("flag"), "");
    EXPECT_EQ(result.form.find("b"), "A");
    EXPECT_FALSE(result.form.has("c"));
}

TEST(FormDecoding, RefusesBrokenOrAmbiguousForms) {
    using Status = FormDecodeResult::Status;
    struct Case {
        const char* body;
        Status expected;
    };
    const Case cases[] = {
        {"a=%", Status::badEscape},       {"a=%4", Status::badEscape},   {"a=%zz", Status::badEscape},
        {"%g1=1", Status::badEscape},     {"a=1&a=2", Status::duplicateField},
        {"=1", Status::emptyName},        {"a=1&=2", Status::emptyName},
    };
    for (const Case& c : cases) {
        const FormDecodeResult result = decodeForm(c.body);
        EXPECT_EQ(result.status, c.expected) << c.body;
        // Holds even for "a=1&a=2", where the first field was fine by itself: no partial form is
        // handed out.
        EXPECT_TRUE(result.form.fields.empty()) << c.body;
        EXPECT_FALSE(result.error.empty()) << c.body;
    }
}

// Each refused body breaks exactly one limit by one: three fields against two, five name bytes
// against four, four value bytes against three.
TEST(FormDecoding, EnforcesItsLimits) {
    protocol::FormLimits limits;
    limits.maxFields = 2;
    limits.maxNameBytes = 4;
    limits.maxValueBytes = 3;
    EXPECT_EQ(decodeForm("a=1&b=2&c=3", limits).status, FormDecodeResult::Status::tooManyFields);
    EXPECT_EQ(decodeForm("abcde=1", limits).status, FormDecodeResult::Status::nameTooLong);
    EXPECT_EQ(decodeForm("a=1234", limits).status, FormDecodeResult::Status::valueTooLong);
    // The limit counts decoded bytes: three escapes are three bytes.
    EXPECT_EQ(decodeForm("a=%41%42%43", limits).status, FormDecodeResult::Status::ok);
    // Exactly at the limits for field count, name and value, so the limits are inclusive.
    EXPECT_EQ(decodeForm("abcd=123&b=", limits).status, FormDecodeResult::Status::ok);
}

TEST(FormDecoding, AnEmptyBodyIsAnEmptyForm) {
    const FormDecodeResult result = decodeForm("");
    EXPECT_EQ(result.status, FormDecodeResult::Status::ok);
    EXPECT_TRUE(result.form.fields.empty());
}

}  // namespace
