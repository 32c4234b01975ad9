#include "tools/tracks/delimited_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Quoted fields with doubled quotes are unquoted into strings of the row's own; every such field
// must stay readable however many the line holds (the strings must not move as more are added).
TEST(DelimitedRow, QuotedFieldsWithDoubledQuotesStayReadable) {
    struct Case {
        std::string line;
        char delimiter;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {R"(a,"b ""1""","c",d)", ',', {"a", R"(b "1")", "c", "d"}},
        {R"("""a""";"""b""";"""c""";"""d""";"""e""";"""f""";"""g""";"""h""";"""i""")", ';',
         {R"("a")", R"("b")", R"("c")", R"("d")", R"("e")", R"("f")", R"("g")", R"("h")", R"("i")"}},
        {"\"x\"\"\"\t \"\"\"y\"\t z ", '\t', {"x\"", "\"y", "z"}},
    };
    tracks::DelimitedRow row;
    for (const auto& c : cases) {
        ASSERT_TRUE(row.split(c.line, c.delimiter)) << c.line;
        ASSERT_EQ(row.size(), c.fields.size()) << c.line;
        for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(row[i], c.fields[i]) << c.line << " field " << i;
    }
}

}  // namespace
