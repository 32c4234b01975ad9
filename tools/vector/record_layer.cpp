/*
 * Writes a record store's records to a GeoPackage or GeoJSON file through GDAL, and hands MGD77T
 * and CSV output to record_store::TextOutput. The RecordLayer constructor replaces any existing
 * file, creates one WGS84 point layer with six fixed fields, an optional source_line field and one
 * field per store column, and starts a transaction. add writes each record as a feature, filling
 * fields by index in that same order and committing every kTransactionRecords features. close
 * commits, closes the dataset and returns the file's size.
 */
#include "tools/vector/record_layer.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <filesystem>

#include "tools/lib/survey_input.h"
#include "tools/vector/gdal_session.h"

namespace vector_tools {
namespace {

using builder::InputError;
using record_store::ColumnType;
using record_store::FieldValue;
using record_store::RecordView;
using record_store::StoreReader;
using record_store::StoreSurvey;

// Records per transaction: a GeoPackage written one feature per transaction is slow.
constexpr int kTransactionRecords = 100000;

OGRFieldType FieldTypeOf(ColumnType type) {
    switch (type) {
        case ColumnType::Integer: return OFTInteger64;
        case ColumnType::Real: return OFTReal;
        // Text, and any other value, becomes a string field.
        case ColumnType::Text: break;
    }
    return OFTString;
}

class RecordLayer : public record_store::RecordOutput {
public:
    RecordLayer(record_store::OutputFormat format, std::string path, const std::string& name, const StoreReader& store)
        : path_(std::move(path)), source_lines_(store.has_source_lines()), column_count_(store.columns().size()) {
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(
            format == record_store::OutputFormat::GeoPackage ? "GPKG" : "GeoJSON");
        if (!driver) throw InputError("this GDAL has no driver to write " + path_);
        VSIStatBufL status;
        // An existing file is removed through the driver, with a plain unlink as the fallback; the
        // constructor throws only when both fail.
        if (VSIStatL(path_.c_str(), &status) == 0 && driver->Delete(path_.c_str()) != CE_None &&
            VSIUnlink(path_.c_str()) != 0)
            throw InputError("cannot replace " + path_ + LastGdalError());
        dataset_.reset(driver->Create(path_.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!dataset_) throw InputError("cannot create " + path_ + LastGdalError());
        OGRSpatialReference wgs84;
        wgs84.importFromEPSG(4326);
        wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        // Traditional GIS order puts longitude first, matching OGRPoint(lon, lat) in add.
        layer_ = dataset_->CreateLayer(name.c_str(), &wgs84, wkbPoint, nullptr);
        if (!layer_) throw InputError("cannot create a layer in " + path_ + LastGdalError());
        // add fills fields by position, so this order, and the optional source_line, must match
        // the order add writes in.
        define("survey", OFTString);
        define("record", OFTInteger);
        define("flight_line", OFTString);
        define("date_time", OFTString);
        define("inventory_lat", OFTInteger);
        define("inventory_lon", OFTInteger);
        if (source_lines_) define("source_line", OFTString);
        for (const auto& column : store.columns()) define(column.field, FieldTypeOf(column.type));
        begin();
    }

    void begin_survey(const StoreSurvey&) override {}

    void add(const RecordView& record) override {
        OGRFeatureUniquePtr feature(OGRFeature::CreateFeature(layer_->GetLayerDefn()));
        feature->SetFID(record.fid);
        int at = 0;
        set_text(*feature, at++, record.survey);
        feature->SetField(at++, record.record);
        set_text(*feature, at++, record.line);
        set_text(*feature, at++, record.time);
        // Without an inventory position both fields stay null, but the index still moves past
        // them.
        if (record.has_inventory_position) {
            feature->SetField(at, record.inventory_lat);
            feature->SetField(at + 1, record.inventory_lon);
        }
        at += 2;
        if (source_lines_) set_text(*feature, at++, record.source_line);
        for (std::size_t i = 0; i < column_count_; ++i, ++at) {
            const FieldValue& value = record.values[i];
            switch (value.kind) {
                // A null value leaves the field unset.
                case FieldValue::Kind::Null: break;
                case FieldValue::Kind::Integer: feature->SetField(at, static_cast<GIntBig>(value.integer)); break;
                case FieldValue::Kind::Real: feature->SetField(at, value.real); break;
                case FieldValue::Kind::Text: set_text(*feature, at, value.text); break;
            }
        }
        // SetGeometryDirectly takes ownership of the new point; a record without a position is
        // written with no geometry.
        if (record.has_position) feature->SetGeometryDirectly(new OGRPoint(record.lon, record.lat));
        if (layer_->CreateFeature(feature.get()) != OGRERR_NONE) fail("cannot write a record");
        // Every 100,000 features the transaction is committed and a new one is started.
        if (++pending_ == kTransactionRecords) {
            commit();
            begin();
        }
    }

    void end_survey() override {}

    std::uint64_t close() override {
        commit();
        // Errors are cleared first, so the check below sees only those raised while the dataset is
        // flushed and closed.
        CPLErrorReset();
        dataset_.reset();
        if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal)
            throw InputError("cannot write " + path_ + LastGdalError());
        std::error_code error;
        const auto size = std::filesystem::file_size(path_, error);
        // The size is reported as 0 when it cannot be read.
        return error ? 0 : size;
    }

private:
    void define(const std::string& name, OGRFieldType type) {
        OGRFieldDefn definition(name.c_str(), type);
        if (layer_->CreateField(&definition) != OGRERR_NONE) fail("cannot add the field " + name);
    }
    void set_text(OGRFeature& feature, int field, std::string_view text) {
        // Empty text leaves the field null, so an empty value and a missing one are written alike.
        if (text.empty()) return;
        // The view may not end in a NUL, so it is copied before GDAL receives it as a C string.
        text_.assign(text);
        feature.SetField(field, text_.c_str());
    }
    void begin() {
        // When the driver refuses a transaction, in_transaction_ stays false and commit does
        // nothing.
        in_transaction_ = dataset_->StartTransaction() == OGRERR_NONE;
        pending_ = 0;
    }
    void commit() {
        if (in_transaction_ && dataset_->CommitTransaction() != OGRERR_NONE) fail("cannot write the records");
        in_transaction_ = false;
    }
    [[noreturn]] void fail(const std::string& what) const { throw InputError(path_ + ": " + what + LastGdalError()); }

    QuietGdal quiet_;
    std::string path_;
    bool source_lines_;
    std::size_t column_count_;
    GDALDatasetUniquePtr dataset_;
    OGRLayer* layer_ = nullptr;
    std::string text_;
    bool in_transaction_ = false;
    int pending_ = 0;
};

}  // namespace

std::unique_ptr<record_store::RecordOutput> RecordOutputFor(record_store::OutputFormat format, const std::string& path,
                                                            const std::string& layer, const StoreReader& store) {
    if (format == record_store::OutputFormat::Mgd77t || format == record_store::OutputFormat::Csv)
        return record_store::TextOutput(format, path, store);
    return std::make_unique<RecordLayer>(format, path, layer, store);
}

}  // namespace vector_tools
