/*
 * Writes the selected surveys of a search to a new GeoPackage or GeoJSON file through GDAL.
 * WriteSurveyLayer picks the driver, removes any existing file, and creates a WGS84 multi-line
 * layer named after the search key. It defines the fields from the attributes of an empty survey,
 * then adds one feature per survey with its attributes and track geometry. Attributes builds the
 * same ordered name and value list both for the schema and for every feature, so definitions and
 * values match by name. LayerWriter turns each value's kind into a GDAL field type and throws
 * InputError on any GDAL failure.
 */
#include "tools/vector/survey_layer.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

#include "magscan/format/fixed_format.h"
#include "tools/lib/survey_input.h"
#include "tools/results/date_line.h"
#include "tools/vector/gdal_session.h"

namespace vector_tools {
namespace {

using builder::InputError;
using results_tools::SelectedSurvey;
using results_tools::SelectedSurveys;

// The alternative held picks the field type in define and the setter in add: text is OFTString,
// double is OFTReal, and the integer is OFTInteger.
struct Attribute {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

// Fixed-width text without the blanks that pad it.
std::string Trimmed(std::string_view text) { return std::string(fixed::trimmed(text)); }

// The fields of one feature, in the order of the results line, then the inventory block's.
std::vector<Attribute> Attributes(const SelectedSurveys& selected, const SelectedSurvey& survey) {
    // The list depends on the family and its component names, never on the values. That lets an
    // empty survey define the schema.
    const SurveyRecordFields& record = survey.record;
    std::vector<Attribute> fields = {
        {"keld", Trimmed(record.keld)},
        {"survey_id", Trimmed(record.survey_id)},
        {"location", record.location},
        {"digital_records", record.digital_records},
        {"first_record", record.first_record},
        {"last_record", record.last_record},
        {"volume", Trimmed(record.volume)},
    };
    // The Trk-only flags field sits between volume and data_file. Schema and features both take
    // this path, so their columns stay in line.
    if (selected.family == Family::Trk) fields.push_back({"flags", Trimmed(record.trk_flags)});
    fields.push_back({"data_file", Trimmed(record.data_file)});
    const auto& components = results_tools::ComponentNames(selected.family);
    // rules[0] holds navigation and rules[c + 1] holds the c-th component. So rules needs one
    // entry more than there are components.
    fields.push_back({"rule_navigation", record.rules[0]});
    for (std::size_t c = 0; c < components.size(); ++c)
        fields.push_back({"rule_" + std::string(components[c]), record.rules[c + 1]});
    fields.push_back({"search_key", Trimmed(selected.header.search_key)});
    fields.push_back({"data_base", Trimmed(selected.header.data_base)});
    fields.push_back({"data_kind", Trimmed(selected.header.data_kind)});
    fields.push_back({"date_added", survey.date_added});
    fields.push_back({"availability", Trimmed(survey.availability)});
    fields.push_back({"first_year", survey.first_year});
    fields.push_back({"last_year", survey.last_year});
    fields.push_back({"track_miles", survey.track_miles});
    // What the search measured inside its polygons, apart from the whole survey's miles.
    const auto tenths = [](float miles) { return std::round(static_cast<double>(miles) * 10.0) / 10.0; };
    // inside_miles uses the same layout as rules. The value is rounded to tenths: 12.345 becomes
    // 123.45, which rounds to 123 and gives 12.3.
    fields.push_back({"inside_miles_navigation", tenths(survey.inside_miles[0])});
    for (std::size_t c = 0; c < components.size(); ++c)
        fields.push_back({"inside_miles_" + std::string(components[c]), tenths(survey.inside_miles[c + 1])});
    // Only Trk surveys get per-component record counts and miles. These two arrays are indexed
    // from 0, with no navigation entry.
    if (selected.family == Family::Trk) {
        for (std::size_t c = 0; c < components.size(); ++c) {
            fields.push_back({"records_" + std::string(components[c]), survey.component_records[c]});
            fields.push_back({"miles_" + std::string(components[c]), survey.component_miles[c]});
        }
    }
    return fields;
}

// One part per flight line, each split again where it crosses the 180-degree meridian.
std::unique_ptr<OGRGeometry> TrackGeometry(const SelectedSurvey& survey) {
    // Points are added as x = longitude, y = latitude, the axis order the layer's WGS84 reference
    // is set to.
    auto lines = std::make_unique<OGRMultiLineString>();
    for (const auto& flight_line : results_tools::TrackLines(survey.track, survey.line_starts)) {
        for (const auto& part : results_tools::SplitAtDateLine(flight_line)) {
            auto line = std::make_unique<OGRLineString>();
            for (const auto& point : part) line->addPoint(point.lon, point.lat);
            // release() hands the line to the multi-line, which then owns it.
            lines->addGeometryDirectly(line.release());
        }
    }
    // An empty multi-line becomes null, so the feature is written without geometry.
    if (lines->IsEmpty()) return nullptr;
    return lines;
}

class LayerWriter {
public:
    // layer_ is borrowed, so the dataset that owns the layer must stay open while the writer is
    // used.
    LayerWriter(std::string path, OGRLayer& layer) : path_(std::move(path)), layer_(layer) {}

