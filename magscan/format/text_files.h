#pragma once
// Sequential text files of a run. Readers accept LF and CR LF line ends; writers end lines as the
// platform does (platform::text_line_end). A reader can also take its text from memory, so that
// every reader built on it can be fed text directly.
#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

class TextInput {
public:
    // An existing file; false when it cannot be opened or is a folder.
    bool open(const std::string& path);
    // Text held in memory, read as a file of that name.
    void open_text(std::string name, std::string text);
    void close();
    bool is_open() const { return in_ != nullptr; }
    // The next line without its line end; false at the end of the file.
    bool next_line(std::string& line);
    // Back to the first line.
    void rewind();
    const std::string& path() const { return path_; }
    // Number of the line last read (1 for the first).
    std::size_t line_number() const { return line_number_; }

private:
    std::unique_ptr<std::istream> in_;
    std::string path_;
    std::size_t line_number_ = 0;
};

class TextOutput {
public:
    // Creates or replaces the file.
    bool create(const std::string& path);
    void close();
    bool is_open() const { return out_.is_open(); }
    void line(std::string_view text);
    const std::string& path() const { return path_; }

private:
    std::ofstream out_;
    std::string path_;
};
