/*
 * Reads the line work of a vector file through GDAL/OGR as lists of longitude/latitude points.
 * ReadBasemapLines opens the file, reprojects each feature's geometry in place to WGS84 when its
 * layer has another coordinate system, and passes it to CollectLines. CollectLines recurses
 * through collections, makes curves linear first, and turns each line string and polygon ring into
 * one point list with LineOf.
 */
#include "tools/vector/basemap_lines.h"

#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <memory>

#include "tools/lib/survey_input.h"
#include "tools/vector/gdal_session.h"

namespace vector_tools {
namespace {

using Line = std::vector<criteria_tool::LonLat>;

// Frees the geometries getLinearGeometry returns, which belong to the caller.
struct GeometryDeleter {
    void operator()(OGRGeometry* geometry) const { OGRGeometryFactory::destroyGeometry(geometry); }
};
using OwnedGeometry = std::unique_ptr<OGRGeometry, GeometryDeleter>;

Line LineOf(const OGRSimpleCurve& curve) {
    Line line;
    line.reserve(static_cast<std::size_t>(curve.getNumPoints()));
    // X and Y are taken as longitude and latitude, which holds because ReadBasemapLines sets
    // traditional GIS axis order on the target system.
    for (int i = 0; i < curve.getNumPoints(); ++i) line.push_back({curve.getX(i), curve.getY(i)});
    return line;
}

void CollectLines(const OGRGeometry& geometry, std::vector<Line>& lines) {
    // Arcs are approximated by straight segments and the result is sorted again by type; a null
    // result adds nothing.
    if (geometry.hasCurveGeometry()) {
        OwnedGeometry linear(geometry.getLinearGeometry());
        if (linear) CollectLines(*linear, lines);
        return;
    }
    switch (wkbFlatten(geometry.getGeometryType())) {
        case wkbLineString:
        case wkbLinearRing:
            lines.push_back(LineOf(*geometry.toSimpleCurve()));
            break;
        case wkbPolygon:
            // Outer and inner rings each become a separate line.
            for (const OGRLinearRing* ring : *geometry.toPolygon()) lines.push_back(LineOf(*ring));
            break;
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection:
            for (const OGRGeometry* part : *geometry.toGeometryCollection()) CollectLines(*part, lines);
            break;
        // Points, multipoints and other types add nothing.
        default:
            break;
    }
}

}  // namespace

std::vector<Line> ReadBasemapLines(const std::string& path) {
    // Kept alive for the whole read so that GDAL's errors are recorded, not printed.
    const QuietGdal quiet;
    GDALDatasetUniquePtr dataset = OpenVectorFile(path);
    OGRSpatialReference wgs84;
    wgs84.importFromEPSG(4326);
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::vector<Line> lines;
    for (OGRLayer* layer : dataset->GetLayers()) {
        std::unique_ptr<OGRCoordinateTransformation> transform;
        // A layer with no reference system, or one the same as WGS84, is read untransformed.
        if (const OGRSpatialReference* source = layer->GetSpatialRef(); source && !source->IsSame(&wgs84)) {
            transform.reset(OGRCreateCoordinateTransformation(source, &wgs84));
            if (!transform)
                throw builder::InputError(path + ": cannot reproject layer " + std::string(layer->GetName()) + " to WGS84");
        }
        for (const auto& feature : *layer) {
            OGRGeometry* geometry = feature->GetGeometryRef();
            if (!geometry) continue;
            // A feature whose geometry cannot be reprojected is skipped; the rest of the layer is
            // still read.
            if (transform && geometry->transform(transform.get()) != OGRERR_NONE) continue;
            CollectLines(*geometry, lines);
        }
    }
    return lines;
}

}  // namespace vector_tools
