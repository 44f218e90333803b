#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace kestravo {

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

}  // namespace kestravo
