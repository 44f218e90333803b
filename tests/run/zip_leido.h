#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestravo::test {

// One entry of a ZIP archive as libzip reads it back, with the raw DOS date and time of
// its local header (local time, seconds halved).
struct EntradaZip {
    std::string nombre;
    std::uint16_t metodo = 0;  // ZIP_CM_*
    std::uint16_t cifrado = 0;  // ZIP_EM_*
    std::string contenido;     // inflated and checked against its CRC
    std::int64_t hora = 0;     // the central directory's time as libzip reads it (local)
    std::uint16_t hora_dos = 0;
    std::uint16_t fecha_dos = 0;
};

struct ZipLeido {
    std::vector<EntradaZip> entradas;
    bool con_comentario = false;
};

// Reads every entry of the archive at `ruta`; records a test failure and returns what it
// read when libzip cannot open or read it.
ZipLeido leer_zip(const std::filesystem::path& ruta);

// The DOS date and time fields that a modification time `t` gives in local time.
std::uint16_t hora_dos_local(std::int64_t t);
std::uint16_t fecha_dos_local(std::int64_t t);

}  // namespace kestravo::test
