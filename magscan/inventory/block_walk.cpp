/*
 * Hands out the walk's blocks one at a time. next takes the location from the list, or from the
 * chain link the previous call kept, reads the head and reads or checks the header text, and then
 * keeps the links that skip_ahead and track_read use for that same block. Calls therefore go next,
 * then at most one track_read and skip_ahead, before the following next.
 */
#include "magscan/inventory/block_walk.h"

#include <string>

#include "magscan/format/captions.h"
#include "magscan/format/search_error.h"

bool BlockWalk::next(std::int32_t& location, BlockHead& head, HeaderText& text) {
    location = list_ ? list_->next().value_or(loceof_) : next_;
    if (location == loceof_) return false;
    head = inventory_.read_block_head(location);
    if (text_use_ == HeaderTextUse::Read) inventory_.read_header_text(location, text);
    else inventory_.check_header_text(location);
    // The location lists are finite files and end by themselves; a chain may go round for ever.
    if (loop_guard_.seen_before(location))
        throw SearchError("ERROR, the block chain of " + inventory_.path() + " loops at location " +
                              std::to_string(location),
                          std::string(kInventoryErrorCaption));
    // A list walk never counts as following on, so it never reaches in_order.
    follows_ = !list_ && location > last_location_;
    last_location_ = location;
    next_ = head.next_location();
    skip_link_ = head.SkipLink();
    return true;
}

void BlockWalk::track_read(bool read) {
    // Any block left unread, or lying at or before the previous one, sets the run back to 0.
    in_a_row_ = read && follows_ ? in_a_row_ + 1 : 0;
    inventory_.read_heads_alone(!read && text_use_ == HeaderTextUse::Checked);
}

void BlockWalk::skip_ahead() {
    if (!list_) next_ = skip_link_;
}
