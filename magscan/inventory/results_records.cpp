/*
 * Formats a selected survey's 86-column line and an area file's location line with the fixed-width
 * writers. The family arrives as text.
 */
#include "magscan/inventory/results_records.h"

#include "magscan/format/fixed_format.h"

std::string SurveyRecordLine(std::string_view family, const SurveyRecordFields& fields) {
    std::string line = fixed::A(fields.keld, 8);
    line.append(fixed::X(1));
    line.append(fixed::A(fields.survey_id, 8));
    line.append(fixed::I(fields.location, 7));
    line.append(fixed::I(fields.digital_records, 7));
    line.append(fixed::I(fields.first_record, 7));
    line.append(fixed::I(fields.last_record, 7));
    line.append(fixed::X(1));
    line.append(fixed::A(fields.volume, 4));
    // Only the exact text "trk" gets the flag columns. Any other family gets 22 blanks, which
    // keeps the data file at 73-80.
    if (family == "trk") {
        line.append(fixed::X(1));
        line.append(fixed::A(fields.trk_flags, 20));
        line.append(fixed::X(1));
    } else {
        line.append(fixed::X(22));
    }
    line.append(fixed::A(fields.data_file, 8));
    for (const std::int16_t rule : fields.rules) line.append(fixed::I(rule, 1));
    return line;
}

std::string LocationRecordLine(std::int32_t location) { return fixed::I(location, 7); }
