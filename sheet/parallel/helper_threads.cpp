/*
 * A queue served by worker threads: enqueue adds at the back, work takes from the front, and
 * mutex_ guards both the queue and stopping_. Queued tasks wait until start has brought up a
 * thread.
 */
#include "sheet/parallel/helper_threads.h"

#include <algorithm>

namespace kestravo {

HelperThreads::HelperThreads(unsigned count) : count_(std::max(count, 1u)) {}

HelperThreads::~HelperThreads() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool HelperThreads::start() noexcept {
    // Not in the constructor: a small sheet never needs them.
    if (!started_) {
        started_ = true;
        for (unsigned i = 0; i < count_; ++i) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                // Threads already started are kept and serve the queue alone.
                break;
            }
        }
    }
    return !threads_.empty();
}

void HelperThreads::enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_one();
}

void HelperThreads::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
            // Checked before the queue is touched, so stopping wins over waiting tasks.
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Run unlocked, so other threads can queue and take tasks meanwhile.
        task();
    }
}

}  // namespace kestravo
