/*
 * RecordingWindow and RecordingDialogs implement the platform text window and dialogs by keeping
 * what is shown. Each written text becomes one entry in lines, read_line returns the preset typed
 * string, and every box is kept as "caption|text" and answered Ok. ScratchFolder makes a uniquely
 * named temporary folder and removes it with its contents when destroyed.
 */
#pragma once
// A window and message boxes that keep what the run shows, and a scratch folder for run files.
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/text_window.h"

class RecordingWindow : public platform::TextWindow {
public:
    void open(std::string_view) override {}
    void set_about_text(std::string_view) override {}
    void write_line(std::string_view line) override { lines.emplace_back(line); }
    // Partial writes become entries of their own, just like whole lines, so a prompt and a line
    // are not told apart.
    void write(std::string_view text) override { lines.emplace_back(text); }
    // Returns the same typed string on every call.
    std::string read_line() override { return typed; }

    std::vector<std::string> lines;
    std::string typed;
};

class RecordingDialogs : public platform::Dialogs {
public:
    platform::Answer message_box(std::string_view text, std::string_view caption, const platform::BoxStyle&) override {
        shown.push_back(std::string(caption) + "|" + std::string(text));
        return platform::Answer::Ok;
    }
    std::vector<std::string> shown;
};

class ScratchFolder {
public:
    ScratchFolder() {
        static int made = 0;
        const auto base = std::filesystem::temp_directory_path() /
                          ("talven_unit_" + std::to_string(std::random_device{}()) + "_" + std::to_string(++made));
        std::filesystem::create_directories(base);
        // The path ends with "/" so names are appended directly.
        path_ = base.string() + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // Errors are swallowed so the destructor does not throw.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ + name, std::ios::binary) << content;
        return path_ + name;
    }
    std::vector<std::string> lines_of(const std::string& name) const {
        std::ifstream in(path_ + name, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::string path_;
};
