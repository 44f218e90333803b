#pragma once

// How the guide's example workbooks are written: their cells by column name under a
// header row, and filas.tsv, the record of every cell as Excel shows it, which the guide
// quotes its example rows from.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestravo::guia {

// A date cell, as Excel keeps a typed date: a number shown dd/mm/aaaa.
struct Dia {
    int dia;
    int mes;
    int anio;
};

// A text, a number or a date; the columns a row does not name stay empty.
using Valor = std::variant<std::string, double, Dia>;
using Fila = std::map<std::string_view, Valor>;

// The record of the cells written, one line per cell: the workbook, the Excel row, the
// column, the kind of cell and its value, tab-separated, with tabs, line breaks and
// backslashes escaped as \t, \n and \\. Row 1 is the header, in the sheet's order.
class Registro {
public:
    explicit Registro(const std::filesystem::path& ruta);

    void celda(std::string_view libro, std::size_t fila, std::string_view columna,
               const Valor& valor);
    // Row 1, in the sheet's order.
    void encabezado(std::string_view libro, std::string_view columna);
    void cerrar();

private:
    std::ofstream salida_;
};

// The columns of the register's template, in its order.
std::vector<std::string> encabezados(std::string_view registro);
// `columnas` with `de` named `a`, without `columna`, or with `columna` added at the end.
std::vector<std::string> cambiar(std::vector<std::string> columnas, std::string_view de,
                                 std::string_view a);
std::vector<std::string> quitar(std::vector<std::string> columnas, std::string_view columna);
std::vector<std::string> agregar(std::vector<std::string> columnas, std::string columna);

// A workbook whose first sheet holds `columnas` in row 1 and `filas` below. A cell of a
// column the header lacks is left out: that is how a workbook that lacks a column is made.
void escribir(const std::filesystem::path& ruta, const std::vector<std::string>& columnas,
              const std::vector<Fila>& filas, Registro& registro);

// A file of exactly `bytes`.
void escribir_bytes(const std::filesystem::path& ruta, std::string_view bytes);

}  // namespace kestravo::guia
