#pragma once
// Where every field of an inventory lies: the one table that the search's reader and the
// inventory builder's writer share. The file is a sequence of fixed-length records numbered from 1,
// record r beginning at byte (r - 1) x the record length; a location is a record number. Integers
// are little-endian two's complement (I4, I2), text fields blank-padded 8-bit characters.
#include <cstdint>

namespace inventory_layout {

// Record lengths: 24 bytes for the "aro" and "trk" families; "hyd" inventories have 12-byte
// records, which hold a header but no survey block.
inline constexpr int kRecordLength = 24;
inline constexpr int kHydRecordLength = 12;

// Record 1, the inventory header: loceof, loc1st, a number the search does not use, the version
// and DateSorted, each I4.
inline constexpr int kLoceofByte = 0;
inline constexpr int kLoc1stByte = 4;
inline constexpr int kUnnamedByte = 8;
inline constexpr int kVersionByte = 12;
inline constexpr int kDateSortedByte = 16;
inline constexpr int kHeaderBytes = 20;

// A survey block at location L, by record offset from L.
// L: six I4; the search reads the next location, the SkipLink and the date added.
inline constexpr int kNextLocationNumber = 2;
inline constexpr int kSkipLinkNumber = 3;
inline constexpr int kDateAddedNumber = 5;
inline constexpr int kHeadNumbers = 6;
// L+1: KELD number (8), survey identifier (8), digital records I4, track miles I4.
inline constexpr int kIdentRecord = 1;
inline constexpr int kKeldByte = 0, kKeldLength = 8;
inline constexpr int kSurveyIdByte = 8, kSurveyIdLength = 8;
inline constexpr int kDigitalRecordsByte = 16;
inline constexpr int kTrackMilesByte = 20;
// L+2: availability codes (12), volume field (4), data file (8).
inline constexpr int kCodesRecord = 2;
inline constexpr int kAvailabilityByte = 0, kAvailabilityLength = 12;
inline constexpr int kVolumeByte = 12, kVolumeLength = 4;
inline constexpr int kDataFileByte = 16, kDataFileLength = 8;
// The block's head as the walk reads it: record L whole, the first 16 bytes of L+1 and L+2.
inline constexpr int kHeadBytes = 2 * kRecordLength + 16;
// L+3: corner 1 latitude, corner 2 latitude, corner 1 longitude, corner 2 longitude, first year,
// last year, each I2.
inline constexpr int kCornersRecord = 3;
inline constexpr int kCorner1LatByte = 0, kCorner2LatByte = 2, kCorner1LonByte = 4, kCorner2LonByte = 6;
inline constexpr int kFirstYearByte = 8, kLastYearByte = 10;
inline constexpr int kYearsBytes = 12;
// The block body the matching reads: 60 bytes from L+1 (L+1 to the years of L+3).
inline constexpr int kBodyBytes = 60;
// "trk" only, from L+4: records and miles of slots 2 to 6 (ten I4), two I4 not read, 20 flags.
inline constexpr int kTrkPairsRecord = 4;
inline constexpr int kTrkFlagsByte = 48, kTrkFlagsLength = 20;
inline constexpr int kTrkPairsBytes = kTrkFlagsByte + kTrkFlagsLength;
// 10-degree squares: an I2 count, then the codes (I2): 70 from L+5 ("aro"), 30 from L+8 ("trk").
inline constexpr int kAroSquaresRecord = 5, kAroSquareCapacity = 70;
inline constexpr int kTrkSquaresRecord = 8, kTrkSquareCapacity = 30;
// L+11 to L+90: the header text, 24 lines of 80 characters.
inline constexpr int kHeaderTextRecord = 11;
inline constexpr int kHeaderLines = 24;
inline constexpr int kHeaderLineLength = 80;
// From L+91, one record per track point, ended by the point whose code is "999999":
// a number not read (I4), the point code (6 digits), the stretch length in tenths of a nautical
// mile (I2), latitude and longitude in degrees x 10,000 (I4), the digital record number (I4).
inline constexpr std::int64_t kFirstTrackRecord = 91;
inline constexpr int kPointNumberByte = 0;
inline constexpr int kPointCodeByte = 4, kPointCodeLength = 6;
inline constexpr int kStretchByte = 10;
inline constexpr int kLatitudeByte = 12;
inline constexpr int kLongitudeByte = 16;
inline constexpr int kRecordNumberByte = 20;

// Records a 24-byte survey block takes at least: up to its header text and the point that ends
// the track.
inline constexpr std::int64_t kSmallestBlockRecords = kFirstTrackRecord + 1;

}  // namespace inventory_layout
