/*
 * Reads polygon outlines from a GDAL vector file and turns them into criteria polygons.
 * ReadSourceRings opens the file and runs a LayerReader over each chosen layer. The reader
 * flattens each feature into polygons, reprojects them to WGS84 longitude and latitude, rejoins
 * parts split at the 180-degree meridian, and keeps each outer ring with a label for its layer and
 * feature. CriteriaPolygons then hands each ring to a PolygonWriter. The writer converts it to
 * criteria form, simplifies it with SimplifyToFit when it has too many vertices, and may repair a
 * self-crossing with GEOS. It notes how far each written polygon lies from the drawn outline, and
 * throws InputError whatever cannot be written.
 */
#include "tools/vector/vector_polygons.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "magscan/format/fixed_format.h"
#include "tools/vector/gdal_session.h"
#include "tools/vector/ring_distance.h"

namespace vector_tools {
namespace {

using builder::InputError;
using criteria_tool::LonLat;
using criteria_tool::Ring;

// Parts this close to the meridian (in degrees) touch it.
constexpr double kOnMeridian = 1e-9;

using PolygonPart = std::unique_ptr<OGRPolygon>;

// Frees the geometries returned by OGR calls that allocate new ones, such as getLinearGeometry,
// UnionCascaded, Simplify, SimplifyPreserveTopology and MakeValid.
struct GeometryDeleter {
    void operator()(OGRGeometry* geometry) const { OGRGeometryFactory::destroyGeometry(geometry); }
};
using OwnedGeometry = std::unique_ptr<OGRGeometry, GeometryDeleter>;

// Polygons of a geometry, curves made linear; `others` counts the parts that are no polygons.
void CollectPolygons(const OGRGeometry& geometry, std::vector<PolygonPart>& parts, int& others) {
    // Curved geometry is first copied as straight segments, then collected from that copy. If the
    // conversion fails, the geometry adds nothing and counts nothing.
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
        // Collections are walked recursively. Points or lines nested in them count as others.
        case wkbGeometryCollection:
        case wkbMultiSurface:
            for (const OGRGeometry* part : *geometry.toGeometryCollection()) CollectPolygons(*part, parts, others);
            break;
        default:
            ++others;
    }
}

// Every ring moves, holes included, so the polygon keeps its shape.
void ShiftEast(OGRPolygon& polygon) {
    for (OGRLinearRing* ring : polygon)
        for (int i = 0; i < ring->getNumPoints(); ++i) ring->setPoint(i, ring->getX(i) + 360.0, ring->getY(i));
}

// Joins the parts that touch the 180-degree meridian from the east with those that touch it from
// the west, moved 360 degrees east, so a polygon split there comes back whole.
std::vector<PolygonPart> JoinedAtMeridian(std::vector<PolygonPart> parts) {
    // A part that reaches the eastern meridian counts as east even if it also reaches the western
    // one. Because of the else, no part is on both lists.
    std::vector<std::size_t> east_side, west_side;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        OGREnvelope envelope;
        parts[i]->getEnvelope(&envelope);
        if (envelope.MaxX >= 180.0 - kOnMeridian) east_side.push_back(i);
        else if (envelope.MinX <= -180.0 + kOnMeridian) west_side.push_back(i);
    }
    // A join needs parts on both sides. Otherwise the parts are returned as they came.
    if (east_side.empty() || west_side.empty()) return parts;
    if (!OGRGeometryFactory::haveGEOS())
        throw InputError("this GDAL cannot join polygons split at the 180-degree meridian (it lacks GEOS)");
    OGRMultiPolygon touching;
    // The west parts are shifted before they are added, because addGeometry stores a copy.
    for (std::size_t i : west_side) ShiftEast(*parts[i]);
    for (std::size_t i : east_side) touching.addGeometry(parts[i].get());
    for (std::size_t i : west_side) touching.addGeometry(parts[i].get());
    // With the west parts moved to 180..360, parts that share the meridian now share edges at
    // x=180, and the union merges them.
    OwnedGeometry joined(touching.UnionCascaded());
    // Vertices the split left on the meridian in the middle of a straight edge go again.
    if (joined) joined.reset(joined->Simplify(0.0));
    if (!joined) throw InputError("cannot join polygons split at the 180-degree meridian" + LastGdalError());

