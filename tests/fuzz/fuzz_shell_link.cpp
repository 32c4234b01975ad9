// Shortcuts as the emulated machine reads them back: any bytes give the link's contents or none.
// What is decoded encodes to a link that decodes again; from then on the texts stay as they are
// (the first round may write a target in its own form: "\\server\share\" as "\\server\share").
#include "platform/emulated/shell_link.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::optional<platform::ShellLinkContents> RoundTrip(const platform::ShellLinkContents& contents) {
    return platform::decode_shell_link(
        platform::encode_shell_link(contents.target, contents.description, contents.drive_type.value_or(3)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto contents = platform::decode_shell_link(fuzz::AsText(data, size));
    if (!contents) return 0;
    const auto once = RoundTrip(*contents);
    fuzz::Check(once.has_value(), "an encoded link that does not decode");
    const auto twice = RoundTrip(*once);
    fuzz::Check(twice.has_value(), "an encoded link that does not decode");
    fuzz::Check(twice->target == once->target && twice->description == once->description,
                "a link whose texts change at every writing", once->target + "\n" + twice->target);
    return 0;
}
