#include "run/escribir_plantilla.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <string>

#include "registers/plantillas.h"
#include "sheet/fallo.h"
#include "sheet/mensajes_sistema.h"

namespace kestravo {

void escribir_plantilla(std::string_view opcion, const std::string& ruta) {
    const auto encabezados = plantillas(opcion);
    if (encabezados.empty()) {
        throw Fallo(TipoFallo::valor_invalido,
                    "no hay plantilla para el registro '" + std::string(opcion) + "'");
    }
    errno = 0;
    lxw_workbook* libro = workbook_new(ruta.c_str());
    if (libro == nullptr) {
        throw Fallo(TipoFallo::error_lectura,
                    describir_errno(errno ? errno : ENOMEM) + " al crear '" + ruta + "'");
    }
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
        std::string motivo = codigo != 0 ? describir_errno(codigo) : lxw_strerror(error);
        throw Fallo(TipoFallo::error_lectura, motivo + " al escribir '" + ruta + "'");
    }
}

}  // namespace kestravo