    std::vector<PolygonPart> result;
    int others = 0;
    // Joined polygons may reach past 180 in longitude.
    CollectPolygons(*joined, result, others);
    // Parts that touch neither side follow the joined ones. Example: parts [A east, B inland, C
    // west] come back as [A joined with C, B].
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (std::find(east_side.begin(), east_side.end(), i) == east_side.end() &&
            std::find(west_side.begin(), west_side.end(), i) == west_side.end())
            result.push_back(std::move(parts[i]));
    return result;
}

// Every stored point is copied, the closing vertex included. Callers that need an open ring drop
// it.
Ring RingOf(const OGRLinearRing& ring) {
    Ring vertices;
    for (int i = 0; i < ring.getNumPoints(); ++i) vertices.push_back({ring.getX(i), ring.getY(i)});
    return vertices;
}

// The ring is given open; closeRings repeats its first vertex at the end. The polygon takes
// ownership of the raw ring.
OGRPolygon PolygonOf(const Ring& ring) {
    auto* outer = new OGRLinearRing;
    for (const LonLat& vertex : ring) outer->addPoint(vertex.lon, vertex.lat);
    outer->closeRings();
    OGRPolygon polygon;
    polygon.addRingDirectly(outer);
    return polygon;
}

// No place on Earth lies this far from the origin of a coordinate system in metres, feet or degrees;
// the reprojection library takes hours over coordinates of 1e40 and more.
constexpr double kFarthestCoordinate = 1e9;

// A geometry passes only when all four bounds of its envelope lie within kFarthestCoordinate.
bool WithinReach(const OGRGeometry& geometry) {
    OGREnvelope box;
    geometry.getEnvelope(&box);
    // The negated test also rejects NaN, since every comparison with NaN is false.
    for (const double value : {box.MinX, box.MaxX, box.MinY, box.MaxY})
        if (!(std::fabs(value) <= kFarthestCoordinate)) return false;
    return true;
}

class LayerReader {
public:
    LayerReader(OGRLayer& layer, const ReadOptions& options, std::ostream& notes, std::vector<SourceRing>& rings)
        : layer_(layer), options_(options), notes_(notes), rings_(rings) {
        wgs84_.importFromEPSG(4326);
        wgs84_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        const OGRSpatialReference* source = layer.GetSpatialRef();
        // A transform is made only for a layer whose reference differs from WGS84. A layer with no
        // reference is taken as already in longitude and latitude.
        if (source && !source->IsSame(&wgs84_)) {
            OGRSpatialReference from(*source);
            // The reference is copied so the layer's own axis setting is left alone. Traditional
            // order on both sides keeps x as longitude.
            from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            transform_.reset(OGRCreateCoordinateTransformation(&from, &wgs84_));
            if (!transform_)
                throw InputError("layer " + name() + ": cannot reproject to WGS84" + LastGdalError());
        }
    }

    void read() {
        // Features without geometry are skipped without a note.
        for (const auto& feature : layer_) {
            const OGRGeometry* geometry = feature->GetGeometryRef();
            if (!geometry) continue;
            std::vector<PolygonPart> parts;
            int others = 0;
            CollectPolygons(*geometry, parts, others);
            if (others > 0)
                notes_ << "layer " << name() << ", feature " << feature->GetFID() << ": " << others
                       << " geometries that are no polygons left out\n";
            const std::string where = "layer " + name() + ", feature " + std::to_string(feature->GetFID());
            for (auto& part : parts) {
                // Without a transform, parts are neither range-checked nor reprojected.
                if (!transform_) continue;
                if (!WithinReach(*part))
                    throw InputError(where + ": coordinates beyond any place on Earth (above " +
                                     std::to_string(static_cast<long long>(kFarthestCoordinate)) +
                                     " in the layer's units), not reprojected");
                if (part->transform(transform_.get()) != OGRERR_NONE)
                    throw InputError(where + ": cannot reproject to WGS84" + LastGdalError());
            }
            // The meridian test compares against ±180 degrees, so the join must come after
            // reprojection.
            for (auto& part : JoinedAtMeridian(std::move(parts))) take(*part, feature->GetFID());
        }
    }

private:
    std::string name() const { return layer_.GetName(); }

