/*
 * Supplies the process-wide text window and the help text for the console run. The window is a
 * stream window on standard output, told whether that output is a terminal. The help text
 * describes where window text and message boxes go and which environment variables the run reads.
 */
#include "platform/stream_text_window.h"
#include "platform/terminal.h"

namespace platform {

TextWindow& console_window() {
    // Created on the first call; every later call returns the same window.
    static StreamTextWindow window(stdout_is_terminal());
    return window;
}

std::string window_help() {
    return "The window text goes to standard output. Message boxes are drawn on the terminal, or\n"
           "written to standard error as \"[caption] message\" when there is none.\n"
           "A search key beginning with DEBUG adds debug lines to the window.\n"
           "\n"
           "Environment:\n"
           "  TALVEN_ANSWERS   answers to message boxes that offer a choice: YES, NO, OK, CANCEL,\n"
           "                   separated by commas\n"
           "  TALVEN_MACHINE   an emulated Windows machine whose Windows folder holds talven_.ini\n"
           "  XDG_CONFIG_HOME  without TALVEN_MACHINE, talven_.ini is read from\n"
           "                   $XDG_CONFIG_HOME/talven/ (default ~/.config/talven/)\n"
           "  TALVEN_RUN_DATE  the date of the run as YYYYMMDD (default today)\n"
           "  TALVEN_THREADS   the threads that match surveys (default the number of cores)\n"
           "  TALVEN_MAP       1: read a walk in file order through a memory map\n";
}

}  // namespace platform
