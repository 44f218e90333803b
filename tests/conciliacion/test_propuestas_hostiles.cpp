// leer_propuesta on archives made to hurt: each ends in its message without inflating what
// it declares or holding more than a line at a time. A regression shows as a test that runs
// out of memory or for minutes.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "conciliacion/propuesta.h"
#include "conciliacion/propuesta_de_prueba.h"
#include "sheet/raw_zip.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

using test::deflated_entry;
using test::escribir_bytes;
using test::fallo_de_dos_maneras;
using test::FixedDeflate;
using test::raw_zip;
using test::RawEntry;
using test::TempDir;

void esperar_fallo(const fs::path& ruta, TipoFalloPropuesta motivo, const std::string& mensaje) {
    const auto fallo = fallo_de_dos_maneras({ruta});
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->motivo(), motivo);
    EXPECT_EQ(fallo->descripcion(), mensaje);
}

// A gigabyte of zeros in a few megabytes: one line that never ends.
TEST(PropuestaHostil, UnaBombaDeCerosSeDetieneEnLaPrimeraLinea) {
    const TempDir dir;
    const fs::path ruta = dir.file("bomba.zip");
    FixedDeflate ceros;
    ceros.repeat("0", std::uint64_t{1} << 30);
    escribir_bytes(ruta, raw_zip({deflated_entry("bomba.txt", std::move(ceros))}));
    const std::string donde = "'bomba.txt' en '" + ruta.string() + "'";
    try {
        leer_propuesta(std::vector<std::string>{ruta.string()});
        ADD_FAILURE() << "no falló";
    } catch (const FalloPropuesta& f) {
        EXPECT_EQ(f.motivo(), TipoFalloPropuesta::linea_demasiado_larga);
        EXPECT_EQ(f.descripcion(),
                  "La línea 1 de " + donde + " pasa de 16,000 bytes: no es una línea de una propuesta de SUNAT.");
    }
}

TEST(PropuestaHostil, UnaParteQueDeclaraMasDeDosGiBNoSeInfla) {
    const TempDir dir;
    const fs::path ruta = dir.file("grande.zip");
    FixedDeflate propuesta;
    propuesta.literals(test::propuesta_de_ventas());
    RawEntry entrada = deflated_entry("parte.txt", std::move(propuesta));
    entrada.size = (std::uint32_t{1} << 31) + 1;
    escribir_bytes(ruta, raw_zip({entrada}));
    esperar_fallo(ruta, TipoFalloPropuesta::demasiado_grande,
                  "'parte.txt' en '" + ruta.string() +
                      "' pasaría de 2 GiB descomprimido: se rechaza, para no agotar la memoria.");
}

// A text file is refused by its size before a byte of it is read as lines.
TEST(PropuestaHostil, UnTextoDeMasDeDosGiB) {
    const TempDir dir;
    const fs::path ruta = dir.file("grande.txt");
    escribir_bytes(ruta, test::propuesta_de_ventas());
    fs::resize_file(ruta, (std::uintmax_t{1} << 31) + 1);  // sparse: no disk is taken
    esperar_fallo(ruta, TipoFalloPropuesta::demasiado_grande,
                  std::string("'") + ruta.string() + "' pasa de 2 GiB: se rechaza, para no agotar la memoria.");
}

// Exactly 2 GiB is allowed; the archive then lies about the size, and that is what is said.
TEST(PropuestaHostil, UnaParteQueNoOcupaLoQueDeclara) {
    const TempDir dir;
    struct Caso {
        const char* archivo;
        std::uint32_t declarado;
        const char* motivo;
    };
    const std::string propuesta = test::propuesta_de_ventas();
    const Caso casos[] = {
        {"dos_gib.zip", std::uint32_t{1} << 31, "ocupa menos de lo que declara el archivo ZIP"},
        {"menos.zip", static_cast<std::uint32_t>(propuesta.size() - 1), "ocupa más de lo que declara el archivo ZIP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        const fs::path ruta = dir.file(c.archivo);
        FixedDeflate datos;
        datos.literals(propuesta);
        RawEntry entrada = deflated_entry("parte.txt", std::move(datos));
        entrada.size = c.declarado;
        escribir_bytes(ruta, raw_zip({entrada}));
        esperar_fallo(ruta, TipoFalloPropuesta::ilegible,
                      "No se pudo leer 'parte.txt' en '" + ruta.string() + "': " + c.motivo + ".");
    }
}

TEST(PropuestaHostil, UnaParteConElCrcCambiado) {
    const TempDir dir;
    const fs::path ruta = dir.file("crc.zip");
    FixedDeflate datos;
    datos.literals(test::propuesta_de_ventas());
    RawEntry entrada = deflated_entry("parte.txt", std::move(datos));
    entrada.crc ^= 1;
    escribir_bytes(ruta, raw_zip({entrada}));
    esperar_fallo(ruta, TipoFalloPropuesta::ilegible,
                  "No se pudo leer 'parte.txt' en '" + ruta.string() +
                      "': los datos comprimidos no superan la comprobación CRC.");
}

// Thousands of fields on a line: the ways of giving them to the names are tried without
// reading the line once per way.
TEST(PropuestaHostil, UnaLineaDeMilesDeCampos) {
    const TempDir dir;
    const fs::path ruta = dir.file("campos.txt");
    std::string linea;
    for (int i = 0; i < 7000; ++i) linea += "1|";
    std::string bytes = test::kEncabezadoCompras + "\n";
    for (int i = 0; i < 50; ++i) bytes += test::kFacturaCompra + "\n";
    escribir_bytes(ruta, bytes + linea + "\n");
    esperar_fallo(ruta, TipoFalloPropuesta::linea_desalineada,
                  "La línea 52 de '" + ruta.string() +
                      "' tiene 7001 campos y el encabezado 41: 6960 '|' de más que no se dejan ubicar por su CAR "
                      "SUNAT y su Periodo, y leída así sus columnas quedarían corridas. Quite el '|' de más, que "
                      "suele estar dentro de un nombre.");
}

}  // namespace
}  // namespace kestravo
