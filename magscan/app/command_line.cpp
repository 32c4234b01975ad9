#include "magscan/app/command_line.h"

#include "magscan/app/mess_box.h"
#include "magscan/format/captions.h"
#include "magscan/format/search_paths.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace {

constexpr std::size_t kDataBaseWidth = 6;
constexpr std::size_t kSearchKeyWidth = 8;

std::string padded(const std::string& text, std::size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

}  // namespace

int GetKeyedArgument(const std::vector<std::string>& args, int position, const char* /*label*/, std::string& value) {
    if (position < 1 || static_cast<std::size_t>(position) > args.size()) return -1;
    value = args[position - 1];
    for (char& c : value)
        if (c == '?') c = ' ';
    return static_cast<int>(value.size());
}

void ReadCommandLine(const std::vector<std::string>& args, std::int32_t run_date, RunContext& ctx, MessageBox& box) {
    ctx.RunDate = run_date;
    if (args.size() < 4)
        box.fail("ERROR, NEED DataBase, SearchKey AND 2 PATH COMMAND LINE ARGUMENTS", kWierdErrorCaption);

    std::string data_base, key, inv, work;
    GetKeyedArgument(args, 1, "DataBase", data_base);
    const int key_length = GetKeyedArgument(args, 2, "SearchKey", key);
    GetKeyedArgument(args, 3, "PathInv", inv);
    GetKeyedArgument(args, 4, "PathWork", work);

    ctx.PathInv = platform::folder_argument(inv);
    ctx.PathWork = platform::folder_argument(work);
    // Names that would lead a file or the search folder out of its folder; the search folder is
    // not made, so the finish file lands in the current folder.
    for (const auto& unsafe : {UnsafeDataBase(data_base), UnsafeSearchKey(key)})
        if (unsafe) box.fail("ERROR, " + *unsafe, kWierdErrorCaption);
    ctx.SearchFolder = SearchPaths::search_folder(ctx.PathWork, key);
    // The caller normally prepares the search folder; make it when missing so the lists and the
    // finish file have a place. The caller looks for the finish file there even when an argument
    // below is refused.
    // Where it cannot be made, every file after it fails: standard error names the real cause.
    if (!platform::is_directory(ctx.PathWork)) {
        platform::write_diagnostic("magscan: cannot make the search folder " + ctx.SearchFolder + ": the work folder " +
                                   ctx.PathWork + " does not exist");
    } else if (std::string reason; !platform::make_directory(ctx.SearchFolder, &reason)) {
        platform::write_diagnostic("magscan: cannot make the search folder " + ctx.SearchFolder + ": " + reason);
    }
    box.set_search_folder(ctx.SearchFolder);

    // Longer names would be cut and name other files than the caller meant.
    if (data_base.size() > kDataBaseWidth)
        box.fail("ERROR, DataBase argument longer than 6 characters: " + data_base, kWierdErrorCaption);
    if (key.size() > kSearchKeyWidth)
        box.fail("ERROR, SearchKey argument longer than 8 characters: " + key, kWierdErrorCaption);

    ctx.DataBase = padded(data_base, kDataBaseWidth);
    ctx.SearchKey = padded(key, kSearchKeyWidth);
    ctx.SearchKeyLength = key_length;
    ctx.DebugMode = ctx.SearchKey.compare(0, 5, "DEBUG") == 0;
}
