/*
 * Wraps a stream with its path and a line count. Files open in binary mode, so bytes arrive as
 * they stand, and next_line strips the CR of a CR LF line end itself.
 */
#include "magscan/format/text_files.h"

#include <sstream>

#include "platform/file_system.h"

bool TextInput::open(const std::string& path) {
    close();
    // Path and line count are reset before the open can fail, so path() names the file that could
    // not be opened when an error is reported.
    path_ = path;
    line_number_ = 0;
    // A folder opens as a stream that reads nothing; it is not the file asked for.
    if (platform::is_directory(path)) return false;
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!file->is_open()) return false;
    in_ = std::move(file);
    return true;
}

void TextInput::open_text(std::string name, std::string text) {
    close();
    path_ = std::move(name);
    line_number_ = 0;
    in_ = std::make_unique<std::istringstream>(std::move(text));
}

void TextInput::close() { in_.reset(); }

bool TextInput::next_line(std::string& line) {
    if (!in_ || !std::getline(*in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++line_number_;
    return true;
}

void TextInput::rewind() {
    if (!in_) return;
    // The end-of-file state is cleared first, or seekg would fail on a stream already read to its
    // end.
    in_->clear();
    in_->seekg(0);
    line_number_ = 0;
}

bool TextOutput::create(const std::string& path) {
    close();
    path_ = path;
    out_.open(path, std::ios::binary | std::ios::trunc);
    return out_.is_open();
}

void TextOutput::close() {
    if (out_.is_open()) out_.close();
}

void TextOutput::line(std::string_view text) {
    // Lines sent to a file never created, or already closed, are dropped without notice.
    if (!out_.is_open()) return;
    out_ << text << platform::text_line_end();
}