    // This must run before add, since add sets fields by name on the layer's definition.
    void define(const std::vector<Attribute>& fields) {
        for (const Attribute& field : fields) {
            OGRFieldDefn definition(field.name.c_str(), std::holds_alternative<std::string>(field.value)    ? OFTString
                                                        : std::holds_alternative<double>(field.value) ? OFTReal
                                                                                                      : OFTInteger);
            if (layer_.CreateField(&definition) != OGRERR_NONE) fail("cannot add the field " + field.name);
        }
    }

    void add(const std::vector<Attribute>& fields, std::unique_ptr<OGRGeometry> geometry) {
        OGRFeatureUniquePtr feature(OGRFeature::CreateFeature(layer_.GetLayerDefn()));
        for (const Attribute& field : fields) {
            if (const auto* text = std::get_if<std::string>(&field.value))
                feature->SetField(field.name.c_str(), text->c_str());
            else if (const auto* real = std::get_if<double>(&field.value))
                feature->SetField(field.name.c_str(), *real);
            else
                feature->SetField(field.name.c_str(), static_cast<GIntBig>(std::get<std::int64_t>(field.value)));
        }
        // Without geometry, the feature keeps only its attributes.
        if (geometry) feature->SetGeometryDirectly(geometry.release());
        if (layer_.CreateFeature(feature.get()) != OGRERR_NONE) fail("cannot write a feature");
    }

private:
    // The file name comes first, with GDAL's last error text appended.
    [[noreturn]] void fail(const std::string& what) const { throw InputError(path_ + ": " + what + LastGdalError()); }

    std::string path_;
    OGRLayer& layer_;
};

}  // namespace

// CPLGetExtension gives the extension without its dot, and EQUAL compares without case, so ".GPKG"
// and ".Json" also match.
std::optional<VectorFormat> VectorFormatOf(const std::string& path) {
    const std::string extension = CPLGetExtension(path.c_str());
    if (EQUAL(extension.c_str(), "gpkg")) return VectorFormat::GeoPackage;
    if (EQUAL(extension.c_str(), "geojson") || EQUAL(extension.c_str(), "json")) return VectorFormat::GeoJson;
    return std::nullopt;
}

void WriteSurveyLayer(const std::string& path, VectorFormat format, const SelectedSurveys& selected,
                      std::ostream& notes) {
    const QuietGdal quiet;
    GDALDriver* driver =
        GetGDALDriverManager()->GetDriverByName(format == VectorFormat::GeoPackage ? "GPKG" : "GeoJSON");
    if (!driver) throw InputError("this GDAL has no driver to write " + path);
    VSIStatBufL status;
    // An existing file is removed first by the driver, then by a plain unlink. Only when both fail
    // does writing stop. A missing file skips both.
    if (VSIStatL(path.c_str(), &status) == 0 && driver->Delete(path.c_str()) != CE_None && VSIUnlink(path.c_str()) != 0)
        throw InputError("cannot replace " + path + LastGdalError());
    // A size of 0 by 0 with no bands and GDT_Unknown asks for a vector-only dataset.
    GDALDatasetUniquePtr dataset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset) throw InputError("cannot create " + path + LastGdalError());
    OGRSpatialReference wgs84;
    // EPSG 4326 alone puts latitude first. The traditional GIS order makes x the longitude,
    // matching addPoint(lon, lat).
    wgs84.importFromEPSG(4326);
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const std::string key = Trimmed(selected.header.search_key);
    // The layer takes the trimmed search key as its name, or "surveys" when the key is blank.
    OGRLayer* layer = dataset->CreateLayer(key.empty() ? "surveys" : key.c_str(), &wgs84, wkbMultiLineString, nullptr);
    if (!layer) throw InputError("cannot create a layer in " + path + LastGdalError());
    LayerWriter writer(path, *layer);
    // An empty survey gives the field names and types, because they depend only on the family.
    writer.define(Attributes(selected, SelectedSurvey{}));
    for (const SelectedSurvey& survey : selected.surveys) {
        auto geometry = TrackGeometry(survey);
        // The survey is still written after the note, as a feature with attributes and no
        // geometry.
        if (!geometry)
            notes << path << ": " << Trimmed(survey.record.keld) << " has fewer than two track points in records "
                  << survey.record.first_record << " to " << survey.record.last_record << ": no geometry\n";
        writer.add(Attributes(selected, survey), std::move(geometry));
    }
    // Closing writes what GDAL still holds; a failure there is only seen as the last error.
    CPLErrorReset();
    // Resetting first means only an error raised while closing the dataset counts here.
    dataset.reset();
    if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal)
        throw InputError("cannot write " + path + LastGdalError());
}

}  // namespace vector_tools
