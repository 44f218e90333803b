/*
 * Writes the example workbooks and, alongside them, a text record of their cells. The column
 * helpers build the header list, and escribir then sends each cell both to the sheet and to a
 * Registro, so the two agree. One Registro serves several workbooks in turn and has to be closed
 * with cerrar after the last, which is where its write errors surface.
 */
#include "libro_de_ejemplo.h"

#include <xlsxwriter.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "registers/plantillas.h"

namespace kestravo::guia {

// An unknown register name gives an empty template, which is treated as a programming error.
std::vector<std::string> encabezados(std::string_view registro) {
    std::vector<std::string> columnas;
    for (const std::string_view c : kestravo::plantillas(registro)) columnas.emplace_back(c);
    if (columnas.empty()) throw std::logic_error("sin plantilla: " + std::string(registro));
    return columnas;
}

// Works on its own copy of the list. A name that matches no column leaves the list as it was,
// without an error.
std::vector<std::string> cambiar(std::vector<std::string> columnas, std::string_view de,
                                 std::string_view a) {
    for (std::string& c : columnas) {
        if (c == de) c = a;
    }
    return columnas;
}

std::vector<std::string> quitar(std::vector<std::string> columnas, std::string_view columna) {
    std::erase(columnas, columna);
    return columnas;
}

std::vector<std::string> agregar(std::vector<std::string> columnas, std::string columna) {
    columnas.push_back(std::move(columna));
    return columnas;
}

namespace {

// Keeps a cell on one line of the record: an address with a line break is written with \n in its
// place. Backslashes are doubled so that a typed \n can be told from a real break.
std::string escapado(std::string_view t) {
    std::string e;
    for (const char c : t) {
        if (c == '\t') e += "\\t";
        else if (c == '\n') e += "\\n";
        else if (c == '\\') e += "\\\\";
        else e += c;
    }
    return e;
}

void comprobar(lxw_error error, const std::filesystem::path& ruta) {
    if (error != LXW_NO_ERROR) {
        throw std::runtime_error(ruta.string() + ": " + lxw_strerror(error));
    }
}

}  // namespace

// Binary mode keeps line ends as a single \n on every platform. A failed open does not throw here;
// cerrar reports it.
Registro::Registro(const std::filesystem::path& ruta) : salida_(ruta, std::ios::binary) {}

void Registro::celda(std::string_view libro, std::size_t fila, std::string_view columna,
                     const Valor& valor) {
    salida_ << libro << '\t' << fila << '\t' << columna << '\t';
    if (const auto* texto = std::get_if<std::string>(&valor)) {
        salida_ << "texto\t" << escapado(*texto);
    } else if (const auto* numero = std::get_if<double>(&valor)) {
        char buf[32];
        // to_chars gives the shortest text that reads back as the same number, whatever the
        // locale: 4521.0 becomes 4521 and 3.745 stays 3.745. It adds no terminating null, hence
        // the explicit length.
        const auto fin = std::to_chars(buf, buf + sizeof buf, *numero).ptr;
        salida_ << "número\t" << std::string_view(buf, static_cast<std::size_t>(fin - buf));
    } else {
        const Dia& d = std::get<Dia>(valor);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.dia, d.mes, d.anio);
        salida_ << "fecha\t" << buf;
    }
    salida_ << '\n';
}

void Registro::encabezado(std::string_view libro, std::string_view columna) {
    salida_ << libro << "\t1\t" << columna << "\tencabezado\t" << escapado(columna) << '\n';
}

// Stream errors persist, so this one check after the final flush covers the opening and every
// write before it.
void Registro::cerrar() {
    salida_.close();
    if (!salida_) throw std::runtime_error("no se pudo escribir filas.tsv");
}


void escribir(const std::filesystem::path& ruta, const std::vector<std::string>& columnas,
              const std::vector<Fila>& filas, Registro& registro) {
    lxw_workbook* libro = workbook_new(ruta.string().c_str());
    if (libro == nullptr) throw std::runtime_error("no se pudo crear " + ruta.string());
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Hoja1");
    lxw_format* encabezado = workbook_add_format(libro);
    format_set_bold(encabezado);
    lxw_format* fecha = workbook_add_format(libro);
    format_set_num_format(fecha, "dd/mm/yyyy");

    // The keys are views into `columnas`, which outlives the map. If a name is repeated, emplace
    // keeps the first column, and the cells go there.
    std::map<std::string_view, lxw_col_t> columna_de;
    for (std::size_t c = 0; c < columnas.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        columna_de.emplace(columnas[c], col);
        worksheet_write_string(hoja, 0, col, columnas[c].c_str(), encabezado);
        registro.encabezado(ruta.stem().string(), columnas[c]);
    }
    for (std::size_t f = 0; f < filas.size(); ++f) {
        // The library counts rows from 0 and the header takes row 0, so the first data row is 1
        // here and is recorded as Excel's row 2.
        const auto fila = static_cast<lxw_row_t>(f + 1);
        // A Fila is a sorted map, so a row's cells are recorded in the order of their column
        // names, not of the sheet.
        for (const auto& [nombre, valor] : filas[f]) {
            const auto donde = columna_de.find(nombre);
            if (donde == columna_de.end()) continue;  // a column this workbook leaves out
            const lxw_col_t col = donde->second;
            registro.celda(ruta.stem().string(), fila + 1, nombre, valor);
            if (const auto* texto = std::get_if<std::string>(&valor)) {
                worksheet_write_string(hoja, fila, col, texto->c_str(), nullptr);
            } else if (const auto* numero = std::get_if<double>(&valor)) {
                worksheet_write_number(hoja, fila, col, *numero, nullptr);
            } else {
                const Dia& d = std::get<Dia>(valor);
                lxw_datetime dia = {d.anio, d.mes, d.dia, 0, 0, 0.0};
                // The date is stored as a number; the format is what makes Excel show it as a day.
                worksheet_write_datetime(hoja, fila, col, &dia, fecha);
            }
        }
    }
    // The library writes the file and frees the workbook on closing, so file errors appear here
    // and `libro` is no longer usable.
    comprobar(workbook_close(libro), ruta);
}

void escribir_bytes(const std::filesystem::path& ruta, std::string_view bytes) {
    std::ofstream salida(ruta, std::ios::binary);
    // The explicit length keeps zero bytes, such as the eight that end libro_antiguo.xls.
    salida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!salida) throw std::runtime_error("no se pudo escribir " + ruta.string());
}

}  // namespace kestravo::guia
