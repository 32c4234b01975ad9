/*
 * Opens a file as a stream of bytes, unpacking xz or gzip data when its first bytes show that
 * format, and cuts the stream into lines. OpenBytes picks the source from the file's head.
 * LineReader pulls chunks of that source into its buffer and hands out views of whole lines,
 * copying only a line that spans two chunks. Each source passes the raw byte counts it reads from
 * the file to count_file_bytes.
 */
#include "tools/tracks/text_lines.h"

#include <lzma.h>
#include <zlib.h>

#include <array>
#include <cstring>

#include "tools/lib/survey_input.h"

namespace tracks {
namespace {

using builder::InputError;

constexpr std::size_t kChunk = 1 << 16;

class PlainSource : public ByteSource {
public:
    PlainSource(std::ifstream file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
    // Gives fewer bytes than asked for only at the end of the file, and 0 once nothing is left,
    // which LineReader takes as the end.
    std::size_t read(char* buffer, std::size_t size) override {
        file_.read(buffer, static_cast<std::streamsize>(size));
        if (file_.bad()) throw InputError("cannot read " + path_);
        count_file_bytes(file_.gcount());
        return static_cast<std::size_t>(file_.gcount());
    }

private:
    std::ifstream file_;
    std::string path_;
};

// Unpacks xz data, several streams one after the other included.
class XzSource : public ByteSource {
public:
    XzSource(std::ifstream file, std::string path) : file_(std::move(file)), path_(std::move(path)) {
        // UINT64_MAX sets no memory limit, and LZMA_CONCATENATED decodes streams that follow one
        // another, reporting stream end only once the input is used up.
        if (lzma_stream_decoder(&stream_, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK)
            throw InputError("cannot unpack " + path_ + ": out of memory");
    }
    ~XzSource() override { lzma_end(&stream_); }

    std::size_t read(char* buffer, std::size_t size) override {
        if (done_) return 0;
        stream_.next_out = reinterpret_cast<std::uint8_t*>(buffer);
        stream_.avail_out = size;
        // Runs until some output appears, so a call returns as soon as any bytes are unpacked and
        // returns 0 only at the end of the data.
        while (stream_.avail_out == size) {
            lzma_action action = LZMA_RUN;
            if (stream_.avail_in == 0) {
                file_.read(input_.data(), input_.size());
                if (file_.bad()) throw InputError("cannot read " + path_);
                count_file_bytes(file_.gcount());
                stream_.next_in = reinterpret_cast<const std::uint8_t*>(input_.data());
                stream_.avail_in = static_cast<std::size_t>(file_.gcount());
                // An empty read means the input is used up. LZMA_FINISH then lets the decoder
                // report the end of the stream, or an error when the data stops short.
                if (stream_.avail_in == 0) action = LZMA_FINISH;
            }
            const lzma_ret status = lzma_code(&stream_, action);
            if (status == LZMA_STREAM_END) {
                done_ = true;
                break;
            }
            if (status != LZMA_OK) throw InputError(path_ + ": damaged xz data");
        }
        return size - stream_.avail_out;
    }

private:
    std::ifstream file_;
    std::string path_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
    std::array<char, kChunk> input_{};
    bool done_ = false;
};

// Unpacks gzip data, several members one after the other included.
class GzipSource : public ByteSource {
public:
    GzipSource(std::ifstream file, std::string path) : file_(std::move(file)), path_(std::move(path)) {
        std::memset(&stream_, 0, sizeof stream_);
        // 15 asks for the largest window, and adding 16 makes zlib expect a gzip wrapper.
        if (inflateInit2(&stream_, 15 + 16) != Z_OK) throw InputError("cannot unpack " + path_ + ": out of memory");
    }
    ~GzipSource() override { inflateEnd(&stream_); }

