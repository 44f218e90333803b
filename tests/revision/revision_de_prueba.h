/*
 * Builds rows for three kinds of register, writes them to a real xlsx file, runs the review on it
 * and flattens the result into tuples that gtest can compare and print. A test starts from a row
 * builder, passes its rows to the fixture's `revisar`, then hands the returned `Revision` to the
 * free helpers. The fixture's temporary directory and recorder of avisos last for one test and are
 * shared by its calls to `revisar`.
 */
#pragma once

// Review tests' workbooks: one typical row per register, changed cell by cell, reviewed
// through `revisar_libro` as a run would; observations compared by row, column, rule and
// gravity.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "registers/avisos_grabados.h"
#include "registers/encabezados_de_plantilla.h"
#include "registers/libro_de_compras.h"
#include "run/revisar_libro.h"
#include "support/temp_dir.h"

namespace kestravo::test {

// Modulus 11 with weights 5,4,3,2,7,6,5,4,3,2 over the first ten digits gives 148; 148 mod 11 is
// 5, and 11 - 5 is the final 6.
inline constexpr const char* kRucValido = "20123456786";
inline constexpr const char* kProveedor = "20987654326";  // a valid check digit

using Hallada = std::tuple<std::size_t, std::string, std::string, std::string>;

// Keeps the order of the review, so comparing with a plain vector also checks order and
// duplicates.
inline std::vector<Hallada> halladas(const Revision& r) {
    std::vector<Hallada> v;
    for (const Observacion& o : r.observaciones) {
        v.emplace_back(o.fila, std::string(o.columna), std::string(o.regla),
                       std::string(nombre_gravedad(o.gravedad)));
    }
    return v;
}

// First match or null. The pointer refers into `r`, so keep the `Revision` in a variable: one
// taken from a temporary dangles after the statement.
inline const Observacion* en_fila(const Revision& r, std::size_t fila, std::string_view regla) {
    for (const Observacion& o : r.observaciones) {
        if (o.fila == fila && o.regla == regla) return &o;
    }
    return nullptr;
}

// One line of a resumen: TIPO CP, documents, base, IGV and total in soles.
using FilaDeResumen = std::tuple<std::string, std::size_t, std::string, std::string, std::string>;

inline FilaDeResumen fila_de_resumen(const TotalPorTipo& t) {
    return {t.tipo_cp, t.documentos, texto_de_centimos(t.base), texto_de_centimos(t.igv),
            texto_de_centimos(t.total)};
}

inline std::vector<FilaDeResumen> resumen_de(const Revision& r) {
    std::vector<FilaDeResumen> filas;
    for (const TotalPorTipo& t : r.resumen) filas.push_back(fila_de_resumen(t));
    return filas;
}

class Revisar : public testing::Test {
protected:
    Revision revisar(const std::vector<CeldasLibro>& filas, const std::vector<std::string>& encabezados,
                     const char* registro, const char* ruc = kRucValido,
                     const char* periodo = "202603") {
        const std::filesystem::path ruta = dir_.file("libro.xlsx");
        write_workbook(ruta, filas_del_libro(filas, encabezados));
        auto r = revisar_libro({ruta.string(), registro, ruc, periodo, ""}, avisos_);
        // Checked before the result, so that a failed run still prints its avisos. They accumulate
        // in the fixture, so one from an earlier call fails later calls too.
        EXPECT_TRUE(avisos_.llamadas.empty()) << testing::PrintToString(avisos_.llamadas);
        // ASSERT_* needs a void function; throwing ends the test instead of dereferencing an empty
        // result.
        if (!r) throw std::runtime_error("la revisión no dio resultado");
        return std::move(*r);
    }

    TempDir dir_;
    AvisosGrabados avisos_;
};

// `cambios` goes on last, so it can replace even the number and supplier set here.
inline CeldasLibro compra(int numero, const CeldasLibro& cambios = {}) {
    return con(con(fila_tipica_libro(), {{"NUMERO CP", numero}, {"NUMERO DOC.", kProveedor}}),
               cambios);
}

// The amounts agree: 100 + 18 = 118, with IGV at 18%. A test changing one of them must adjust the
// others unless the mismatch is its subject.
inline CeldasLibro venta(int numero, const CeldasLibro& cambios = {}) {
    return con(CeldasLibro{{"FECHA EMISION", fecha_excel(k05032026)},
                           {"TIPO CP", 1},
                           {"SERIE CP", "F001"},
                           {"NUMERO CP", numero},
                           {"TIPO DOC.", 6},
                           {"NUMERO DOC.", kProveedor},
                           {"RAZON SOCIAL", "CLIENTE S.A."},
                           {"BASE IMP OP GRAV", 100},
                           {"IGV", 18},
                           {"IMPORTE TOTAL CP", 118},
                           {"MONEDA", "PEN"}},
               cambios);
}

// Here 1000 - 0 = 1000 net, and 30% of that is the 300 withheld.
inline CeldasLibro no_domiciliado(int numero, const CeldasLibro& cambios = {}) {
    return con(CeldasLibro{{"FECHA DE EMISION", fecha_excel(k05032026)},
                           {"TIPO CP", 91},
                           {"SERIE CP", "0001"},
                           {"NUMERO CP", numero},
                           {"VALOR DE LAS ADQUISICIONES", 1000},
                           {"IMPORTE TOTAL", 1000},
                           {"APELLIDOS Y NOMBRES", "ACME LLC"},
                           {"RENTA BRUTA", 1000},
                           {"DEDUCCIONES", 0},
                           {"RENTA NETA", 1000},
                           {"TASA DE RETENCION", 30},
                           {"IMPUESTO RETENIDO", 300}},
               cambios);
}

}  // namespace kestravo::test
