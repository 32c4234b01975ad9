#pragma once
// What every reader and writer of GIS files here begins with: GDAL's drivers registered, its
// messages kept off the terminal (each failure becomes one error naming the file instead), and a
// file opened as vectors.
#include <gdal_priv.h>

#include <string>

namespace vector_tools {

// While one lives, GDAL's errors are only recorded, for LastGdalError.
class QuietGdal {
public:
    QuietGdal();
    ~QuietGdal();
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;
};

// ": " and GDAL's last error message, or nothing when it has none.
std::string LastGdalError();

// The file opened read-only as vectors. Throws builder::InputError naming it when GDAL cannot.
GDALDatasetUniquePtr OpenVectorFile(const std::string& path);

}  // namespace vector_tools
