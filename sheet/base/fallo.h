#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestravo {

// The kinds of failure a run can meet; each decides how the failure is shown.
enum class TipoFallo {
    columna_faltante,       // a strict lookup named a column the sheet lacks
    valor_invalido,         // the content or shape of the input is not usable
    archivo_no_encontrado,  // nothing exists at the path when it is opened
    error_lectura,          // any other failure to read or write a file
};

// A failure with its kind and its own description ({e} in the messages).
class Fallo : public std::runtime_error {
public:
    Fallo(TipoFallo tipo, std::string descripcion)
        : std::runtime_error(std::move(descripcion)), tipo_(tipo) {}

    TipoFallo tipo() const noexcept { return tipo_; }
    std::string descripcion() const { return what(); }

    // The description of a missing column is its name between single quotes.
    static Fallo columna_faltante(std::string_view columna);

private:
    TipoFallo tipo_;
};

// Short Spanish name of a failure kind, for command-line reports.
std::string_view nombre_tipo_fallo(TipoFallo tipo);

}  // namespace kestravo
