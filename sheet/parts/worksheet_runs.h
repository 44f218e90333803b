#pragma once

// Reading a worksheet's rows on helper threads: the part is cut into runs of whole rows as
// it is inflated, each run is read apart into a log of its cells, and the logs are put into
// the grid in document order.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sheet/parallel/helper_threads.h"
#include "sheet/parts/part_reader.h"
#include "sheet/parts/worksheet_cells.h"
#include "sheet/parts/worksheet_grid.h"
#include "sheet/store/cell_event_log.h"
#include "sheet/xml/fast_xml_tokenizer.h"

namespace kestravo {

// A run of whole rows and what a helper thread read in it. Both buffers go back and forth
// between the threads and are used again, so that no run starts on fresh memory.
struct RowRun {
    std::string bytes;
    CellEventLog log;
    bool usable = false;
    ReaderState after;
    FastXmlTokenizer::Progress progress;
};

// Cuts the worksheet into runs of whole rows as it is inflated and reads them on helper
// threads, while this thread puts what they read into the grid in document order. What
// this thread reads itself (the start up to the first rows, the end from the last ones,
// and any run that could not be read apart) it reads with the one tokenizer that has
// seen everything before it, so the grid and every failure are those of a read on one
// thread.
class ParallelRows {
public:
    // `piece_size` bytes are fed to a tokenizer at a time; runs are of about `run_size`.
    ParallelRows(const WorksheetContext& context, CellReader<GridBuilder>& reader, GridBuilder& grid,
                 std::size_t piece_size, std::size_t run_size);

    // The part's next inflated bytes.
    void take(const char* data, std::size_t size);
    // Once the part has ended: every run is in the grid, and the tokenizer has ended.
    void finish();

private:
    static unsigned helper_count() { return std::max(2u, core_count()); }

    // A run of rows read on a helper thread has at most this many bytes; the bounds on
    // quiet bytes and on tags are for longer stretches, so no run can meet them by itself.
    static constexpr std::size_t kLongestRun = 8 << 20;

    struct Queued {
        RowRun run;                       // to read here
        std::future<RowRun> read_apart;  // or read on a helper thread
    };

    RowRun spare();
    // Queues the current bytes up to `cut`; what follows starts the next run.
    void queue(bool whole_rows, std::size_t cut);
    // Takes in the runs at the front that are ready, waiting for the oldest while too many
    // are under way, or for all of them.
    void settle(bool all);
    // This thread's reading stands between two rows, with nothing held back.
    bool between_rows();
    void take_in(const RowRun& run);

    const WorksheetContext& ctx_;
    CellReader<GridBuilder>& reader_;
    GridBuilder& grid_;
    PartFeed<FastXmlTokenizer> feed_;
    const std::size_t piece_size_;
    const std::size_t run_size_;
    // Runs queued before this thread waits for the oldest: enough that a helper slowed by
    // the other threads does not leave a core idle.
    const std::size_t in_flight_;
    RowRun current_;
    std::size_t searched_ = 0;  // bytes of current_ known to end no row
    std::optional<std::vector<std::string>> open_;  // where runs start, once this thread is there
    std::deque<Queued> queued_;
    std::vector<RowRun> spares_;
    HelperThreads helpers_;  // last: its runs use the members above until it has stopped
};

}  // namespace kestravo
