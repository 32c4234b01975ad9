#include "tools/lib/tool_main.h"

#include <iostream>

#include "magscan/format/search_error.h"

namespace builder {

int RunTool(std::string_view name, std::string_view usage, int argc, char** argv,
            const std::function<void(const std::vector<std::string>&)>& run, int input_error_status) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << usage;
        return 0;
    }
    try {
        run(args);
        return 0;
    } catch (const UsageError& error) {
        std::cerr << name << ": " << error.what() << '\n' << usage;
        return 1;
    } catch (const SearchError& error) {
        std::cerr << name << ": " << error.message << '\n';
    } catch (const std::exception& error) {
        std::cerr << name << ": " << error.what() << '\n';
    }
    return input_error_status;
}

}  // namespace builder
