#pragma once
namespace platform {
bool stdin_is_terminal();
bool stdout_is_terminal();
bool stderr_is_terminal();
}  // namespace platform
