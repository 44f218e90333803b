#include "sheet/zip/inflater.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <limits>

namespace kestravo {

namespace {

constexpr std::size_t kInputSize = 256 * 1024;

}  // namespace

Inflater::Inflater(std::function<std::size_t(char*, std::size_t)> pull)
    : pull_(std::move(pull)), state_(std::make_unique<inflate_state>()),
      // Left unset: each part read would otherwise clear a quarter megabyte it may not use.
      input_(std::make_unique_for_overwrite<char[]>(kInputSize)) {
    isal_inflate_init(state_.get());
    // Raw Deflate, as a ZIP entry holds it, with the CRC-32 the entry records kept on the
    // way out.
    state_->crc_flag = ISAL_GZIP_NO_HDR;
}

Inflater::~Inflater() = default;

std::size_t Inflater::read(char* out, std::size_t capacity) {
    if (finished_ || capacity == 0) return 0;
    const auto room = static_cast<std::uint32_t>(
        std::min<std::size_t>(capacity, std::numeric_limits<std::uint32_t>::max()));
    inflate_state& s = *state_;
    s.next_out = reinterpret_cast<std::uint8_t*>(out);
    s.avail_out = room;
    while (s.avail_out != 0) {
        if (s.avail_in == 0 && !input_ended_) {
            const std::size_t n = pull_(input_.get(), kInputSize);
            input_ended_ = n == 0;
            s.next_in = reinterpret_cast<std::uint8_t*>(input_.get());
            s.avail_in = static_cast<std::uint32_t>(n);
        }
        const std::uint32_t in_before = s.avail_in;
        const std::uint32_t out_before = s.avail_out;
        const int result = isal_inflate(&s);
        if (result < 0 || result == ISAL_NEED_DICT) {
            throw InflateError{InflateError::Kind::damaged};
        }
        if (s.block_state == ISAL_BLOCK_FINISH) {
            finished_ = true;
            break;
        }
        if (s.avail_in == in_before && s.avail_out == out_before) {
            // Nothing moved: with no more input the stream was cut before its last block.
            if (input_ended_) throw InflateError{InflateError::Kind::cut};
            if (s.avail_in != 0) throw InflateError{InflateError::Kind::damaged};
        }
    }
    return room - s.avail_out;
}

std::uint32_t Inflater::crc() const {
    return state_->crc;
}

}  // namespace kestravo
