#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestravo {

// A text as the workbook library takes it into a cell: cut before a character that would
// pass the 32,767 bytes it accepts (it refuses more and leaves the cell empty), and, as it
// reads a C string, only up to a NUL.
std::string_view texto_para_celda(std::string_view texto);

// Rows of a worksheet's XML as the workbook library writes them in its constant-memory mode:
// no spans, texts inline with their control characters and markup escaped as it escapes
// them, numbers as it prints them. For the rows of a sheet that the library writes around
// them: it spends a call, a copy and an allocation on every cell, on one thread. The cells
// have no format.
class FilasDeHoja {
public:
    // Rows and columns count from 0, as the library's do.
    void empezar_fila(std::size_t fila);
    void numero(std::size_t columna, std::size_t valor);
    // An empty text is no cell, as for the library.
    void texto(std::size_t columna, std::string_view valor);
    void terminar_fila();

    const std::string& xml() const { return xml_; }
    void vaciar() { xml_.clear(); }

private:
    void abrir_celda(std::size_t columna);  // `<c r="B7"`

    std::string xml_;
    std::string fila_;  // the row's number as a reference writes it
};

}  // namespace kestravo
