#pragma once
// The selected surveys of a search as a GIS layer: one feature per survey, its selected track as
// a line in WGS84 (split at the 180-degree meridian into a multi-line, as GeoJSON asks), with the
// fields of its results line and of its inventory block as attributes.
#include <optional>
#include <ostream>
#include <string>

#include "tools/results/selected_tracks.h"

namespace vector_tools {

enum class VectorFormat { GeoPackage, GeoJson };

// The format an output file's extension names (.gpkg, .geojson or .json), or none.
std::optional<VectorFormat> VectorFormatOf(const std::string& path);

// Writes the layer, replacing the file. A survey with fewer than two track points in its selected
// part gets no geometry (reported on `notes`). Throws builder::InputError naming the file when
// GDAL cannot write it.
void WriteSurveyLayer(const std::string& path, VectorFormat format, const results_tools::SelectedSurveys& selected,
                      std::ostream& notes);

}  // namespace vector_tools
