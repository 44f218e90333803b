#pragma once

// How the core runs work on other cores, in one place: a few helper threads that take tasks
// in order (a worksheet's runs of rows, a register's pieces to deflate, a part inflated
// ahead), and passes cut into parts that run at once, one on the calling thread (settling
// a sheet's columns, the review's halves, the register's lines). Each caller says how many
// threads its work takes.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace kestravo {

// The threads a pass on every core takes: the processors the system reports, at least one.
inline unsigned core_count() { return std::max(1u, std::thread::hardware_concurrency()); }

// A few threads that live as long as their owner and take its tasks in the order given.
// A thread per task meant close to two thousand thread starts on a large worksheet, and
// each new thread left the memory it had freed in a heap of its own.
class HelperThreads {
public:
    explicit HelperThreads(unsigned count);
    // Tasks not yet started are dropped (their futures report a broken promise); those
    // under way are waited for, so nothing they use may go before this object.
    ~HelperThreads();

    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // Starts the threads, once; false when not one could be started.
    bool start() noexcept;

    // Only after start() said true.
    template <class F>
    std::future<std::invoke_result_t<F>> submit(F task) {
        auto shared = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(task));
        auto result = shared->get_future();
        enqueue([shared] { (*shared)(); });
        return result;
    }

private:
    void enqueue(std::function<void()> task);
    void work();

    const unsigned count_;
    bool started_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Runs `part(k)` for every k below `parts`, all at once: part 0 on the calling thread, the
// others on helper threads started for the pass; when not one can be started, every part
// runs here, in order, until one fails. Returns once every part has ended, so the parts may
// use what the caller holds. An exception from a part is rethrown here: the first part's in
// order when several fail, as when the parts run one after the other.
template <class Part>
void run_in_parts(unsigned parts, const Part& part) {
    if (parts == 0) return;
    std::vector<std::future<void>> others;
    HelperThreads helpers(parts - 1);
    if (parts > 1 && helpers.start()) {
        others.reserve(parts - 1);
        for (unsigned k = 1; k < parts; ++k) others.push_back(helpers.submit([&part, k] { part(k); }));
    }
    std::exception_ptr failure;
    const auto run = [&](auto&& work) {
        try {
            work();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    run([&] { part(0u); });
    for (unsigned k = 1; k < parts; ++k) {
        if (!others.empty()) {
            run([&] { others[k - 1].get(); });
        } else if (!failure) {
            run([&] { part(k); });
        }
    }
    if (failure) std::rethrow_exception(failure);
}

// `work(desde, hasta, k)` for `n` items (rows, columns) cut into `parts` ranges in order,
// range k being [k * n / parts, (k + 1) * n / parts): run as run_in_parts runs its parts.
// For passes whose parts share nothing they write: the review only reads the sheet and
// writes each part's results apart; settling a column touches that column alone.
template <class Work>
void run_in_ranges(std::size_t n, unsigned parts, const Work& work) {
    run_in_parts(parts, [&](unsigned k) {
        work(std::size_t{k} * n / parts, (std::size_t{k} + 1) * n / parts, std::size_t{k});
    });
}

}  // namespace kestravo
