/*
 * Writes a one-row workbook of column headers for a register kind. The headers are looked up
 * first, then escribir_libro fills a file under the temporary name it is given.
 */
#include "run/escribir_plantilla.h"

#include <xlsxwriter.h>

#include <span>
#include <string>

#include "registers/plantillas.h"
#include "run/libro_por_nombre.h"
#include "sheet/base/fallo.h"

namespace kestravo {

namespace {

// The workbook itself, written by the library at `temporal` (a name it opens itself).
void escribir_libro(std::span<const std::string_view> encabezados, const std::string& temporal,
                    const std::string& ruta) {
    lxw_workbook* libro = workbook_new(temporal.c_str());
    if (libro == nullptr) throw Fallo(TipoFallo::error_lectura, "no hay memoria suficiente");
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Sheet1");
    lxw_format* formato = workbook_add_format(libro);
    format_set_bold(formato);
    format_set_align(formato, LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are separate properties, so this call does not undo the
    // centring.
    format_set_align(formato, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(formato, LXW_BORDER_THIN);
    for (std::size_t i = 0; i < encabezados.size(); ++i) {
        // A terminated copy for the library, which keeps its own, so this one may end with each
        // turn.
        const std::string texto(encabezados[i]);
        worksheet_write_string(hoja, 0, static_cast<lxw_col_t>(i), texto.c_str(), formato);
    }
    cerrar_libro(libro, ruta);
}

}  // namespace

void escribir_plantilla(std::string_view opcion, const std::string& ruta) {
    const auto encabezados = plantillas(opcion);
    // An unknown kind stops here, before the file at ruta is touched.
    if (encabezados.empty()) {
        throw Fallo(TipoFallo::valor_invalido,
                    "no hay plantilla para el registro '" + std::string(opcion) + "'");
    }
    escribir_libro_por_nombre(ruta, [&](const std::string& temporal) {
        escribir_libro(encabezados, temporal, ruta);
    });
}

}  // namespace kestravo
