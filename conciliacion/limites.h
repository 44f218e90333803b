#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestravo {

// What a proposal may take. Its files come from outside: an archive that inflates to
// gigabytes, or a line of megabytes, is refused before memory runs out.

// A part, once inflated. A proposal too large for one part is split into several by SUNAT.
inline constexpr std::uint64_t kMaximoParte = std::uint64_t{2} << 30;

// A line: a proposal's are a few hundred bytes. Small enough for a document's texts, even
// tripled by decoding from Windows-1252, to stay within 16-bit bounds.
inline constexpr std::size_t kMaximoLinea = 16000;

// The refusal of a part past kMaximoParte; `comprimida` when it came out of a ZIP.
[[noreturn]] void rechazar_parte_grande(const std::string& donde, bool comprimida);

}  // namespace kestravo
