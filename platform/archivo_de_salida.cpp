// What both systems share in writing an output: finding the file a direct write would
// reach, and naming the temporary file beside it.

#include "platform/archivo_de_salida_comun.h"

#include <filesystem>
#include <random>

#include "platform/rutas.h"

namespace kestravo::plataforma::detalle {

std::string destino_real(std::string_view destino) {
    namespace fs = std::filesystem;
    fs::path ruta = ruta_del_sistema(destino);
    // A chain longer than the system follows is left for the open to refuse.
    for (int saltos = 0; saltos < 40; ++saltos) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(ruta, ec))) break;
        const fs::path apunta = fs::read_symlink(ruta, ec);
        if (ec) break;
        ruta = apunta.is_absolute() ? apunta : ruta.parent_path() / apunta;
    }
    return texto_de_ruta(ruta);
}

std::string nombre_temporal(const std::string& destino) {
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device azar;
    std::uniform_int_distribution<std::size_t> letra(0, sizeof kLetras - 2);
    std::string nombre = destino + ".";
    for (int i = 0; i < 8; ++i) nombre += kLetras[letra(azar)];
    return nombre + ".tmp";
}

}  // namespace kestravo::plataforma::detalle
