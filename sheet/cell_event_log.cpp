/*
 * Plays the recorded events back into a grid in the order they were added, taking texts from the
 * log's one shared buffer. The log itself is left unchanged.
 */
#include "sheet/cell_event_log.h"

namespace kestravo {

void CellEventLog::replay(GridBuilder& grid) const {
    for (const Event& e : events_) {
        // The top bit is a flag: 0x8005 means column 5, widened first.
        const std::size_t column = e.column & ~kWidens;
        if ((e.column & kWidens) != 0) grid.widen(column);
        switch (e.kind) {
            case Kind::row_started: grid.row_started(e.data); break;
            case Kind::row_ended: grid.row_ended(); break;
            case Kind::widen: grid.widen(column); break;
            case Kind::blank: grid.blank(column); break;
            case Kind::missing: grid.missing(column); break;
            // For texts, data is the start offset and size the length.
            case Kind::error: grid.error(column, std::string_view(texts_).substr(e.data, e.size)); break;
            case Kind::value: grid.store(column, e.tipo, e.data); break;
            case Kind::shared_text: grid.shared_text(column, static_cast<TextStore::Id>(e.data)); break;
            case Kind::new_text: grid.new_text(column, std::string_view(texts_).substr(e.data, e.size)); break;
            case Kind::content: grid.content(); break;
        }
    }
}

}  // namespace kestravo
