/*
 * Registers GDAL's drivers and silences its messages while a QuietGdal lives, formats GDAL's last
 * error for messages, and opens a file as read-only vectors or throws.
 */
#include "tools/vector/gdal_session.h"

#include <cpl_error.h>

#include "tools/lib/survey_input.h"

namespace vector_tools {

QuietGdal::QuietGdal() {
    GDALAllRegister();
    // Pushed here and popped in the destructor, so QuietGdal objects must be destroyed in the
    // reverse order of their creation.
    CPLPushErrorHandler(CPLQuietErrorHandler);
}

QuietGdal::~QuietGdal() { CPLPopErrorHandler(); }

std::string LastGdalError() {
    const std::string message = CPLGetLastErrorMsg();
    return message.empty() ? std::string() : ": " + message;
}

GDALDatasetUniquePtr OpenVectorFile(const std::string& path) {
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!dataset) throw builder::InputError("cannot open " + path + " as a vector file" + LastGdalError());
    return dataset;
}

}  // namespace vector_tools
