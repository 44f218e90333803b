#pragma once

// The bytes of a UTF-8 document as the fast tokenizer's loops look at them: byte classes,
// the wide scans of character data and attribute values, UTF-8 sequences, name characters
// and literals. Inline: the loops that run over most of a part call them at every token.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestravo::fast_xml {

using Byte = unsigned char;

inline Byte byte(const char* p) { return static_cast<Byte>(*p); }

// Byte tables for the loops that run over most of a part. A byte outside a table is not
// necessarily wrong: it stops the fast loop and is looked at on its own.
enum ByteSet : std::uint8_t {
    text_run = 1 << 0,       // character data that needs neither decoding nor a look ahead
    attribute_run = 1 << 1,  // attribute value bytes taken as they are (quotes excluded)
    name_start = 1 << 2,     // ASCII bytes that may start a name
    name_char = 1 << 3,      // ASCII bytes that may continue a name
    space = 1 << 4,          // XML white space
    comment_run = 1 << 5,    // comment bytes that cannot end it
    pi_run = 1 << 6,         // processing-instruction bytes that cannot end it
    cdata_run = 1 << 7,      // CDATA bytes that cannot end it and need no normalising
};

constexpr std::array<std::uint8_t, 256> make_sets() {
    std::array<std::uint8_t, 256> sets{};
    for (int c = 0x20; c < 0x80; ++c) {
        sets[c] |= text_run | attribute_run | comment_run | pi_run | cdata_run;
    }
    for (const char c : {'<', '&', ']'}) sets[static_cast<Byte>(c)] &= ~text_run;
    for (const char c : {'<', '&', '"', '\''}) sets[static_cast<Byte>(c)] &= ~attribute_run;
    sets['-'] &= ~comment_run;
    sets['?'] &= ~pi_run;
    sets[']'] &= ~cdata_run;
    for (const char c : {'\t', '\n'}) sets[static_cast<Byte>(c)] |= text_run | cdata_run;
    for (const char c : {'\t', '\n', '\r'}) {
        sets[static_cast<Byte>(c)] |= comment_run | pi_run | space;
    }
    sets[' '] |= space;
    for (int c = 'A'; c <= 'Z'; ++c) sets[c] |= name_start | name_char;
    for (int c = 'a'; c <= 'z'; ++c) sets[c] |= name_start | name_char;
    for (const char c : {':', '_'}) sets[static_cast<Byte>(c)] |= name_start | name_char;
    for (int c = '0'; c <= '9'; ++c) sets[c] |= name_char;
    for (const char c : {'-', '.'}) sets[static_cast<Byte>(c)] |= name_char;
    return sets;
}

inline constexpr std::array<std::uint8_t, 256> kSets = make_sets();

inline bool in(const char* p, ByteSet set) { return (kSets[byte(p)] & set) != 0; }

// Character data and attribute values are looked at sixteen bytes at a time where the
// processor allows: a shared-string table is mostly long texts, which a byte loop walks one
// table lookup per byte. Each wide test stops at exactly the bytes its table leaves out;
// the byte loop then finishes the last few bytes before `e`.
#if defined(__SSE2__)
template <typename Stops>
inline const char* skip_wide(const char* p, const char* e, Stops stops) {
    while (e - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops(v)));
        if (mask != 0) return p + std::countr_zero(mask);
        p += 16;
    }
    return p;
}

inline __m128i equal(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

// Control bytes and, compared as signed, every byte from 0x80 up.
inline __m128i below_space(__m128i v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)); }
#endif

// Called from several loops, and out of line: inlined into each of them it costs more
// instructions than the call saves (as does utf8_sequence), on worksheet rows and on shared
// strings alike.
[[gnu::noinline]] inline const char* skip_text_run(const char* p, const char* e) {
#if defined(__SSE2__)
    p = skip_wide(p, e, [](__m128i v) {
        const __m128i kept = _mm_or_si128(equal(v, '\t'), equal(v, '\n'));
        const __m128i control = _mm_andnot_si128(kept, below_space(v));
        return _mm_or_si128(_mm_or_si128(control, equal(v, '<')), _mm_or_si128(equal(v, '&'), equal(v, ']')));
    });
#endif
    while (p != e && in(p, text_run)) ++p;
    return p;
}

inline const char* skip_attribute_run(const char* p, const char* e) {
#if defined(__SSE2__)
    p = skip_wide(p, e, [](__m128i v) {
        const __m128i quotes = _mm_or_si128(equal(v, '"'), equal(v, '\''));
        return _mm_or_si128(_mm_or_si128(below_space(v), quotes), _mm_or_si128(equal(v, '<'), equal(v, '&')));
    });
#endif
    while (p != e && in(p, attribute_run)) ++p;
    return p;
}

// Length of the UTF-8 sequence at `p` (a byte >= 0x80) for a character XML allows, 0 when
// it is not one, or -1 when the bytes before `e` are the beginning of one. Overlong forms,
// surrogates, code points past U+10FFFF and U+FFFE/U+FFFF are refused, as expat does.
[[gnu::noinline]] inline int utf8_sequence(const char* p, const char* e, char32_t& code_point) {
    const Byte b0 = byte(p);
    int n = 0;
    Byte low = 0x80;
    Byte high = 0xBF;
    if (b0 < 0xC2) return 0;
    if (b0 < 0xE0) {
        n = 2;
    } else if (b0 < 0xF0) {
        n = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 < 0xF5) {
        n = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (e - p < 2) return -1;
    if (byte(p + 1) < low || byte(p + 1) > high) return 0;
    for (int i = 2; i < n; ++i) {
        if (e - p <= i) return -1;
        if ((byte(p + i) & 0xC0) != 0x80) return 0;
    }
    code_point = static_cast<char32_t>(b0 & (0x7F >> n));
    for (int i = 1; i < n; ++i) code_point = (code_point << 6) | (byte(p + i) & 0x3Fu);
    if (code_point == 0xFFFE || code_point == 0xFFFF) return 0;
    return n;
}

// Non-ASCII name characters. Characters past U+FFFF are refused, as expat refuses them.
inline bool non_ascii_name_start(char32_t c) {
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

inline bool non_ascii_name_char(char32_t c) {
    return non_ascii_name_start(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

inline bool allowed_code_point(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Names are short: a plain loop beats a call to memchr or memcmp.
inline std::string_view local_name(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':') return name.substr(i + 1);
    }
    return name;
}

inline bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

enum class Match { no, partial, yes };

// Whether [p, e) starts with `literal`, or could once more bytes arrive.
inline Match starts_with(const char* p, const char* e, std::string_view literal) {
    const std::size_t n = std::min(literal.size(), static_cast<std::size_t>(e - p));
    if (std::memcmp(p, literal.data(), n) != 0) return Match::no;
    return n == literal.size() ? Match::yes : Match::partial;
}

inline bool equals_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace kestravo::fast_xml
