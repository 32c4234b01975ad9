#pragma once
// Writing a whole file so that no failure leaves it half written: the new content goes into a new
// file in the same folder (created exclusively, never through a link), is synced, and is then
// renamed over the old one. A full disk or a refused write leaves the old file as it was.
#include <string>
#include <string_view>

namespace platform {

// Replaces (or creates) the file at a native path. An existing file keeps its permission bits and
// its hidden and system marks; a link at the path is replaced, never followed. False, with the
// old file untouched, when any step fails; `reason` then holds the system's reason, if given.
bool replace_file(const std::string& native_path, std::string_view content, std::string* reason = nullptr);

}  // namespace platform
