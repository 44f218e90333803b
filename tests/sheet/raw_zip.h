#pragma once

// ZIP archives written byte by byte, for packages no archiver would produce: sizes and
// checksums that lie, encryption flags, and entries that inflate to gigabytes from a few
// megabytes. Nothing here compresses: the Deflate streams are made of literals and of
// back-references that repeat a pattern, which is all a hostile fixture needs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo::test {

// ---------------------------------------------------------------------------------------
// CRC-32 (the ZIP polynomial), able to account for a pattern repeated a billion times
// without visiting every byte.

class Crc32 {
public:
    void append(std::string_view bytes) {
        crc_ = combine(crc_, of(bytes), bytes.size());
        size_ += bytes.size();
    }

    // The checksum as if `pattern` had been appended `times` times.
    void append_repeated(std::string_view pattern, std::uint64_t times) {
        std::uint32_t run = 0;  // checksum of the copies gathered so far
        std::uint64_t run_size = 0;
        std::uint32_t block = of(pattern);
        std::uint64_t block_size = pattern.size();
        for (std::uint64_t n = times; n > 0; n >>= 1) {
            if (n & 1) {
                run = combine(run, block, block_size);
                run_size += block_size;
            }
            block = combine(block, block, block_size);
            block_size *= 2;
        }
        crc_ = combine(crc_, run, run_size);
        size_ += run_size;
    }

    std::uint32_t value() const { return crc_; }
    std::uint64_t size() const { return size_; }

    static std::uint32_t of(std::string_view bytes) {
        static const std::array<std::uint32_t, 256> table = [] {
            std::array<std::uint32_t, 256> t{};
            for (std::uint32_t i = 0; i < 256; ++i) {
                std::uint32_t c = i;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[i] = c;
            }
            return t;
        }();
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
        return c ^ 0xFFFFFFFFu;
    }

    // The checksum of A followed by B, from those of A and B and B's length: feeding
    // B's length in zero bits through A's register is a linear map over GF(2), applied by
    // repeated squaring of the one-zero-bit operator.
    static std::uint32_t combine(std::uint32_t crc_a, std::uint32_t crc_b, std::uint64_t size_b) {
        if (size_b == 0) return crc_a;
        std::array<std::uint32_t, 32> odd{}, even{};
        odd[0] = 0xEDB88320u;
        for (int n = 1; n < 32; ++n) odd[n] = std::uint32_t{1} << (n - 1);
        square(even, odd);  // two zero bits
        square(odd, even);  // four zero bits
        for (;;) {
            square(even, odd);
            if (size_b & 1) crc_a = times(even, crc_a);
            size_b >>= 1;
            if (size_b == 0) break;
            square(odd, even);
            if (size_b & 1) crc_a = times(odd, crc_a);
            size_b >>= 1;
            if (size_b == 0) break;
        }
        return crc_a ^ crc_b;
    }

private:
    static std::uint32_t times(const std::array<std::uint32_t, 32>& m, std::uint32_t v) {
        std::uint32_t sum = 0;
        for (int i = 0; v != 0; ++i, v >>= 1) {
            if (v & 1) sum ^= m[i];
        }
        return sum;
    }
    static void square(std::array<std::uint32_t, 32>& out, const std::array<std::uint32_t, 32>& m) {
        for (int n = 0; n < 32; ++n) out[n] = times(m, m[n]);
    }

    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
};

// ---------------------------------------------------------------------------------------
// One final Deflate block with the fixed Huffman codes (RFC 1951, 3.2.6).

class FixedDeflate {
public:
    FixedDeflate() {
        put(1, 1);  // BFINAL
        put(1, 2);  // BTYPE 01: fixed codes
    }

    FixedDeflate& literals(std::string_view bytes) {
        for (unsigned char b : bytes) literal(b);
        crc_.append(bytes);
        return *this;
    }

    // `pattern` written `times` times: once as literals, then as copies at distance
    // pattern.size(), 258 bytes per 13 bits or so.
    FixedDeflate& repeat(std::string_view pattern, std::uint64_t times) {
        if (times == 0 || pattern.empty()) return *this;
        for (unsigned char b : pattern) literal(b);
        const std::uint64_t period = pattern.size();
        std::uint64_t left = period * (times - 1);
        const std::uint64_t full = left / 258;
        // A last piece of one or two bytes cannot be a copy: shorten the one before it.
        std::uint64_t runs = full;
        if (left % 258 != 0 && left % 258 < 3 && runs > 0) --runs;
        copy_run(258, static_cast<unsigned>(period), runs);
        left -= runs * 258;
        while (left >= 3) {
            const unsigned length = left > 258 ? 256 : static_cast<unsigned>(left);
            copy(length, static_cast<unsigned>(period));
            left -= length;
        }
        const std::uint64_t done = period * (times - 1) - left;
        for (std::uint64_t i = 0; i < left; ++i) {
            literal(static_cast<unsigned char>(pattern[(done + i) % period]));
        }
        crc_.append_repeated(pattern, times);
        return *this;
    }

    // The compressed bytes, ending the block; call once.
    std::string finish() {
        code(0, 7);  // end of block, symbol 256
        if (pending_ > 0) out_.push_back(static_cast<char>(acc_ & 0xFF));
        acc_ = 0;
        pending_ = 0;
        return std::move(out_);
    }

