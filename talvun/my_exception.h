#pragma once
// The uninstaller's own failures: nothing but a message. Handlers catch std::exception, which
// covers this class too.
#include <stdexcept>
#include <string>

namespace talvun {

class MyException : public std::runtime_error {
public:
    explicit MyException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace talvun
