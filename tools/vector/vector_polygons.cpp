#include "tools/vector/vector_polygons.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "magscan/format/fixed_format.h"
#include "tools/vector/gdal_session.h"

namespace vector_tools {
namespace {

using builder::InputError;
using criteria_tool::LonLat;
using criteria_tool::Ring;

// Parts this close to the meridian (in degrees) touch it.
constexpr double kOnMeridian = 1e-9;

using PolygonPart = std::unique_ptr<OGRPolygon>;

struct GeometryDeleter {
    void operator()(OGRGeometry* geometry) const { OGRGeometryFactory::destroyGeometry(geometry); }
};
using OwnedGeometry = std::unique_ptr<OGRGeometry, GeometryDeleter>;

// Polygons of a geometry, curves made linear; `others` counts the parts that are no polygons.
void CollectPolygons(const OGRGeometry& geometry, std::vector<PolygonPart>& parts, int& others) {
    if (geometry.hasCurveGeometry()) {
        OwnedGeometry linear(geometry.getLinearGeometry());
        if (linear) CollectPolygons(*linear, parts, others);
        return;
    }
    switch (wkbFlatten(geometry.getGeometryType())) {
        case wkbPolygon:
            parts.emplace_back(geometry.toPolygon()->clone());
            break;
        case wkbMultiPolygon:
        case wkbGeometryCollection:
        case wkbMultiSurface:
            for (const OGRGeometry* part : *geometry.toGeometryCollection()) CollectPolygons(*part, parts, others);
            break;
        default:
            ++others;
    }
}

void ShiftEast(OGRPolygon& polygon) {
    for (OGRLinearRing* ring : polygon)
        for (int i = 0; i < ring->getNumPoints(); ++i) ring->setPoint(i, ring->getX(i) + 360.0, ring->getY(i));
}

// Joins the parts that touch the 180-degree meridian from the east with those that touch it from
// the west, moved 360 degrees east, so a polygon split there comes back whole.
std::vector<PolygonPart> JoinedAtMeridian(std::vector<PolygonPart> parts) {
    std::vector<std::size_t> east_side, west_side;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        OGREnvelope envelope;
        parts[i]->getEnvelope(&envelope);
        if (envelope.MaxX >= 180.0 - kOnMeridian) east_side.push_back(i);
        else if (envelope.MinX <= -180.0 + kOnMeridian) west_side.push_back(i);
    }
    if (east_side.empty() || west_side.empty()) return parts;
    if (!OGRGeometryFactory::haveGEOS())
        throw InputError("this GDAL cannot join polygons split at the 180-degree meridian (it lacks GEOS)");
    OGRMultiPolygon touching;
    for (std::size_t i : west_side) ShiftEast(*parts[i]);
    for (std::size_t i : east_side) touching.addGeometry(parts[i].get());
    for (std::size_t i : west_side) touching.addGeometry(parts[i].get());
    OwnedGeometry joined(touching.UnionCascaded());
    // Vertices the split left on the meridian in the middle of a straight edge go again.
    if (joined) joined.reset(joined->Simplify(0.0));
    if (!joined) throw InputError("cannot join polygons split at the 180-degree meridian" + LastGdalError());

    std::vector<PolygonPart> result;
    int others = 0;
    CollectPolygons(*joined, result, others);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (std::find(east_side.begin(), east_side.end(), i) == east_side.end() &&
            std::find(west_side.begin(), west_side.end(), i) == west_side.end())
            result.push_back(std::move(parts[i]));
    return result;
}

Ring RingOf(const OGRLinearRing& ring) {
    Ring vertices;
    for (int i = 0; i < ring.getNumPoints(); ++i) vertices.push_back({ring.getX(i), ring.getY(i)});
    return vertices;
}

OGRPolygon PolygonOf(const Ring& ring) {
    auto* outer = new OGRLinearRing;
    for (const LonLat& vertex : ring) outer->addPoint(vertex.lon, vertex.lat);
    outer->closeRings();
    OGRPolygon polygon;
    polygon.addRingDirectly(outer);
    return polygon;
}

class LayerReader {
public:
    LayerReader(OGRLayer& layer, const ReadOptions& options, std::ostream& notes, std::vector<Ring>& rings)
        : layer_(layer), options_(options), notes_(notes), rings_(rings) {
        wgs84_.importFromEPSG(4326);
        wgs84_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        const OGRSpatialReference* source = layer.GetSpatialRef();
        if (source && !source->IsSame(&wgs84_)) {
            OGRSpatialReference from(*source);
            from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            transform_.reset(OGRCreateCoordinateTransformation(&from, &wgs84_));
            if (!transform_)
                throw InputError("layer " + name() + ": cannot reproject to WGS84" + LastGdalError());
        }
    }

