#include "magscan/format/text_files.h"

#include "platform/file_system.h"

bool TextInput::open(const std::string& path) {
    close();
    path_ = path;
    line_number_ = 0;
    // A folder opens as a stream that reads nothing; it is not the file asked for.
    if (platform::is_directory(path)) return false;
    in_.open(path, std::ios::binary);
    return in_.is_open();
}

void TextInput::close() {
    if (in_.is_open()) in_.close();
    in_.clear();
}

bool TextInput::next_line(std::string& line) {
    if (!in_.is_open() || !std::getline(in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++line_number_;
    return true;
}

void TextInput::rewind() {
    in_.clear();
    in_.seekg(0);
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
    if (!out_.is_open()) return;
    out_ << text << platform::text_line_end();
}
