#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "conciliacion/propuesta.h"

namespace kestravo {

// What reads the parts of the files given, one after another.
class LectorDePartes {
public:
    virtual ~LectorDePartes() = default;
    // A part begins. `donde` names it in messages; `tamano` is its size in bytes as far as
    // it is known before reading it, 0 when it is not.
    virtual void empezar(ParteDePropuesta parte, std::string donde, std::uint64_t tamano) = 0;
    virtual void agregar(const char* datos, std::size_t tamano) = 0;
    virtual void terminar() = 0;
};

// Reads the file at `ruta` (as typed) through `lector`, `trozo` bytes at a time: a ZIP, as
// its first bytes tell, gives each of its entries as a part, in the archive's order; any
// other file is one part. Failures are FalloPropuesta.
void leer_partes(const std::string& ruta, std::size_t trozo, LectorDePartes& lector);

}  // namespace kestravo
