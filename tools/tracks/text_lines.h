#pragma once
// Text files read line by line, plain or compressed (xz or gzip, told by their first bytes), so
// that large track files are read directly without being unpacked first or held in memory.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tracks {

// Bytes of a file, unpacked when it is compressed.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to `size` bytes; 0 only at the end. Throws builder::InputError when the file is damaged.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Bytes taken from the file so far (packed bytes for compressed data): the progress of a read.
    std::uint64_t file_bytes_read() const { return file_bytes_read_; }

protected:
    void count_file_bytes(std::streamsize count) { file_bytes_read_ += static_cast<std::uint64_t>(count); }

private:
    std::uint64_t file_bytes_read_ = 0;
};

// Opens `path` as plain, xz or gzip data. Throws builder::InputError when it cannot be opened.
std::unique_ptr<ByteSource> OpenBytes(const std::string& path);

class LineReader {
public:
    explicit LineReader(const std::string& path);

    // The next line without its line end (LF or CR LF); false at the end of the file. The view
    // stays valid until the next call.
    bool next(std::string_view& line);
    // Number of the line last returned, from 1.
    std::size_t line_number() const { return line_number_; }
    // Whether the line last returned ended in a carriage return before its line feed, which next()
    // leaves out (for those that give lines back byte for byte).
    bool carriage_return() const { return carriage_return_; }
    const std::string& path() const { return path_; }
    std::uint64_t file_bytes_read() const { return source_->file_bytes_read(); }

private:
    bool fill();

    std::string path_;
    std::unique_ptr<ByteSource> source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool at_end_ = false;
    std::string carried_;  // a line that runs past the end of the buffer
    std::size_t line_number_ = 0;
    bool carriage_return_ = false;
};

}  // namespace tracks