    // A polygon without an outer ring, or with an empty one, is skipped without a note.
    void take(const OGRPolygon& polygon, GIntBig feature) {
        const OGRLinearRing* outer = polygon.getExteriorRing();
        if (!outer || outer->getNumPoints() == 0) return;
        // number is the ring's 1-based position across all layers read so far, because rings_ is
        // shared by every reader.
        const std::size_t number = rings_.size() + 1;
        const std::string source = "layer " + name() + ", feature " + std::to_string(feature);
        if (const int holes = polygon.getNumInteriorRings(); holes > 0) {
            const std::string where = "polygon " + std::to_string(number) + " (" + source + ") has " +
                                      std::to_string(holes) + " hole" + (holes > 1 ? "s" : "");
            // Holes stop the read unless drop_holes is set. With it, only the outer ring is kept.
            if (!options_.drop_holes)
                throw InputError(where + "; holes are not supported (--drop-holes leaves them out)");
            notes_ << where << ", left out: holes are not supported\n";
        }
        // The outer ring is kept as GDAL stores it, closing vertex included.
        rings_.push_back({RingOf(*outer), source});
    }

    OGRLayer& layer_;
    const ReadOptions& options_;
    std::ostream& notes_;
    std::vector<SourceRing>& rings_;
    OGRSpatialReference wgs84_;
    std::unique_ptr<OGRCoordinateTransformation> transform_;
};

}  // namespace

// Same as ReadSourceRings, but each ring's layer and feature label is dropped.
std::vector<Ring> ReadPolygonRings(const std::string& path, const ReadOptions& options, std::ostream& notes) {
    std::vector<Ring> rings;
    for (auto& ring : ReadSourceRings(path, options, notes)) rings.push_back(std::move(ring.ring));
    return rings;
}

std::vector<SourceRing> ReadSourceRings(const std::string& path, const ReadOptions& options, std::ostream& notes) {
    const QuietGdal quiet;
    GDALDatasetUniquePtr dataset = OpenVectorFile(path);
    std::vector<SourceRing> rings;
    bool layer_found = false;
    for (OGRLayer* layer : dataset->GetLayers()) {
        // An empty layer option reads every layer. Otherwise only the layer with exactly that name
        // is read.
        if (!options.layer.empty() && options.layer != layer->GetName()) continue;
        layer_found = true;
        LayerReader(*layer, options, notes, rings).read();
    }
    // With an empty layer option, this throws only for a file that has no layers.
    if (!layer_found) throw InputError(path + ": no layer named '" + options.layer + "'");
    if (rings.empty()) throw InputError(path + ": no polygon");
    return rings;
}

