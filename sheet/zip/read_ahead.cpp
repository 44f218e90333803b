#include "sheet/zip/read_ahead.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <future>
#include <mutex>
#include <vector>

#include "sheet/parallel/helper_threads.h"

namespace kestravo {

namespace {

constexpr std::size_t kBuffers = 4;
constexpr std::size_t kSmallestThreadedChunk = 16 * 1024;

struct Piece {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// A ring of buffers: the reader fills them in order, the parser empties them in order.
class Ring {
public:
    // Left unset: a part of a few hundred bytes touches one page of each piece, not the
    // whole of it, and no piece is cleared before the inflater writes it.
    explicit Ring(std::size_t chunk_size) : chunk_size_(chunk_size) {
        for (Piece& p : pieces_) p.data = std::make_unique_for_overwrite<char[]>(chunk_size);
    }
    std::size_t chunk_size() const { return chunk_size_; }

    // Reader side: the next free piece, or nullptr once the parser has stopped.
    Piece* next_free() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || filled_ < kBuffers; });
        return stopped_ ? nullptr : &pieces_[(head_ + filled_) % kBuffers];
    }
    void publish(bool last, std::exception_ptr failure = nullptr) {
        std::lock_guard lock(mutex_);
        if (last) {
            finished_ = true;
            failure_ = failure;
        } else {
            ++filled_;
        }
        changed_.notify_all();
    }

    // Parser side: the next filled piece, or nullptr at the end (rethrowing the reader's
    // failure, if any).
    Piece* next_filled() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return filled_ > 0 || finished_; });
        if (filled_ > 0) return &pieces_[head_];
        if (failure_) std::rethrow_exception(failure_);
        return nullptr;
    }
    void release() {
        std::lock_guard lock(mutex_);
        head_ = (head_ + 1) % kBuffers;
        --filled_;
        changed_.notify_all();
    }
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    const std::size_t chunk_size_;
    std::array<Piece, kBuffers> pieces_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t head_ = 0;
    std::size_t filled_ = 0;
    bool finished_ = false;
    bool stopped_ = false;
    std::exception_ptr failure_;
};

}  // namespace

void read_ahead(std::size_t chunk_size, const std::function<std::size_t(char*, std::size_t)>& read,
                const std::function<void(const char*, std::size_t)>& sink) {
    const auto here = [&] {
        std::vector<char> buffer(chunk_size == 0 ? 1 : chunk_size);
        while (const std::size_t n = read(buffer.data(), buffer.size())) sink(buffer.data(), n);
    };
    // Handing tiny pieces between threads costs more than it saves.
    if (chunk_size < kSmallestThreadedChunk) return here();
    Ring ring(chunk_size);
    HelperThreads reader(1);  // after the ring: the reading is over before the ring goes
    if (!reader.start()) return here();
    std::future<void> reading = reader.submit([&] {
        try {
            while (Piece* p = ring.next_free()) {
                p->size = read(p->data.get(), ring.chunk_size());
                if (p->size == 0) return ring.publish(true);
                ring.publish(false);
            }
        } catch (...) {
            ring.publish(true, std::current_exception());
        }
    });
    try {
        while (Piece* p = ring.next_filled()) {
            sink(p->data.get(), p->size);
            ring.release();
        }
    } catch (...) {
        ring.stop();
        reading.wait();
        throw;
    }
    reading.get();
}

}  // namespace kestravo
