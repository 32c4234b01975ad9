#pragma once
// Captions and messages that several places of the search show, spelled once, as the system
// spells them.
#include <string_view>

inline constexpr std::string_view kWierdErrorCaption = "WIERD ERROR!";
inline constexpr std::string_view kSetupErrorCaption = "SETUP ERROR!";
inline constexpr std::string_view kInventoryErrorCaption = "INVENTORY ERROR!";
inline constexpr std::string_view kCriteriaErrorCaption = "RE-DO CRITERIA SELECTION!";
inline constexpr std::string_view kAreaErrorCaption = "WHAT-YOU-DOIN?";

inline constexpr std::string_view kNoDataMessage = "No data with these criteria found";
