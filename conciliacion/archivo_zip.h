#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct zip;

namespace kestravo {

// A ZIP given as a proposal: its entries are the parts. Some of SUNAT's archives begin with
// the 4-byte marker of a split archive, PK 07 08, before the first entry, and their offsets
// may count those bytes or not: both open.
class ArchivoZip {
public:
    struct Entrada {
        std::uint64_t indice;
        std::string nombre;  // UTF-8
    };

    // Failures are FalloPropuesta (ilegible) naming `ruta`.
    explicit ArchivoZip(const std::string& ruta);
    ~ArchivoZip();
    ArchivoZip(const ArchivoZip&) = delete;
    ArchivoZip& operator=(const ArchivoZip&) = delete;

    // The entries that are files, in the archive's order.
    const std::vector<Entrada>& entradas() const { return entradas_; }

    // The inflated size the archive declares for the entry, 0 when it declares none.
    std::uint64_t tamano_declarado(const Entrada& entrada) const;

    // Streams the entry's inflated bytes to `receptor` in pieces of at most `trozo`. An
    // entry that would pass kMaximoParte is refused before it gets there (demasiado_grande),
    // a damaged one is ilegible; `donde` names the entry in the messages.
    void leer(const Entrada& entrada, std::size_t trozo, const std::string& donde,
              const std::function<void(const char*, std::size_t)>& receptor) const;

private:
    zip* archivo_ = nullptr;
    std::vector<Entrada> entradas_;
};

}  // namespace kestravo
