#pragma once
// Adding one single-precision value to a sum many times over, with the very result of doing it one
// addition at a time. Along a track the same stretch follows itself for thousands of points, and a
// sum of floats rounds after every addition, so the additions cannot be regrouped; but while the
// sum stays between two powers of two every addition rounds the same way, and adds the same amount.
#include <cstdint>

// fl(...fl(fl(sum + step) + step)... + step), with `times` additions (none when times <= 0).
float AddedRepeatedly(float sum, float step, std::int64_t times);