    void read() {
        for (const auto& feature : layer_) {
            const OGRGeometry* geometry = feature->GetGeometryRef();
            if (!geometry) continue;
            std::vector<PolygonPart> parts;
            int others = 0;
            CollectPolygons(*geometry, parts, others);
            if (others > 0)
                notes_ << "layer " << name() << ", feature " << feature->GetFID() << ": " << others
                       << " geometries that are no polygons left out\n";
            for (auto& part : parts)
                if (transform_ && part->transform(transform_.get()) != OGRERR_NONE)
                    throw InputError("layer " + name() + ", feature " + std::to_string(feature->GetFID()) +
                                     ": cannot reproject to WGS84" + LastGdalError());
            for (auto& part : JoinedAtMeridian(std::move(parts))) take(*part, feature->GetFID());
        }
    }

private:
    std::string name() const { return layer_.GetName(); }

    void take(const OGRPolygon& polygon, GIntBig feature) {
        const OGRLinearRing* outer = polygon.getExteriorRing();
        if (!outer || outer->getNumPoints() == 0) return;
        const std::size_t number = rings_.size() + 1;
        if (const int holes = polygon.getNumInteriorRings(); holes > 0) {
            const std::string where = "polygon " + std::to_string(number) + " (layer " + name() + ", feature " +
                                      std::to_string(feature) + ") has " + std::to_string(holes) + " hole" +
                                      (holes > 1 ? "s" : "");
            if (!options_.drop_holes)
                throw InputError(where + "; holes are not supported (--drop-holes leaves them out)");
            notes_ << where << ", left out: holes are not supported\n";
        }
        rings_.push_back(RingOf(*outer));
    }

    OGRLayer& layer_;
    const ReadOptions& options_;
    std::ostream& notes_;
    std::vector<Ring>& rings_;
    OGRSpatialReference wgs84_;
    std::unique_ptr<OGRCoordinateTransformation> transform_;
};

}  // namespace

std::vector<Ring> ReadPolygonRings(const std::string& path, const ReadOptions& options, std::ostream& notes) {
    const QuietGdal quiet;
    GDALDatasetUniquePtr dataset = OpenVectorFile(path);
    std::vector<Ring> rings;
    bool layer_found = false;
    for (OGRLayer* layer : dataset->GetLayers()) {
        if (!options.layer.empty() && options.layer != layer->GetName()) continue;
        layer_found = true;
        LayerReader(*layer, options, notes, rings).read();
    }
    if (!layer_found) throw InputError(path + ": no layer named '" + options.layer + "'");
    if (rings.empty()) throw InputError(path + ": no polygon");
    return rings;
}

Simplification SimplifyToFit(const Ring& ring, std::size_t max_vertices) {
    const OGRPolygon polygon = PolygonOf(ring);
    const auto simplified = [&](double tolerance) -> std::optional<Ring> {
        OwnedGeometry result(polygon.SimplifyPreserveTopology(tolerance));
        if (!result || wkbFlatten(result->getGeometryType()) != wkbPolygon) return std::nullopt;
        const OGRLinearRing* outer = result->toPolygon()->getExteriorRing();
        if (!outer || outer->getNumPoints() < 4) return std::nullopt;
        Ring vertices = RingOf(*outer);
        vertices.pop_back();  // the closing vertex
        if (vertices.size() > max_vertices) return std::nullopt;
        return vertices;
    };
    // Double the tolerance until the ring fits, then narrow it down between the last two tries.
    double too_small = 0.0, enough = 1e-6;
    std::optional<Ring> best;
    while (!(best = simplified(enough))) {
        too_small = enough;
        enough *= 2.0;
        if (enough > 360.0) throw InputError("the polygon cannot be simplified to " + std::to_string(max_vertices) + " vertices");
    }
    for (int step = 0; step < 30; ++step) {
        const double middle = (too_small + enough) / 2.0;
        if (auto fits = simplified(middle)) {
            enough = middle;
            best = std::move(fits);
        } else {
            too_small = middle;
        }
    }
    return {std::move(*best), enough};
}

std::vector<criteria_tool::CriteriaPolygon> CriteriaPolygons(const std::vector<Ring>& rings, std::ostream& notes) {
    if (rings.size() > criteria_tool::kMaxPolygons)
        throw InputError("the file holds " + std::to_string(rings.size()) + " polygons; a criteria file holds " +
                         std::to_string(criteria_tool::kMaxPolygons));
    std::vector<criteria_tool::CriteriaPolygon> polygons;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const std::size_t number = i + 1;
        criteria_tool::CriteriaPolygon polygon = criteria_tool::CriteriaFormOf(rings[i], number);
        if (polygon.vertices.size() > criteria_tool::MaxVertices(polygon)) {
            const std::size_t before = polygon.vertices.size();
            const auto simple = SimplifyToFit(polygon.vertices, criteria_tool::MaxVertices(polygon));
            polygon = criteria_tool::CriteriaFormOf(simple.ring, number);
            if (polygon.vertices.size() > criteria_tool::MaxVertices(polygon))
                throw InputError("polygon " + std::to_string(number) + " cannot be simplified to " +
                                 std::to_string(criteria_tool::MaxVertices(polygon)) + " vertices");
            const std::string tolerance = fixed::F(simple.tolerance, 14, 6);
            notes << "polygon " << number << ": " << before << " vertices simplified to " << polygon.vertices.size()
                  << " within a tolerance of " << tolerance.substr(tolerance.find_first_not_of(' ')) << " degrees\n";
        }
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

}  // namespace vector_tools
