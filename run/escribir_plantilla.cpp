#include "run/escribir_plantilla.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <string>

#include "registers/plantillas.h"
#include "run/archivo_temporal.h"
#include "sheet/fallo.h"
#include "sheet/mensajes_sistema.h"

namespace kestravo {

void escribir_plantilla(std::string_view opcion, const std::string& ruta) {
    const auto encabezados = plantillas(opcion);
    if (encabezados.empty()) {
        throw Fallo(TipoFallo::valor_invalido,
                    "no hay plantilla para el registro '" + std::string(opcion) + "'");
    }
    // Our own temporary file is created first, so an unusable folder is reported here in
    // our words (the writer would print its own English message), and an existing file is
    // replaced only by a complete workbook.
    ArchivoTemporal archivo(ruta);
    archivo.cerrar();
    lxw_workbook* libro = workbook_new(archivo.ruta().c_str());
    if (libro == nullptr) throw Fallo(TipoFallo::error_lectura, "no hay memoria suficiente");
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Sheet1");
    lxw_format* formato = workbook_add_format(libro);
    format_set_bold(formato);
    format_set_align(formato, LXW_ALIGN_CENTER);
    format_set_align(formato, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(formato, LXW_BORDER_THIN);
    for (std::size_t i = 0; i < encabezados.size(); ++i) {
        const std::string texto(encabezados[i]);
        worksheet_write_string(hoja, 0, static_cast<lxw_col_t>(i), texto.c_str(), formato);
    }
    errno = 0;
    const lxw_error error = workbook_close(libro);  // frees the workbook whatever happens
    if (error != LXW_NO_ERROR) {
        const int codigo = errno;
        if (codigo != 0) archivo.fallar(codigo);
        throw Fallo(TipoFallo::error_lectura,
                    "No se pudo escribir el archivo '" + ruta + "': " + lxw_strerror(error) + ".");
    }
    archivo.confirmar();
}

}  // namespace kestravo
