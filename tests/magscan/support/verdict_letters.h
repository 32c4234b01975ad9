#pragma once
// Verdicts written as the one-letter codes the tables use: y pass, n reject, S and P skip ahead,
// X end of the walk, blank.
#include <ostream>
#include <stdexcept>

#include "magscan/inventory/pre_filters.h"

inline SurveyVerdict Verdict(char letter) {
    switch (letter) {
        case 'y': return SurveyVerdict::Pass;
        case 'n': return SurveyVerdict::Reject;
        case 'S': return SurveyVerdict::SkipSource;
        case 'P': return SurveyVerdict::SkipProject;
        case 'X': return SurveyVerdict::EndWalk;
        case ' ': return SurveyVerdict::Blank;
    }
    throw std::invalid_argument("no verdict letter");
}

inline void PrintTo(SurveyVerdict verdict, std::ostream* out) {
    constexpr const char* kLetters = "ynSPX ";
    *out << '\'' << kLetters[static_cast<int>(verdict)] << '\'';
}
