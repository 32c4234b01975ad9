/*
 * Maps the raw text of the criteria file onto the enums of CriteriaSet: the column-1 flag
 * character of a group line and the word of the TYPE group.
 */
#include "magscan/criteria/criteria_set.h"

GroupFlag GroupFlagOf(char column_1) {
    // Only blank, '+' and '-' are recognised; every other character gives Other.
    switch (column_1) {
        case ' ': return GroupFlag::Absent;
        case '+': return GroupFlag::Include;
        case '-': return GroupFlag::Exclude;
        default: return GroupFlag::Other;
    }
}

KindOfData KindOfDataOf(std::string_view DataKind) {
    // Matching is exact, so lower case gives Other.
    if (DataKind == "ANAL") return KindOfData::Analog;
    if (DataKind == "DIGI") return KindOfData::Digital;
    if (DataKind == "BOTH") return KindOfData::Both;
    if (DataKind == "INCL") return KindOfData::Including;
    if (DataKind == "ONLY") return KindOfData::Only;
    return KindOfData::Other;
}
