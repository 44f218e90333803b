#include "run/escribir_plantilla.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <span>
#include <string>

#include "platform/archivo_de_salida.h"
#include "platform/mensajes_sistema.h"
#include "registers/plantillas.h"
#include "run/fallo_de_escritura.h"
#include "sheet/fallo.h"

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
    format_set_align(formato, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(formato, LXW_BORDER_THIN);
    for (std::size_t i = 0; i < encabezados.size(); ++i) {
        const std::string texto(encabezados[i]);
        worksheet_write_string(hoja, 0, static_cast<lxw_col_t>(i), texto.c_str(), formato);
    }
    errno = 0;
    const lxw_error error = workbook_close(libro);  // frees the workbook whatever happens
    if (error != LXW_NO_ERROR) {
        throw fallo_de_escritura(ruta, errno != 0 ? describir_errno(errno) : lxw_strerror(error));
    }
}

}  // namespace

void escribir_plantilla(std::string_view opcion, const std::string& ruta) {
    const auto encabezados = plantillas(opcion);
    if (encabezados.empty()) {
        throw Fallo(TipoFallo::valor_invalido,
                    "no hay plantilla para el registro '" + std::string(opcion) + "'");
    }
    try {
        // Our own temporary file is created first, so an unusable folder or destination is
        // reported here in our words (the writer would print its own English message), and an
        // existing file is replaced only by a complete workbook.
        plataforma::ArchivoDeSalida archivo(ruta);
        archivo.cerrar();
        escribir_libro(encabezados, archivo.ruta_temporal(), ruta);
        archivo.confirmar();
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta, e);
    }
}

}  // namespace kestravo
