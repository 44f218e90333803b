#include "sheet/parts/worksheet_runs.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

namespace kestravo {

namespace {

// Reads a run of whole rows as if the reader stood between rows inside the elements `open`.
// A run that does not end there, or fails, or whose first row does not say its number, is
// not usable: it is read again on the reading thread, which fails as a whole read would.
RowRun read_run(RowRun run, const std::vector<std::string>& open, const WorksheetContext& context) {
    run.usable = false;
    try {
        ReaderState start;
        start.in_sheet_data = true;
        start.row_known = false;
        CellReader<CellEventLog> reader(context, run.log, start);
        FastXmlTokenizer tokenizer(reader, open);
        tokenizer.feed(run.bytes.data(), run.bytes.size(), false);
        run.usable = tokenizer.at_rest() && tokenizer.open_elements() == open;
        run.after = reader.state();
        run.progress = tokenizer.progress();
    } catch (...) {
        run.usable = false;
    }
    return run;
}

// Where the last row end tag in `bytes` that ends at or after `from` finishes ("</row>" or
// "</prefix:row>"), or npos. Only a guess: one inside a comment or a CDATA section makes
// runs that are read again.
std::size_t after_last_row_end(std::string_view bytes, std::size_t from) {
    const auto name_byte = [](char c) {
        return c != '<' && c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n' &&
               c != '"' && c != '\'' && c != '=';
    };
    const std::size_t start = from > 3 ? from - 3 : 0;  // a tag may end in the new bytes
    const std::string_view searched = bytes.substr(start);
    for (std::size_t at = searched.size(); at >= 4;) {
        const std::size_t in_searched = searched.rfind("row>", at - 4);
        if (in_searched == std::string_view::npos) return in_searched;
        const std::size_t found = start + in_searched;
        std::size_t name = found;
        if (name > 0 && bytes[name - 1] == ':') {
            std::size_t prefix = name - 1;
            while (prefix > 0 && name_byte(bytes[prefix - 1])) --prefix;
            if (prefix < name - 1) name = prefix;
        }
        if (name >= 2 && bytes[name - 1] == '/' && bytes[name - 2] == '<') return found + 4;
        at = in_searched + 3;
    }
    return std::string_view::npos;
}

}  // namespace

ParallelRows::ParallelRows(const WorksheetContext& context, CellReader<GridBuilder>& reader,
                           GridBuilder& grid, std::size_t piece_size, std::size_t run_size)
    : ctx_(context),
      reader_(reader),
      grid_(grid),
      feed_(reader),
      piece_size_(std::max<std::size_t>(piece_size, 1)),
      run_size_(run_size),
      in_flight_(2 * helper_count() + 4),
      helpers_(helper_count()) {
    current_ = spare();
}

void ParallelRows::take(const char* data, std::size_t size) {
    current_.bytes.append(data, size);
    if (current_.bytes.size() < run_size_) return;
    const std::size_t cut = after_last_row_end(current_.bytes, searched_);
    searched_ = current_.bytes.size();
    if (cut == std::string::npos) {
        // A row longer than a run: read here, as it comes.
        if (current_.bytes.size() >= kLongestRun) queue(false, current_.bytes.size());
        return;
    }
    queue(true, cut);
}

void ParallelRows::finish() {
    if (!current_.bytes.empty()) queue(false, current_.bytes.size());
    settle(true);
    feed_.finish();
}

RowRun ParallelRows::spare() {
    RowRun r;
    if (!spares_.empty()) {
        r = std::move(spares_.back());
        spares_.pop_back();
    }
    r.bytes.clear();
    r.bytes.reserve(run_size_ + piece_size_);
    r.log.clear();
    r.log.set_rows_only(ctx_.count_only);
    r.log.reserve_for(run_size_ + piece_size_);
    r.usable = false;
    return r;
}

void ParallelRows::queue(bool whole_rows, std::size_t cut) {
    RowRun next = spare();
    next.bytes.assign(current_.bytes, cut);
    current_.bytes.resize(cut);
    Queued q;
    if (whole_rows && open_ && cut <= kLongestRun && helpers_.start()) {
        q.read_apart = helpers_.submit(
            [run = std::move(current_), this]() mutable { return read_run(std::move(run), *open_, ctx_); });
    }
    if (!q.read_apart.valid()) q.run = std::move(current_);
    current_ = std::move(next);
    searched_ = 0;
    queued_.push_back(std::move(q));
    settle(false);
}

void ParallelRows::settle(bool all) {
    while (!queued_.empty()) {
        Queued& q = queued_.front();
        const bool ready = !q.read_apart.valid() ||
                           q.read_apart.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready && !all && queued_.size() <= in_flight_) return;
        RowRun run = q.read_apart.valid() ? q.read_apart.get() : std::move(q.run);
        queued_.pop_front();
        take_in(run);
        spares_.push_back(std::move(run));
    }
}

bool ParallelRows::between_rows() {
    return feed_.resting() && feed_.tokenizer().at_rest() && reader_.state().between_rows();
}

void ParallelRows::take_in(const RowRun& run) {
    FastXmlTokenizer& tokenizer = feed_.tokenizer();
    if (run.usable && between_rows() && tokenizer.open_elements() == *open_) {
        run.log.replay(grid_);
        reader_.continue_from(run.after);
        tokenizer.skip(run.progress);
        return;
    }
    const std::string& b = run.bytes;
    for (std::size_t at = 0; at < b.size(); at += piece_size_) {
        feed_.feed(b.data() + at, std::min(piece_size_, b.size() - at));
    }
    if (!open_ && between_rows()) open_ = tokenizer.open_elements();
}

}  // namespace kestravo
