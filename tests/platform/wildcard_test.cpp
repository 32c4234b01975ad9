/*
 * Checks platform::wildcard_match against a table: a star matches any run of characters, even
 * none; a question mark matches exactly one; letters match without regard to case; "*.*" also
 * matches names with no dot; and "*." matches only names without an extension, as in Windows
 * listings.
 */
#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcard, MatchesAsWindowsListingsDo) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "README", true},        {"*.*", "a.b.c", true},       {"*", ".hidden", true},
        {"*.b00", "COAST.B00", true},   {"*.b00", "coast.b001", false}, {"hydcst*.*", "HYDCST", true},
        {"hydcst*.*", "hydven.ccd", false}, {"ST5UNST.*", "st5unst.001", true}, {"a?c", "abc", true},
        {"a?c", "ac", false},           {"*.", "noext", true},        {"*.", "has.ext", false},
        {"**a*", "xxa", true},          {"", "", true},               {"", "x", false},
    };
    // The streamed pattern and name label the failing case, since one loop runs the whole table.
    for (const auto& c : cases) EXPECT_EQ(platform::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
