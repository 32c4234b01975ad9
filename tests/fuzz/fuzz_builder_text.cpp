// The inventory builder's text input: any text is read into an inventory or refused with an
// InputError naming the file. An inventory that is read is laid out, and the search's reader walks
// what was written from its header to the end of every track without an error.
#include <sstream>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/written_inventory.h"
#include "tools/lib/inventory_text.h"
#include "tools/lib/inventory_writer.h"

namespace {
constexpr std::string_view kFileName = "surveys.txt";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Low bit: "aro" or "trk"; the rest: the order of the blocks in the file.
    const auto [choice, text] = fuzz::Select(fuzz::AsText(data, size), 8);
    const builder::Family family = (choice & 1) ? builder::Family::Trk : builder::Family::Aro;
    std::istringstream in{std::string(text)};
    builder::InventoryInput input;
    try {
        input = builder::ReadInventoryText(in, std::string(kFileName), family);
    } catch (const builder::InputError& error) {
        fuzz::Check(std::string_view(error.what()).find(kFileName) != std::string_view::npos,
                    "an input error that names no file", error.what());
        return 0;
    }
    builder::BuildOptions options;
    options.family = family;
    options.order = static_cast<builder::FileOrder>(choice >> 1);
    std::ostringstream out;
    try {
        builder::WriteInventory(input, options, out);
    } catch (const builder::InputError&) {
        return 0;  // an inventory that cannot be laid out (too many records, too many squares)
    }
    const std::string written = out.str();
    InventoryFile inventory;
    inventory.open_bytes("built.inv", std::vector<std::uint8_t>(written.begin(), written.end()), builder::kRecordLength);
    fuzz::WalkWrittenInventory(inventory, family);
    return 0;
}
