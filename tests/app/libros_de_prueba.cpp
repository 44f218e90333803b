/*
 * Produces the workbook files that the desktop tests hand to the application: .xlsx files written
 * through libxlsxwriter, and an .xls that has a signature but no workbook content. Failing to
 * create or finish a file throws std::runtime_error with its path, so a test stops there instead
 * of failing later on a missing input.
 */
#include "app/libros_de_prueba.h"

#include <xlsxwriter.h>

#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace kestravo::test {

void escribir_libro(const QString& ruta, const std::vector<std::vector<Cell>>& filas) {
    const QByteArray nombre = QFile::encodeName(ruta);
    lxw_workbook* libro = workbook_new(nombre.constData());
    if (libro == nullptr) throw std::runtime_error("workbook_new: " + ruta.toStdString());
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    for (std::size_t r = 0; r < filas.size(); ++r) {
        for (std::size_t c = 0; c < filas[r].size(); ++c) {
            const Cell& celda = filas[r][c];
            const auto fila = static_cast<lxw_row_t>(r);
            const auto columna = static_cast<lxw_col_t>(c);
            lxw_format* formato = nullptr;
            if (!celda.num_format.empty()) {
                formato = workbook_add_format(libro);
                format_set_num_format(formato, celda.num_format.c_str());
            }
            switch (celda.kind) {
                // Nothing is written, not even the format, but the column still advances: an empty
                // cell followed by a text puts the text in B1.
                case Cell::Kind::none: break;
                case Cell::Kind::text:
                    worksheet_write_string(hoja, fila, columna, celda.text.c_str(), formato);
                    break;
                case Cell::Kind::number:
                    worksheet_write_number(hoja, fila, columna, celda.number, formato);
                    break;
                case Cell::Kind::boolean:
                    worksheet_write_boolean(hoja, fila, columna, celda.boolean, formato);
                    break;
            }
        }
    }
    // libxlsxwriter assembles and writes the file on closing, so an unwritable path shows up here
    // and not in workbook_new.
    if (workbook_close(libro) != LXW_NO_ERROR) {
        throw std::runtime_error("workbook_close: " + ruta.toStdString());
    }
}

void libro_solo_encabezados(const QString& ruta) { escribir_libro(ruta, filas_del_libro({})); }

std::vector<std::string> compras_sin(const std::string& columna) {
    std::vector<std::string> encabezados = kPlantillaCompras;
    // Works on a copy, so the shared template stays whole; a name that is not among the headers
    // removes nothing.
    std::erase(encabezados, columna);
    return encabezados;
}

void libro_xls(const QString& ruta) {
    QByteArray bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    bytes.append(504, '\0');
    QFile f(ruta);
    // The byte count (8 + 504 = 512) is compared so that a partial write fails too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        throw std::runtime_error("no se pudo escribir " + ruta.toStdString());
    }
}

}  // namespace kestravo::test
