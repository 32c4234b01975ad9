#pragma once
// The criteria file: groups of fixed-column lines, each begun by a group line (flag character in
// column 1, group name in columns 2-5), read into the CriteriaSet. Reading needs no run: it takes
// the file's lines (from a file or from text) and the command line it is checked against, and
// returns the criteria, the groups in file order for the criteria report, and the error that ended
// the reading, if one did.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "magscan/criteria/criteria_set.h"
#include "magscan/format/run_context.h"
#include "magscan/format/search_error.h"
#include "magscan/format/text_files.h"

enum class GroupName {
    Key, Title, Data, Subset, Type, Sources, ProjectWords, PlatformWords, KeldIds, SurveyIds, Years, Polygons,
    Parameters, Dates, End,
};

// One group as read, with what the criteria report shows of it. A group the error cut short holds
// what was read before the error.
struct CriteriaGroup {
    GroupName name = GroupName::End;
    GroupFlag flag = GroupFlag::Absent;
    // TITL: the title; DATA: the data base name (48); SUBS: the subset name; TYPE: the data kind;
    // SOUR: the codes; PROJ, PLAT: the words; KELD, SURV: the identifiers.
    std::vector<std::string> entries;
    std::vector<std::string> source_names;  // SOUR: the 15-character name of each code
    std::int32_t from = 0, to = 0;          // YEAR: years; DATE: dates
    std::vector<std::vector<Vertex>> polygons;  // POLY: each polygon begun, its vertices as read
    bool parameters_read = false;               // PARA: its digit line was read into the criteria
    std::array<std::int16_t, 12> parameters{};
};

struct CriteriaFile {
    CriteriaSet criteria;
    std::vector<CriteriaGroup> groups;
    std::optional<SearchError> error;
    // Likely mistakes the file was read on with ("criteria file NAME line N: what"), for standard
    // error; they change nothing of the search.
    std::vector<std::string> warnings;
};

// LoadCriteria's reading: the criteria from the first line to the END group, checked against the
// search key and the data base code of `run`, whose family chooses the default parameters. At the
// end the identifier list is sorted.
CriteriaFile ParseCriteria(TextInput& file, const RunContext& run);
// The same from text, read as a criteria file of the given name.
CriteriaFile ParseCriteria(std::string_view text, const RunContext& run, std::string name = "criteria");
