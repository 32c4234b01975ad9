#pragma once
// The lines a selected survey adds to the results file (or, in an AREAS run, to the area file).
// A later search reads back columns 1-8 (KELD number) and 18-24 (location) of a survey line.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct SurveyRecordFields {
    std::string keld;       // 8 characters
    std::string survey_id;  // 8 characters
    std::int32_t location = 0;
    std::int32_t digital_records = 0;  // whole survey
    std::int32_t first_record = 0;
    std::int32_t last_record = 0;
    std::string volume;     // 4 characters
    std::string trk_flags;  // 20 characters, "trk" only
    std::string data_file;  // 8 characters
    std::array<std::int16_t, 6> rules{};
};

// The 86-character survey line of the "aro" or "trk" family.
std::string SurveyRecordLine(std::string_view family, const SurveyRecordFields& fields);
// The location line of an area file.
std::string LocationRecordLine(std::int32_t location);
