#include "platform/terminal.h"

#include <io.h>

namespace platform {
bool stdin_is_terminal() { return _isatty(0) != 0; }
bool stdout_is_terminal() { return _isatty(1) != 0; }
bool stderr_is_terminal() { return _isatty(2) != 0; }
}  // namespace platform
