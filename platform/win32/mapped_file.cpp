#include "platform/mapped_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/win32/readable_file.h"

namespace platform {

MappedFile::~MappedFile() { close(); }

bool MappedFile::open(const std::string& path) {
    close();
    const auto opened = win32::open_readable_file(path);
    if (!opened) return false;
    const HANDLE file = opened->handle;
    const std::uint64_t size = opened->size;
    if (size > std::numeric_limits<std::size_t>::max()) {
        CloseHandle(file);
        return false;
    }
    if (size > 0) {
        // The mapping object and the view keep the file; its handle is not needed past them.
        const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        CloseHandle(file);
        if (!mapping) return false;
        const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
        if (!view) {
            CloseHandle(mapping);
            return false;
        }
        mapping_ = reinterpret_cast<std::intptr_t>(mapping);
        data_ = static_cast<const std::uint8_t*>(view);
    } else {
        CloseHandle(file);
    }
    size_ = static_cast<std::int64_t>(size);
    open_ = true;
    return true;
}

void MappedFile::close() {
    if (data_) UnmapViewOfFile(data_);
    if (mapping_) CloseHandle(reinterpret_cast<HANDLE>(mapping_));
    data_ = nullptr;
    mapping_ = 0;
    size_ = 0;
    open_ = false;
}

// Windows reads ahead of a view that is read in order by itself.
void MappedFile::advise(Access) const {}

void MappedFile::drop(std::int64_t offset, std::int64_t length) const {
    if (!data_ || offset < 0 || length <= 0 || offset >= size_) return;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const auto page = static_cast<std::int64_t>(system.dwPageSize);
    const std::int64_t first = (offset + page - 1) / page * page;
    const std::int64_t end = std::min(offset + length, size_) / page * page;
    if (end <= first) return;
    // Unlocking pages that were never locked takes them out of the working set.
    VirtualUnlock(const_cast<std::uint8_t*>(data_) + first, static_cast<SIZE_T>(end - first));
}

}  // namespace platform
