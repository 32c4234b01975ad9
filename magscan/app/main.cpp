#include <string>
#include <vector>

#include "magscan/app/run_sequence.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    RunSearch(args, platform::console_window(), platform::console_dialogs());
    // The caller learns the outcome from the finish file.
    return 0;
}
