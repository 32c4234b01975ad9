// Placeholders until the file-type handling lands: no registration is touched.
#include "talvun/file_types.h"

namespace talvun {

void RemoveFileTypes() {}

void ConvertGridFileTypes(const std::string&) {}

}  // namespace talvun
