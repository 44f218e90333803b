#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestravo {

// Cuts a part's bytes into lines, wherever the pieces it is given end. A line ends in LF or
// CR LF, the last one in either or in nothing; a UTF-8 byte-order mark before the first is
// dropped. Lines are numbered from 1.
class CortadorDeLineas {
public:
    using Receptor = std::function<void(std::string_view linea, std::uint32_t numero)>;

    // A line longer than `maximo` bytes is a FalloPropuesta naming `donde`, raised as soon
    // as it is seen: what is kept of a line that has not ended stays under `maximo`.
    CortadorDeLineas(std::size_t maximo, std::string donde, Receptor receptor);

    void agregar(const char* datos, std::size_t tamano);
    // The last line, if the part does not end with a line end.
    void terminar();

private:
    void entregar(std::string_view linea);
    [[noreturn]] void rechazar() const;

    const std::size_t maximo_;
    const std::string donde_;
    Receptor receptor_;
    std::string pendiente_;  // the start of a line that continues in the next piece
    bool hay_pendiente_ = false;
    std::uint32_t numero_ = 1;
};

}  // namespace kestravo