namespace {

// The smallest tolerance found that leaves at most max_vertices vertices: grown from `start` until
// the ring fits, then, when `narrow`, narrowed down to within 2 % between the last two tries.
Simplification SearchTolerance(const Ring& ring, std::size_t max_vertices, double start, double growth, bool narrow) {
    const OGRPolygon polygon = PolygonOf(ring);
    // A try fails when the result is not a single polygon, has fewer than four points (a triangle
    // plus its closing vertex), or still holds more than max_vertices vertices.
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
    // The tolerance doubles from `start`. From 1e-6, the last try at or below 360 degrees is about
    // 268 degrees, after 28 doublings.
    double too_small = 0.0, enough = start;
    std::optional<Ring> best;
    while (!(best = simplified(enough))) {
        too_small = enough;
        enough *= growth;
        if (enough > 360.0) throw InputError("the polygon cannot be simplified to " + std::to_string(max_vertices) + " vertices");
    }
    // This is a bisection, and best always holds the ring simplified at `enough`. If `start` fits
    // at once, too_small is still 0 and the search narrows between 0 and start.
    while (narrow && enough - too_small > 0.02 * enough) {
        const double middle = (too_small + enough) / 2.0;
        if (auto fits = simplified(middle)) {
            enough = middle;
            best = std::move(fits);
        } else {
            too_small = middle;
        }
    }
    // The tolerance returned is the smallest one tried that fit.
    return {std::move(*best), enough};
}

// Rings with more vertices than this many times the goal are thinned once first.
constexpr std::size_t kThinningFactor = 8;
// The first tolerance tried, and the floor on what ToleranceKeeping returns.
constexpr double kFirstTolerance = 1e-6;

// The same point-to-segment distance as in ring_distance.cpp.
double SegmentDistance(const LonLat& p, const LonLat& a, const LonLat& b) {
    const double dx = b.lon - a.lon, dy = b.lat - a.lat;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0.0 ? std::clamp(((p.lon - a.lon) * dx + (p.lat - a.lat) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.lon - a.lon - t * dx, p.lat - a.lat - t * dy);
}

// A tolerance at which Douglas-Peucker keeps about `keep` vertices of the ring: each vertex's
// weight is the distance at which the algorithm would take it (no more than its parent's), and the
// keep-th largest weight is the answer. One pass, without the topology checks that make every
// try of the simplifier that keeps the polygon valid cost as much as a pass over all vertices.
double ToleranceKeeping(const Ring& ring, std::size_t keep) {
    // A ring that already has no more than `keep` vertices needs no thinning.
    const std::size_t n = ring.size();
    if (n <= keep) return kFirstTolerance;
    std::vector<double> weight(n, 0.0);
    // A closed ring has no end points to start from. Vertex 0 and the vertex farthest from it are
    // always kept, and split the ring in two.
    std::size_t far = 0;
    double farthest = -1.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double d = std::hypot(ring[i].lon - ring[0].lon, ring[i].lat - ring[0].lat);
        if (d > farthest) farthest = d, far = i;
    }
    weight[0] = weight[far] = std::numeric_limits<double>::max();
    struct Span {
        std::size_t from, to;  // to may be n: vertex 0 again
        double limit;
    };
    // The second span ends at n, which the modulo turns back into vertex 0.
    std::vector<Span> spans = {{0, far, farthest}, {far, n, farthest}};
    while (!spans.empty()) {
        const Span span = spans.back();
        spans.pop_back();
        // Spans with no vertex between their ends have nothing to weigh.
        if (span.to - span.from < 2) continue;
        const LonLat& a = ring[span.from];
        const LonLat& b = ring[span.to % n];
        std::size_t pick = span.from + 1;
        double largest = -1.0;
        for (std::size_t i = span.from + 1; i < span.to; ++i)
            if (const double d = SegmentDistance(ring[i], a, b); d > largest) largest = d, pick = i;
        // Capping a weight at its parent's keeps weights from rising down the recursion. Any
        // threshold then keeps a set of vertices closed under splitting, as one Douglas-Peucker
        // run would.
        const double w = std::min(largest, span.limit);
        weight[pick] = w;
        spans.push_back({span.from, pick, w});
        spans.push_back({pick, span.to, w});
    }
    // After a descending nth_element, index `keep` holds the (keep+1)-th largest weight. Example:
    // for keep = 3 it is the fourth largest, and a tolerance at that value keeps about the three
    // vertices ranked above it.
    std::nth_element(weight.begin(), weight.begin() + static_cast<std::ptrdiff_t>(keep), weight.end(), std::greater<>());
    // The floor gives a positive start even when the weights are tiny or zero (collinear
    // vertices). A zero start would never grow by doubling.
    return std::max(weight[keep], kFirstTolerance);
}

}  // namespace