    std::size_t read(char* buffer, std::size_t size) override {
        stream_.next_out = reinterpret_cast<Bytef*>(buffer);
        stream_.avail_out = static_cast<uInt>(size);
        while (stream_.avail_out == size && !done_) {
            if (stream_.avail_in == 0 && !refill()) {
                // Running out of input is accepted only right after a member has ended; in the
                // middle of one it means the file was cut short.
                if (!between_members_) throw InputError(path_ + ": gzip data ends too early");
                done_ = true;
                break;
            }
            const int status = inflate(&stream_, Z_NO_FLUSH);
            // The flag is set only by Z_STREAM_END and cleared by the next inflate call, so bytes
            // of a member that then stop short still count as incomplete.
            between_members_ = false;
            if (status == Z_STREAM_END) {
                between_members_ = true;
                // inflateReset readies the stream for the next member while next_in keeps the
                // input not yet consumed.
                if (inflateReset(&stream_) != Z_OK) throw InputError(path_ + ": damaged gzip data");
            } else if (status != Z_OK) {
                throw InputError(path_ + ": damaged gzip data");
            }
        }
        return size - stream_.avail_out;
    }

private:
    bool refill() {
        file_.read(input_.data(), input_.size());
        if (file_.bad()) throw InputError("cannot read " + path_);
        count_file_bytes(file_.gcount());
        stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
        stream_.avail_in = static_cast<uInt>(file_.gcount());
        return stream_.avail_in > 0;
    }

    std::ifstream file_;
    std::string path_;
    z_stream stream_;
    std::array<char, kChunk> input_{};
    bool between_members_ = false;
    bool done_ = false;
};

bool StartsWith(const std::array<char, 6>& head, std::size_t size, std::string_view magic) {
    return size >= magic.size() && std::string_view(head.data(), magic.size()) == magic;
}

}  // namespace

std::unique_ptr<ByteSource> OpenBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw InputError("cannot open " + path);
    std::array<char, 6> head{};
    file.read(head.data(), head.size());
    const auto size = static_cast<std::size_t>(file.gcount());
    // A file shorter than six bytes leaves eof set, so the state is cleared before seeking back to
    // 0; the decoders must see the magic bytes too.
    file.clear();
    file.seekg(0);
    // The length is given explicitly because the magic contains a NUL byte, where a string literal
    // would end.
    if (StartsWith(head, size, std::string_view("\xFD" "7zXZ\0", 6)))
        return std::make_unique<XzSource>(std::move(file), path);
    if (StartsWith(head, size, "\x1F\x8B")) return std::make_unique<GzipSource>(std::move(file), path);
    return std::make_unique<PlainSource>(std::move(file), path);
}

// The buffer holds four chunks, so a single fill usually holds many lines.
LineReader::LineReader(const std::string& path) : path_(path), source_(OpenBytes(path)), buffer_(kChunk * 4) {}

bool LineReader::fill() {
    // at_end_ keeps the source from being read again after it has once returned 0.
    if (at_end_) return false;
    begin_ = 0;
    end_ = source_->read(buffer_.data(), buffer_.size());
    if (end_ == 0) at_end_ = true;
    return end_ > 0;
}

bool LineReader::next(std::string_view& line) {
    // The view handed out by the previous call, whether into carried_ or into the buffer, becomes
    // invalid here.
    carried_.clear();
    bool carrying = false;
    while (true) {
        // When the data is used up while a line is being carried, that line ends without a line
        // feed.
        if (begin_ == end_ && !fill()) {
            if (!carrying) return false;
            break;  // the last line has no line end
        }
        const char* start = buffer_.data() + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        if (newline) {
            const auto length = static_cast<std::size_t>(newline - start);
            begin_ += length + 1;
            // The line began in an earlier chunk, so its rest joins carried_, and the view points
            // there instead of into the buffer.
            if (carrying) {
                carried_.append(start, length);
                break;
            }
            line = std::string_view(start, length);
            ++line_number_;
            // A carriage return before the line feed is removed, so files with CRLF line ends give
            // the same lines; carriage_return_ records that it was there.
            carriage_return_ = !line.empty() && line.back() == '\r';
            if (carriage_return_) line.remove_suffix(1);
            return true;
        }
        // No line feed is left in the buffer, so its tail is copied before fill() overwrites it.
        carried_.append(start, end_ - begin_);
        carrying = true;
        begin_ = end_;
    }
    line = carried_;
    ++line_number_;
    carriage_return_ = !line.empty() && line.back() == '\r';
    if (carriage_return_) line.remove_suffix(1);
    return true;
}

}  // namespace tracks
