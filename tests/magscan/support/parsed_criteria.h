#pragma once
// A criteria file given as lines, read without a run: the criteria, the report of its groups and
// the error that ended the reading.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "magscan/criteria/criteria_file.h"
#include "magscan/criteria/criteria_report.h"
#include "magscan/format/fixed_format.h"

// The lines joined with line ends, as a criteria or results file holds them.
inline std::string FileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text.append(line).append("\n");
    return text;
}

inline RunContext ContextOf(const std::string& data_base, const std::string& key, std::int32_t run_date) {
    RunContext run;
    run.DataBase = fixed::A(data_base, 6);
    run.SearchKey = fixed::A(key, 8);
    run.SearchKeyLength = static_cast<int>(key.size());
    run.RunDate = run_date;
    return run;
}

struct ParsedCriteria {
    explicit ParsedCriteria(const std::vector<std::string>& lines, const std::string& data_base = "aro001",
                            const std::string& key = "SRCH01", std::int32_t run_date = 20260704)
        : run(ContextOf(data_base, key, run_date)), file(ParseCriteria(FileText(lines), run, "SRCH01.cri")) {}

    const CriteriaSet& criteria() const { return file.criteria; }
    bool failed() const { return file.error.has_value(); }
    // The report lines of every group read, in file order.
    std::vector<std::string> report() const {
        std::vector<std::string> lines;
        for (const CriteriaGroup& group : file.groups) {
            const std::vector<std::string> more = ReportLines(group, run);
            lines.insert(lines.end(), more.begin(), more.end());
        }
        return lines;
    }

    RunContext run;
    CriteriaFile file;
};