// Example: 5000 vertices with a goal of 100 exceeds 8 × 100. The ring is first brought to at most
// 800 vertices without narrowing, and the narrowed search then runs on those 800.
Simplification SimplifyToFit(const Ring& ring, std::size_t max_vertices) {
    if (ring.size() <= kThinningFactor * max_vertices)
        return SearchTolerance(ring, max_vertices, kFirstTolerance, 2.0, true);
    // Every try on a large ring costs a pass over all its vertices: the search runs on the ring
    // thinned with the tolerance that first brings it to a few times the goal, and what it then
    // leaves out lies within the sum of the two tolerances.
    const double first = ToleranceKeeping(ring, kThinningFactor * max_vertices);
    const Simplification thinned = SearchTolerance(ring, kThinningFactor * max_vertices, first, 2.0, false);
    // The second search starts from the thinning tolerance but narrows from 0, so its own
    // tolerance may end up smaller.
    Simplification result = SearchTolerance(thinned.ring, max_vertices, thinned.tolerance, 2.0, true);
    result.tolerance += thinned.tolerance;
    return result;
}
namespace {

// fixed::F pads the number to 16 characters, and the leading blanks are cut off.
std::string Shown(double value, int decimals) {
    const std::string field = fixed::F(value, 16, decimals);
    return field.substr(field.find_first_not_of(' '));
}

// Latitude comes before longitude, each with four decimals.
std::string Place(const LonLat& place) { return Shown(place.lat, 4) + " " + Shown(place.lon, 4); }

// The outer rings of the valid polygons GEOS makes of a ring that crosses itself.
std::vector<Ring> MadeValid(const Ring& ring) {
    // Only outer rings are taken from the repaired geometry, so holes it creates are dropped.
    const OGRPolygon polygon = PolygonOf(ring);
    OwnedGeometry valid(polygon.MakeValid());
    if (!valid) throw InputError("GEOS cannot make the polygon valid" + LastGdalError());
    std::vector<PolygonPart> parts;
    int others = 0;
    CollectPolygons(*valid, parts, others);
    std::vector<Ring> rings;
    for (const auto& part : parts) {
        const OGRLinearRing* outer = part->getExteriorRing();
        // A part with fewer than four points has no area and is skipped. The closing vertex is
        // then dropped, as in SearchTolerance.
        if (!outer || outer->getNumPoints() < 4) continue;
        Ring vertices = RingOf(*outer);
        vertices.pop_back();
        rings.push_back(std::move(vertices));
    }
    return rings;
}

class PolygonWriter {
public:
    PolygonWriter(const ConvertOptions& options, std::ostream& notes) : options_(options), notes_(notes) {}

    void add(const SourceRing& source) {
        // number counts the polygons kept so far, not the source rings. Once a repair splits a
        // ring into several pieces, later numbers move up.
        const std::size_t number = polygons_.size() + 1;
        const std::string name = "polygon " + std::to_string(number) + (source.source.empty() ? "" : " (" + source.source + ")");
        criteria_tool::CriteriaPolygon polygon = criteria_tool::CriteriaFormOf(source.ring, number);
        bool simplified = false;
        // The drawn ring is simplified, not its criteria form, and the result is converted and
        // checked again against the limit.
        if (polygon.vertices.size() > criteria_tool::MaxVertices(polygon)) {
            const std::size_t before = polygon.vertices.size();
            const auto simple = SimplifyToFit(source.ring, criteria_tool::MaxVertices(polygon));
            polygon = criteria_tool::CriteriaFormOf(simple.ring, number);
            if (polygon.vertices.size() > criteria_tool::MaxVertices(polygon))
                throw InputError(name + " cannot be simplified to " + std::to_string(criteria_tool::MaxVertices(polygon)) +
                                 " vertices");
            notes_ << "polygon " << number << ": " << before << " vertices simplified to " << polygon.vertices.size()
                   << " within a tolerance of " << Shown(simple.tolerance, 6) << " degrees\n";
            simplified = true;
        }
        const auto crossing = criteria_tool::SelfCrossing(polygon.vertices);
        // With no self-crossing, the polygon is kept whole and measured in both directions.
        if (!crossing) return keep(std::move(polygon), source.ring, false);
        const std::string where = name + " crosses itself at " + Place(*crossing) +
                                  (simplified ? " as simplified" : " on the 0.001-degree grid");
        if (!options_.make_valid) throw InputError(where + " (--make-valid repairs it)");
        std::vector<criteria_tool::CriteriaPolygon> repaired;
        // The repair works on the criteria-form vertices, not on the drawn ring.
        for (const Ring& ring : MadeValid(polygon.vertices)) {
            try {
                // Each piece is numbered after those already repaired. A piece whose conversion
                // throws is dropped, and so is one that still crosses itself.
                auto part = criteria_tool::CriteriaFormOf(ring, number + repaired.size());
                if (!criteria_tool::SelfCrossing(part.vertices)) repaired.push_back(std::move(part));
            } catch (const InputError&) {
                // A sliver that vanishes on the grid.
            }
        }
        if (repaired.empty()) throw InputError(where + "; no valid polygon is left of it");
        notes_ << where << "; made valid: " << repaired.size() << (repaired.size() == 1 ? " polygon" : " polygons") << " of";
        for (std::size_t i = 0; i < repaired.size(); ++i)
            notes_ << (i ? ", " : " ") << repaired[i].vertices.size();
        notes_ << " vertices\n";
        // Pieces are measured one way only: a piece covers part of the outline, so measuring back
        // from the whole outline would count the rest of it.
        for (auto& part : repaired) keep(std::move(part), source.ring, true);
    }

