/*
 * Keeps one RunState for the process and a bound MessageList pointer; AppendMessage drops lines
 * while no list is bound.
 */
#include "talvun/run_state.h"

namespace talvun {
namespace {

MessageList*& bound_list() {
    static MessageList* list = nullptr;
    return list;
}

}  // namespace

RunState& CurrentRun() {
    static RunState state;
    return state;
}

void BindMessageList(MessageList* list) { bound_list() = list; }

void AppendMessage(const std::string& line) {
    if (MessageList* list = bound_list()) list->Add(line);
}

}  // namespace talvun
