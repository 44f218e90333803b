/*
 * Opens input files through wide-character paths and switches the console's output code page to
 * UTF-8.
 */
#include <windows.h>

#include "platform/archivos.h"
#include "platform/rutas.h"

namespace kestravo::plataforma {

std::FILE* abrir_para_leer(std::string_view ruta) {
    return _wfopen(ruta_del_sistema(ruta).c_str(), L"rb");
}

void preparar_consola() {
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace kestravo::plataforma
