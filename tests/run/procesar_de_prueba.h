#pragma once

// What the tests of the conversion job share: a purchases workbook beside its outputs, and
// the boxes the job showed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "registers/archivos_escritos.h"
#include "registers/avisos_grabados.h"
#include "registers/libro_de_compras.h"
#include "registers/plantillas.h"
#include "run/procesar.h"
#include "support/temp_dir.h"
#include "support/zona_horaria.h"

namespace kestravo::test {

namespace fs = std::filesystem;

constexpr const char* kTxt = "LE2012345678920260300080400021112.TXT";
constexpr const char* kZip = "LE2012345678920260300080400021112.zip";
constexpr const char* kRevision = "LE2012345678920260300080400021112_revision.xlsx";
constexpr const char* kPrefijoCaja = "No se pudo procesar el archivo:\n";

class Procesar : public testing::Test {
protected:
    fs::path libro(const std::vector<CeldasLibro>& filas,
                   const std::vector<std::string>& encabezados = kPlantillaCompras) {
        const fs::path ruta = dir_.file("libro.xlsx");
        write_workbook(ruta, filas_del_libro(filas, encabezados));
        return ruta;
    }

    static DatosProceso datos(const fs::path& archivo) {
        return {archivo.string(), "Compras RCE", "20123456789", "202603", "MI EMPRESA S.A.C."};
    }

    // The names in the workbook's folder, sorted.
    std::vector<std::string> archivos() const { return archivos_en(dir_.path()); }

    // The {e} of the job's general error box, checked to be the same in the box and in
    // the diagnostic line that follows it. A failure while writing comes after the
    // conversion has reported its success; nothing else is shown.
    std::string e_del_error_general(bool tras_conversion = false) const {
        std::vector<Aviso> ll = avisos_.llamadas;
        if (tras_conversion) {
            EXPECT_FALSE(ll.empty());
            if (!ll.empty()) {
                EXPECT_EQ(ll.front(), Aviso::diagnostico("Procesamiento exitoso."));
                ll.erase(ll.begin());
            }
        }
        EXPECT_EQ(ll.size(), 2u);
        if (ll.size() != 2u || ll[0].tipo != Aviso::Tipo::error) {
            ADD_FAILURE() << "se esperaba la caja \"Error\" y una línea de diagnóstico";
            return "";
        }
        EXPECT_EQ(ll[0].titulo, "Error");
        EXPECT_EQ(ll[0].texto.rfind(kPrefijoCaja, 0), 0u) << ll[0].texto;
        const std::string e = ll[0].texto.substr(std::string_view(kPrefijoCaja).size());
        EXPECT_NE(e, "");
        EXPECT_EQ(ll[1], Aviso::diagnostico("Error procesando el archivo: " + e));
        return e;
    }

    // Outside UTC, a ZIP time taken in UTC instead of local time is five hours off.
    ZonaHoraria zona_{"PET5"};
    TempDir dir_;
    AvisosGrabados avisos_;
};

}  // namespace kestravo::test
