/*
 * Opens input files by their UTF-8 bytes, with no console setup needed.
 */
#include <string>

#include "platform/archivos.h"

namespace kestravo::plataforma {

std::FILE* abrir_para_leer(std::string_view ruta) {
    return std::fopen(std::string(ruta).c_str(), "rb");
}

void preparar_consola() {}

}  // namespace kestravo::plataforma
