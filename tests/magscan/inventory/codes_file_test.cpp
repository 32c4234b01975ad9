// The codes file both ways: its lines as the builder writes them, and project names read from text.
#include "magscan/inventory/codes_file.h"

#include <gtest/gtest.h>

#include "tests/magscan/support/parsed_criteria.h"

TEST(CodesFile, NamesByCodeTheUnlistedLineOrBlanks) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* code;
        std::string project;
    };
    const std::vector<std::string> codes = {CodesLine("AB12", "North Sea Aero"), CodesLine("CD34", "Labrador"),
                                            CodesLine("ZZZZ", "Other projects")};
    const Case cases[] = {
        {"listed", codes, "CD34", "Labrador       "},
        {"unlisted takes the ZZZZ line", codes, "EF56", "Other projects "},
        {"listed after ZZZZ is never reached", {CodesLine("ZZZZ", "Other"), CodesLine("AB12", "Late")}, "AB12",
         "Other          "},
        {"no ZZZZ line names with blanks", {CodesLine("AB12", "North Sea Aero")}, "EF56", std::string(15, ' ')},
        {"short lines read as blank-padded", {"AB12 North", "ZZZZ"}, "AB12", "North          "},
    };
    for (const auto& c : cases) {
        TextInput file;
        file.open_text("aro001.cod", FileText(c.lines));
        EXPECT_EQ(ProjectName(file, c.code), c.project) << c.name;
        // The file is read from its first line for every project.
        EXPECT_EQ(ProjectName(file, c.code), c.project) << c.name;
    }
    EXPECT_EQ(CodesLine("AB1", "A name longer than fifteen"), "AB1  A name longer t");
}