    std::uint32_t crc() const { return crc_.value(); }
    std::uint64_t size() const { return crc_.size(); }

private:
    // Extra bits go in least significant bit first.
    void put(std::uint32_t value, int count) {
        acc_ |= static_cast<std::uint64_t>(value) << pending_;
        pending_ += count;
        while (pending_ >= 8) {
            out_.push_back(static_cast<char>(acc_ & 0xFF));
            acc_ >>= 8;
            pending_ -= 8;
        }
    }
    // Huffman codes go in most significant bit first.
    void code(std::uint32_t value, int count) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < count; ++i) reversed |= ((value >> i) & 1u) << (count - 1 - i);
        put(reversed, count);
    }
    void symbol(unsigned s) {
        if (s < 144) code(0x30 + s, 8);
        else if (s < 256) code(0x190 + (s - 144), 9);
        else if (s < 280) code(s - 256, 7);
        else code(0xC0 + (s - 280), 8);
    }
    void literal(unsigned char b) { symbol(b); }

    void copy(unsigned length, unsigned distance) {
        static constexpr unsigned kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                                     15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr unsigned kDistanceBase[30] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,
                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        int l = 28;
        while (kLengthBase[l] > length) --l;
        symbol(257 + static_cast<unsigned>(l));
        put(length - kLengthBase[l], kLengthExtra[l]);
        int d = 29;
        while (kDistanceBase[d] > distance) --d;
        code(static_cast<std::uint32_t>(d), 5);
        put(distance - kDistanceBase[d], kDistanceExtra[d]);
    }

    // `count` identical copies. Eight of them take a whole number of bytes, so once the
    // output is on a byte boundary those bytes are simply repeated.
    void copy_run(unsigned length, unsigned distance, std::uint64_t count) {
        while (count > 0 && pending_ != 0) {
            copy(length, distance);
            --count;
        }
        if (count >= 8) {
            FixedDeflate eight;
            eight.out_.clear();
            eight.acc_ = 0;
            eight.pending_ = 0;
            for (int i = 0; i < 8; ++i) eight.copy(length, distance);
            out_.reserve(out_.size() + eight.out_.size() * (count / 8) + 64);
            for (std::uint64_t i = 0; i < count / 8; ++i) out_ += eight.out_;
            count %= 8;
        }
        for (; count > 0; --count) copy(length, distance);
    }

    std::string out_;
    std::uint64_t acc_ = 0;
    int pending_ = 0;
    Crc32 crc_;
};

// ---------------------------------------------------------------------------------------
// Archives assembled from entries whose every header field the test chooses.

struct RawEntry {
    std::string name;
    std::string data;  // as stored in the archive, compressed or not
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;  // the inflated size both headers declare
    std::uint16_t flags = 0;
    std::string extra;
};

inline RawEntry stored_entry(std::string name, std::string bytes) {
    RawEntry e;
    e.name = std::move(name);
    e.crc = Crc32::of(bytes);
    e.size = static_cast<std::uint32_t>(bytes.size());
    e.data = std::move(bytes);
    return e;
}

inline RawEntry deflated_entry(std::string name, FixedDeflate stream) {
    RawEntry e;
    e.name = std::move(name);
    e.method = 8;
    e.crc = stream.crc();
    e.size = static_cast<std::uint32_t>(stream.size());
    e.data = stream.finish();
    return e;
}

// Every part Deflate-encoded, in name order.
inline std::vector<RawEntry> deflated_entries(const std::map<std::string, std::string>& parts) {
    std::vector<RawEntry> entries;
    for (const auto& [name, bytes] : parts) {
        FixedDeflate stream;
        stream.literals(bytes);
        entries.push_back(deflated_entry(name, std::move(stream)));
    }
    return entries;
}

namespace raw_zip_detail {
inline void le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace raw_zip_detail

inline std::string raw_zip(const std::vector<RawEntry>& entries) {
    using raw_zip_detail::le;
    std::string out, directory;
    for (const RawEntry& e : entries) {
        const std::size_t offset = out.size();
        le(out, 0x04034B50, 4);
        le(out, 20, 2);  // version needed
        le(out, e.flags, 2);
        le(out, e.method, 2);
        le(out, 0, 2);       // time
        le(out, 0x5821, 2);  // date: 2024-01-01
        le(out, e.crc, 4);
        le(out, e.data.size(), 4);
        le(out, e.size, 4);
        le(out, e.name.size(), 2);
        le(out, e.extra.size(), 2);
        out += e.name;
        out += e.extra;
        out += e.data;

        le(directory, 0x02014B50, 4);
        le(directory, 20, 2);  // version made by
        le(directory, 20, 2);  // version needed
        le(directory, e.flags, 2);
        le(directory, e.method, 2);
        le(directory, 0, 2);
        le(directory, 0x5821, 2);
        le(directory, e.crc, 4);
        le(directory, e.data.size(), 4);
        le(directory, e.size, 4);
        le(directory, e.name.size(), 2);
        le(directory, e.extra.size(), 2);
        le(directory, 0, 2);  // comment length
        le(directory, 0, 2);  // disk
        le(directory, 0, 2);  // internal attributes
        le(directory, 0, 4);  // external attributes
        le(directory, offset, 4);
        directory += e.name;
        directory += e.extra;
    }
    const std::size_t directory_offset = out.size();
    out += directory;
    le(out, 0x06054B50, 4);
    le(out, 0, 2);
    le(out, 0, 2);
    le(out, entries.size(), 2);
    le(out, entries.size(), 2);
    le(out, directory.size(), 4);
    le(out, directory_offset, 4);
    le(out, 0, 2);
    return out;
}

}  // namespace kestravo::test
