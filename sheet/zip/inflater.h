#pragma once

// Inflating a ZIP entry's Deflate stream with ISA-L, for the workbook and any other archive.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct inflate_state;

namespace kestravo {

// Raw Deflate data that cannot be inflated: damaged, or cut before its last block.
struct InflateError {
    enum class Kind { damaged, cut };
    Kind kind;
};

// Inflates a raw Deflate stream pulled from `pull(buffer, capacity)` (bytes read, 0 at the
// end), keeping the CRC-32 of what it gives out. Worksheets are hundreds of megabytes of
// Deflate, so this is the workbook's one hot inflate; it runs about twice as fast as zlib.
class Inflater {
public:
    explicit Inflater(std::function<std::size_t(char*, std::size_t)> pull);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Up to `capacity` inflated bytes into `out`; 0 once the stream has ended. Damaged or
    // cut data is an InflateError.
    std::size_t read(char* out, std::size_t capacity);

    // CRC-32 of every byte given out, valid once `read` has returned 0.
    std::uint32_t crc() const;

private:
    std::function<std::size_t(char*, std::size_t)> pull_;
    std::unique_ptr<inflate_state> state_;
    std::unique_ptr<char[]> input_;
    bool input_ended_ = false;
    bool finished_ = false;
};

}  // namespace kestravo
