#pragma once
// The header file of an MGD77T cruise (".h77t": a tab-separated header line of field names, then
// one record per cruise) and the 24 header lines of 80 characters an inventory block keeps of it.
#include <map>
#include <string>
#include <vector>

namespace tracks {

// One cruise's header record: field name to value.
using HeaderRecord = std::map<std::string, std::string>;

// The records of a header file by survey identifier (SURVEY_ID). Throws builder::InputError when
// the file cannot be read or has no SURVEY_ID column.
std::map<std::string, HeaderRecord> ReadMgd77tHeaders(const std::string& path);

// The header file beside a track file: FILE.m77t[.xz|.gz] gives FILE.h77t (also compressed), when
// one exists; empty otherwise.
std::string HeaderFileBeside(const std::string& track_file);

// The block's header lines (at most 24 of at most 80 characters): line 1 the survey identifier
// and source institution, line 2 the platform type, name (columns 19-39, where platform words are
// looked for) and country, line 3 the project (columns 1-58, where project words are looked for)
// and funding, then one line each for chief scientist, departure, arrival, navigation,
// bathymetry, magnetics, gravity and seismic instruments, area, data centre, and the additional
// documentation wrapped over the remaining lines.
std::vector<std::string> Mgd77tHeaderLines(const HeaderRecord& record);

}  // namespace tracks
