#pragma once

#include <filesystem>
#include <string>

#include "platform/archivo_de_salida.h"
#include "platform/error_de_sistema.h"
#include "platform/rutas.h"

namespace kestravo::test {

// `bytes` written as the output at `destino`, as the job writes its files.
inline void escribir_como_salida(const std::filesystem::path& destino, const std::string& bytes) {
    plataforma::ArchivoDeSalida archivo(plataforma::texto_de_ruta(destino));
    archivo.escribir(bytes);
    archivo.confirmar();
}

// The system's reason for refusing that write, or "escrito" when it was written.
inline std::string motivo_al_escribir(const std::filesystem::path& destino) {
    try {
        escribir_como_salida(destino, "nuevo");
    } catch (const plataforma::ErrorDeSistema& e) {
        return e.motivo();
    }
    return "escrito";
}

}  // namespace kestravo::test
