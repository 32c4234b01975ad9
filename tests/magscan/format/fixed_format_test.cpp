/*
 * Checks that numbers and text are written into fixed-width fields by the writers in the fixed
 * namespace, and read back by FixedColumns and the two field readers, using expected column
 * strings and fields with blanks, signs, stray characters and overflow.
 */
#include "magscan/format/fixed_format.h"

#include <gtest/gtest.h>

#include "magscan/format/fixed_columns.h"

TEST(FixedFormat, IntegerFields) {
    struct Case { long long v; int w; int m; const char* out; };
    const Case cases[] = {
        {42, 5, 1, "   42"},    {-42, 5, 1, "  -42"}, {12345, 4, 1, "****"}, {7, 2, 2, "07"},
        {2026, 4, 1, "2026"},    {0, 4, 1, "   0"},   {-7, 4, 2, " -07"},   {10000000, 7, 1, "*******"},
        {0, 2, 2, "00"},
    };
    // Streaming the value after each check names the failing case in the test output, since the
    // loop over the table reports no index of its own.
    for (const auto& c : cases) EXPECT_EQ(fixed::I(c.v, c.w, c.m), c.out) << c.v;
}

TEST(FixedFormat, FixedPointRoundsExactValueHalvesAwayFromZero) {
    struct Case { double v; int w; int d; const char* out; };
    const Case cases[] = {
        {45.125, 7, 3, " 45.125"},
        {0.5, 6, 0, "     1"},
        {2.5, 6, 0, "     3"},
        {-2.5, 6, 0, "    -3"},
        {0.125, 6, 2, "  0.13"},   // exact tie in binary
        {0.11f, 6, 1, "   0.1"},
        {static_cast<float>(170.0), 8, 3, " 170.000"},
        {-0.0004, 7, 3, " -0.000"},
        {-99.0, 7, 3, "-99.000"},
        {-180.0, 7, 3, "*******"},
        {1.0005f, 7, 3, "  1.000"},  // the float lies below the tie
        {999.9999, 6, 1, "1000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixed::F(c.v, c.w, c.d), c.out) << c.v;
}

TEST(FixedFormat, TextFields) {
    EXPECT_EQ(fixed::A("abc", 5), "abc  ");
    EXPECT_EQ(fixed::A("abcdef", 3), "abc");
    EXPECT_EQ(fixed::X(3), "   ");
    EXPECT_EQ(fixed::trimmed("ab  "), "ab");
    // nearest takes halves away from zero on both sides of zero: 2.5 gives 3 and -2.5 gives -3,
    // not the even neighbours 2 and -2.
    EXPECT_EQ(fixed::nearest(2.5), 3);
    EXPECT_EQ(fixed::nearest(-2.5), -3);
}

TEST(FixedColumns, CharacterFieldsStandAsTheyAreAndShortLinesArePadded) {
    const FixedColumns line("AB 12 -3");
    // Columns are counted from 1, and both ends are included: columns 1 to 2 of "AB 12 -3" are
    // "AB".
    EXPECT_EQ(line.text(1, 2), "AB");
    // Columns 7 to 10 run past the eight-character line, so the two columns beyond its end come
    // back as blanks.
    EXPECT_EQ(line.text(7, 10), "-3  ");
    EXPECT_EQ(line.at(40), ' ');
    // A carriage return left of a line end is a blank, so that a field written back at the end of
    // a line reads back the same.
    EXPECT_EQ(FixedColumns("aro001\r\r").text(1, 8), "aro001  ");
}

TEST(FixedColumns, NumericFields) {
    struct Case { const char* field; bool ok; int value; };
    const Case integers[] = {
        {"   12", true, 12}, {" 1 2 ", true, 12}, {"     ", true, 0}, {"  -3 ", true, -3},
        {"+7", true, 7},     {"12a", false, 0},   {"1-2", false, 0},  {"-", false, 0},
        {"99999999999", false, 0},
    };
    // Inner blanks are ignored, so " 1 2 " reads as 12, and an all-blank field reads as 0; a
    // letter, a sign after a digit, a lone sign, or a value too large for an int gives no value.
    for (const auto& c : integers) {
        const auto value = read_integer_field(c.field);
        EXPECT_EQ(value.has_value(), c.ok) << c.field;
        // The value is dereferenced only when both the case and the reader say it exists, so a
        // mismatch reported above cannot also dereference an empty optional here.
        if (c.ok && value) { EXPECT_EQ(*value, c.value) << c.field; }
    }
    struct FixedCase { const char* field; int d; bool ok; double value; };
    const FixedCase reals[] = {
        {"45125", 3, true, 45.125}, {" 45.1", 3, true, 45.1}, {"-12345", 3, true, -12.345},
        {"      ", 3, true, 0.0},   {"1.5e2", 3, true, 150.0}, {"abc", 3, false, 0.0}, {"1.2.3", 3, false, 0.0},
    };
    // A field without a written point takes d implied decimals: "45125" with d = 3 is 45.125 and
    // "-12345" is -12.345, while " 45.1" and "1.5e2" keep the value they spell out.
    for (const auto& c : reals) {
        const auto value = read_fixed_point_field(c.field, c.d);
        EXPECT_EQ(value.has_value(), c.ok) << c.field;
        if (c.ok && value) { EXPECT_DOUBLE_EQ(*value, c.value) << c.field; }
    }
}
