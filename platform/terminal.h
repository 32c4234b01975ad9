#pragma once
namespace platform {
bool stdin_is_terminal();
bool stdout_is_terminal();
bool stderr_is_terminal();

// A window program started with an option from a console writes its usage, version, dry run and
// errors there: where standard output or error leads nowhere, they are joined to the console of
// the process that started this one, when it has one. Streams a caller redirected stay as they
// are. Nothing to do where every program has its streams (Linux).
void attach_parent_console();
}  // namespace platform
