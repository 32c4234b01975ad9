/*
 * Reports whether standard input, output and error are terminals; attaching a parent console does
 * nothing.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace platform {
bool stdin_is_terminal() { return ::isatty(0) == 1; }
bool stdout_is_terminal() { return ::isatty(1) == 1; }
bool stderr_is_terminal() { return ::isatty(2) == 1; }
void attach_parent_console() {}
}  // namespace platform
