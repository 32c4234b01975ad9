#include "magscan/inventory/track_mileage.h"

#include <cstring>

#include "magscan/geometry/polygon_screen.h"
#include "magscan/inventory/inventory_layout.h"
#include "magscan/inventory/little_endian.h"

namespace {

using namespace inventory_layout;

// The fields of one point record, read in place.
struct PointView {
    const std::uint8_t* bytes;
    const std::uint8_t* code() const { return bytes + kPointCodeByte; }
    bool ends_track() const { return std::memcmp(code(), "999999", kPointCodeLength) == 0; }
    std::int16_t stretch() const { return little_endian::i2(bytes + kStretchByte); }
    float lat() const { return static_cast<float>(little_endian::i4(bytes + kLatitudeByte)) / 10000.0f; }
    float lon() const { return static_cast<float>(little_endian::i4(bytes + kLongitudeByte)) / 10000.0f; }
    std::int32_t record() const { return little_endian::i4(bytes + kRecordNumberByte); }
    // Digit j (1..6) of the point code says whether component j-1 was observed on this stretch.
    bool observed(int digit) const { return code()[digit - 1] == '2' || code()[digit - 1] == '3'; }
};

void AddStretch(const PointView& point, std::array<float, 6>& slots) {
    const float miles = static_cast<float>(point.stretch()) / 10.0f;
    slots[0] += miles;
    for (int j = 2; j <= 6; ++j)
        if (point.observed(j)) slots[j - 1] += miles;
}

}  // namespace

bool TrackMeasure::take(const std::uint8_t* points, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        const PointView point{points + i * kRecordLength};
        if (point.ends_track()) return true;
        ++taken_;
        if (screen_.holds(point.lat(), point.lon())) {
            AddStretch(point, result_.slots);
            if (!first_set_) {
                result_.first_record = taken_ == 1 ? point.record() : remembered_;
                first_set_ = true;
            }
            result_.last_record = point.record();
            inside_ = true;
        } else {
            if (inside_) result_.last_record = point.record();
            remembered_ = point.record();
            inside_ = false;
        }
    }
    return false;
}
