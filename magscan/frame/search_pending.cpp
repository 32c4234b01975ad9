// Placeholder until the polygon geometry lands: a search that reaches it stops.
#include <iostream>

#include "magscan/criteria/polygon.h"
#include "magscan/frame/mess_box.h"
void ExtendBox(float, float, BoundingBox&, std::int32_t) {
    std::cerr << "polygon geometry is not built yet" << std::endl;
    throw RunStop{};
}
bool PointInPolygon(std::int16_t, const float*, float, float) {
    std::cerr << "polygon geometry is not built yet" << std::endl;
    throw RunStop{};
}