    // Callable only on an rvalue, as std::move(writer).polygons(); it moves the list out.
    std::vector<criteria_tool::CriteriaPolygon> polygons() && { return std::move(polygons_); }

private:
    // A piece of a polygon made valid is measured only from its own vertices to the outline drawn.
    void keep(criteria_tool::CriteriaPolygon polygon, const Ring& drawn, bool piece) {
        // This check runs for each polygon kept, because repairs can turn one ring into several
        // beyond the count checked up front.
        if (polygons_.size() == criteria_tool::kMaxPolygons)
            throw InputError("more than " + std::to_string(criteria_tool::kMaxPolygons) +
                             " polygons; a criteria file holds no more");
        // The drawn ring moved by whole turns next to the written one, which may lie in 0..360.
        Ring moved = drawn;
        const double middle = polygon.vertices.front().lon;
        // Each drawn vertex is shifted by whole turns of 360 toward the first written longitude.
        // Example: with middle 350, a vertex at -10 gives (350 + 10) / 360 = 1, so it moves to
        // 350.
        for (LonLat& vertex : moved) vertex.lon += 360.0 * std::round((middle - vertex.lon) / 360.0);
        const double distance = piece ? DistanceFrom(polygon.vertices, moved) : RingDistance(polygon.vertices, moved);
        notes_ << "polygon " << polygons_.size() + 1 << ": written within " << Shown(distance, 4)
               << " degrees of the outline drawn\n";
        polygons_.push_back(std::move(polygon));
    }

    const ConvertOptions& options_;
    std::ostream& notes_;
    std::vector<criteria_tool::CriteriaPolygon> polygons_;
};

}  // namespace

// The ring count is checked before any work. PolygonWriter checks the limit again when repairs add
// pieces.
std::vector<criteria_tool::CriteriaPolygon> CriteriaPolygons(const std::vector<SourceRing>& rings,
                                                             const ConvertOptions& options, std::ostream& notes) {
    if (rings.size() > criteria_tool::kMaxPolygons)
        throw InputError("the file holds " + std::to_string(rings.size()) + " polygons; a criteria file holds " +
                         std::to_string(criteria_tool::kMaxPolygons));
    PolygonWriter writer(options, notes);
    for (const SourceRing& ring : rings) writer.add(ring);
    return std::move(writer).polygons();
}

// Rings come without labels and with default ConvertOptions, so names in messages carry no source.
std::vector<criteria_tool::CriteriaPolygon> CriteriaPolygons(const std::vector<Ring>& rings, std::ostream& notes) {
    std::vector<SourceRing> sources;
    for (const Ring& ring : rings) sources.push_back({ring, ""});
    return CriteriaPolygons(sources, ConvertOptions{}, notes);
}

}  // namespace vector_tools
