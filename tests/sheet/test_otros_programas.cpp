// Workbooks saved by other programs (data/otros_programas, rebuilt by data/generar.sh):
// what each writer stores differently must load and convert as the same kind of sheet.
// data/README.md lists what each writer does.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "registers/avisos_grabados.h"
#include "registers/libro_de_compras.h"
#include "run/procesar.h"
#include "sheet/renderizado.h"
#include "support/load_both_ways.h"
#include "support/rutas_de_prueba.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::Aviso;

using Filas = std::vector<std::vector<std::string>>;

fs::path libro_de_otro_programa(const std::string& archivo) {
    return test::carpeta_de_datos() / "otros_programas" / archivo;
}

// A value as its kind and, when it has one, its texto_celda: "real 1.0", "vacio".
std::string tipo_y_texto(const ValorCelda& v) {
    static constexpr const char* kTipos[] = {"vacio", "texto", "entero", "real", "fecha",
                                             "booleano"};
    const std::string tipo = kTipos[static_cast<int>(v.tipo())];
    return v.es_vacio() ? tipo : tipo + " " + texto_celda(v);
}

Filas tipos_y_textos(const Hoja& hoja) {
    Filas filas(hoja.num_filas());
    for (std::size_t i = 0; i < hoja.num_filas(); ++i) {
        for (std::size_t j = 0; j < hoja.num_columnas(); ++j) {
            filas[i].push_back(tipo_y_texto(hoja.celda(i, j)));
        }
    }
    return filas;
}

struct CasoLibro {
    const char* nombre;
    const char* archivo;
    std::vector<std::string> columnas;
    Filas filas;                      // as loaded with "NUMERO DOC." read as text
    std::vector<std::string> lineas;  // of the purchases TXT, without their CR LF
};

void PrintTo(const CasoLibro& c, std::ostream* os) { *os << c.archivo; }

// A data row with every cell empty, and its record line.
std::vector<std::string> fila_vacia(std::size_t columnas) {
    return std::vector<std::string>(columnas, "vacio");
}
constexpr const char* kLineaVacia =
    "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
    "0.00|0.00|0.00|0.00|PEN|||||||1||||";

const std::vector<CasoLibro> kLibros = {
    // Dates as serials with custom formats, one of them with a time and month names;
    // formulas stored without results and calculated by the converter (a number, a text,
    // a boolean, #DIV/0!); booleans with and without a boolean format; an empty row
    // between data rows, which the writer leaves out, and a formatted empty row below
    // them; a numeric, a blank and a repeated header.
    {"LibreOffice",
     "libreoffice_formulas_recalculadas.xlsx",
     {"FECHA EMISION", "FECHA VTO", "TIPO CP", "SERIE CP", "NUMERO CP", "TIPO DOC.",
      "NUMERO DOC.", "RAZON SOCIAL", "BASE IMPONIBLE", "IGV", "IMPORTE TOTAL", "OTROS",
      "TIPO CAMBIO", "FECHA EMISION DETRACCION", "FECHA REF. CP", "TIPO REF. CP", "SERIE REF.",
      "NUMERO REF.", "REVISADO", "ANULADO", "2026", "Unnamed: 21", "IGV.1"},
     {{"fecha 2026-03-05 00:00:00", "fecha 2026-04-04 10:30:00", "real 1.0", "texto F001",
       "real 123.0", "real 6.0", "texto 20987654321", "texto Distribuidora Ñandú E.I.R.L.",
       "real 100.0", "real 18.0", "real 118.0", "real 0.0", "vacio", "vacio", "vacio", "vacio",
       "vacio", "vacio", "booleano True", "real 0.0", "vacio", "texto Pagó en efectivo",
       "real 18.0"},
      {"fecha 2026-03-10 00:00:00", "texto 20/04/2026", "real 1.0", "texto E001", "real 124.0",
       "real 6.0", "texto 20100070970", "texto Café & Té del Perú S.A.", "real 250.0",
       "real 45.0", "real 295.0", "vacio", "real 3.75", "vacio", "fecha 2026-02-20 00:00:00",
       "real 1.0", "texto F001", "real 45.0", "booleano False", "real 1.0", "vacio", "vacio",
       "real 45.0"},
      fila_vacia(23),
      {"fecha 2026-03-31 00:00:00", "vacio", "real 3.0", "texto B001", "real 77.0", "real 1.0",
       "texto 0412345", "texto Señor de Sipán 2.0", "real 99.5", "real 17.91", "real 117.41",
       "real 0.0", "vacio", "vacio", "vacio", "vacio", "vacio", "vacio", "booleano True",
       "real 0.0", "texto NA ", "texto Revisar Nº de guía", "real 17.91"}},
     {"20123456789|MI EMPRESA S.A.C.|202603||05/03/2026|04/04/2026|01|F001||123||6|20987654321|"
      "Distribuidora Ñandú E.I.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
      "118.00|PEN|||||||1||||",
      "20123456789|MI EMPRESA S.A.C.|202603||10/03/2026|20/04/2026|01|E001||124||6|20100070970|"
      "Café & Té del Perú S.A.|250.00|45.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|295.00|"
      "USD|3.750|20/02/2026|01|F001||45|1||||",
      kLineaVacia,
      "20123456789|MI EMPRESA S.A.C.|202603||31/03/2026||03|B001||77||1|0412345|"
      "Señor de Sipán 2|99.50|17.91|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|117.41|PEN|||||||"
      "1||||"}},

    // Inline strings written with character references; the 1904 date system; the data on
    // a hidden first sheet; formulas without results; an error cell; booleans; amount
    // formats whose letters are not date codes.
    {"Openpyxl",
     "openpyxl_1904_hoja_oculta.xlsx",
     {"FECHA EMISION", "FECHA VTO", "TIPO CP", "SERIE CP", "DUA", "NUMERO CP", "TIPO DOC.",
      "NUMERO DOC.", "RAZON SOCIAL", "BASE IMPONIBLE", "IGV", "VALOR ADQ. NO GRAV.", "OTROS",
      "IMPORTE TOTAL", "NUMERO DETRACCION", "FECHA EMISION DETRACCION", "TIPO CAMBIO",
      "FECHA REF. CP", "TIPO REF. CP", "SERIE REF.", "NUMERO REF.", "PAGADO"},
     {{"fecha 2026-03-05 00:00:00", "fecha 2026-04-04 10:30:00", "entero 1", "texto F001",
       "real 2024.0", "entero 123", "entero 6", "texto 20987654321",
       "texto Importadora Ñusta S.A.C.", "real 1234.5", "real 222.21", "entero 0", "entero 0",
       "vacio", "vacio", "vacio", "real 3.712", "fecha 2026-02-20 00:00:00", "real 1.0",
       "texto F001", "real 123.0", "booleano True"},
      {"fecha 2026-03-31 23:59:59", "texto pendiente", "entero 3", "texto B001", "vacio",
       "entero 88", "entero 1", "texto 04123456", "texto José Pérez Quispe", "real 50.0",
       "real 9.0", "entero 0", "entero 0", "real 59.0", "vacio", "fecha 2026-04-01 00:00:00",
       "real 0.0", "vacio", "vacio", "vacio", "vacio", "booleano False"}},
     {"20123456789|MI EMPRESA S.A.C.|202603||05/03/2026|04/04/2026|01|F001|2024|123||6|"
      "20987654321|Importadora Ñusta S.A.C.|1234.50|222.21|0.00|0.00|0.00|0.00|0.00|0.00|"
      "0.00|0.00|0.00|USD|3.712|20/02/2026|01|F001||123|1||||",
      "20123456789|MI EMPRESA S.A.C.|202603||31/03/2026||03|B001||88||1|04123456|"
      "José Pérez Quispe|50.00|9.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|59.00|PEN|||||||"
      "1||||"}},

    // Dates as ISO texts (t="d"), one to the millisecond; texts as t="str" cells without a
    // shared-string table; errors; formulas with results; the 1904 date system, declared
    // as "true", for the one serial date, whose custom format has an id below 164; a row
    // whose only content is an error.
    {"SheetJS",
     "sheetjs_fechas_iso.xlsx",
     {"FECHA EMISION", "FECHA VTO", "TIPO CP", "SERIE CP", "NUMERO CP", "TIPO DOC.",
      "NUMERO DOC.", "RAZON SOCIAL", "BASE IMPONIBLE", "IGV", "IMPORTE TOTAL", "OTROS",
      "TIPO CAMBIO", "FECHA EMISION DETRACCION", "FECHA REF. CP", "TIPO REF. CP", "SERIE REF.",
      "NUMERO REF.", "ANULADO"},
     {{"fecha 2026-03-05 00:00:00", "fecha 2026-04-04 10:30:00", "real 1.0", "texto F001",
       "real 123.0", "real 6.0", "texto 20987654321", "texto Comercializadora Ñaña S.R.L.",
       "real 100.0", "real 18.0", "real 118.0", "vacio", "real 3.75", "vacio",
       "fecha 2026-02-20 00:00:00", "real 1.0", "texto F001", "real 45.0", "booleano False"},
      {"fecha 2026-03-06 08:15:30.250000", "texto 06/04/2026", "real 7.0", "texto F002",
       "real 456.0", "real 6.0", "texto 0412345",
       "texto   Servicios Generales Ayacucho E.I.R.L.  ", "real 10.125", "real 1.8225",
       "real 11.9475", "real 0.0", "real 0.0", "vacio", "vacio", "vacio", "vacio", "vacio",
       "booleano True"},
      fila_vacia(19)},
     {"20123456789|MI EMPRESA S.A.C.|202603||05/03/2026|04/04/2026|01|F001||123||6|20987654321|"
      "Comercializadora Ñaña S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
      "118.00|USD|3.750|20/02/2026|01|F001||45|1||||",
      "20123456789|MI EMPRESA S.A.C.|202603||06/03/2026|06/04/2026|07|F002||456||6|0412345|"
      "Servicios Generales Ayacucho E.I.R.L.|10.12|1.82|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
      "0.00|11.95|PEN|||||||1||||",
      kLineaVacia}},

    // Formulas with a text result stored as shared-string indexes (t="s" beside <f>);
    // serial dates in the built-in format 14, one with a time of day.
    {"SheetJSTextosCompartidos",
     "sheetjs_textos_compartidos.xlsx",
     {"FECHA EMISION", "FECHA VTO", "FECHA EMISION DETRACCION", "FECHA REF. CP", "TIPO CP",
      "SERIE CP", "NUMERO CP", "TIPO DOC.", "NUMERO DOC.", "RAZON SOCIAL", "BASE IMPONIBLE",
      "IGV", "IMPORTE TOTAL"},
     {{"fecha 2026-03-05 00:00:00", "vacio", "vacio", "vacio", "entero 1", "texto F001",
       "entero 123", "entero 6", "texto 20987654321", "texto PROVEEDOR S.R.L.", "entero 100",
       "entero 18", "entero 118"},
      {"fecha 2026-03-06 10:30:00", "vacio", "vacio", "vacio", "entero 1", "texto F001",
       "entero 124", "entero 6", "texto 20987654321", "texto PROVEEDOR S.R.L.", "entero 50",
       "entero 9", "entero 59"}},
     {"20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
      "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|||||||"
      "1||||",
      "20123456789|MI EMPRESA S.A.C.|202603||06/03/2026||01|F001||124||6|20987654321|"
      "PROVEEDOR S.R.L.|50.00|9.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|59.00|PEN|||||||"
      "1||||"}},

    // Shared strings in rich-text runs, the header "RAZON SOCIAL" among them; the data on
    // a very hidden first sheet; a shared formula; a formula with a text result; an error;
    // formatted empty rows below the data.
    {"ExcelJS",
     "exceljs_texto_enriquecido.xlsx",
     {"FECHA EMISION", "FECHA VTO", "FECHA EMISION DETRACCION", "FECHA REF. CP", "TIPO CP",
      "SERIE CP", "NUMERO CP", "TIPO DOC.", "NUMERO DOC.", "RAZON SOCIAL", "BASE IMPONIBLE",
      "IGV", "IMPORTE TOTAL", "TIPO CAMBIO", "OBSERVACION"},
     {{"fecha 2026-03-05 00:00:00", "vacio", "vacio", "vacio", "entero 1", "texto F001",
       "entero 123", "entero 6", "texto 20987654321", "texto PROVEEDOR S.R.L.", "entero 100",
       "entero 18", "entero 118", "vacio", "texto Entrega en Cusco — pendiente"},
      {"fecha 2026-03-12 00:00:00", "fecha 2026-04-12 18:45:00", "vacio", "vacio", "entero 14",
       "texto E001", "entero 9", "entero 6", "texto 20600000001",
       "texto Ñandú Servicios Múltiples", "entero 200", "entero 36", "entero 236", "real 3.8",
       "vacio"}},
     {"20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
      "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|||||||"
      "1||||",
      "20123456789|MI EMPRESA S.A.C.|202603||12/03/2026|12/04/2026|14|E001||9||6|20600000001|"
      "Ñandú Servicios Múltiples|200.00|36.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|236.00|"
      "USD|3.800||||||1||||"}},
};

class LibroDeOtroPrograma : public testing::TestWithParam<CasoLibro> {};

TEST_P(LibroDeOtroPrograma, SeLeeConSusTiposYTextos) {
    const CasoLibro& caso = GetParam();

    const Hoja hoja =
        test::load_both_ways(libro_de_otro_programa(caso.archivo), {"NUMERO DOC."});

    EXPECT_EQ(hoja.columnas(), caso.columnas);
    EXPECT_EQ(tipos_y_textos(hoja), caso.filas);
}

TEST_P(LibroDeOtroPrograma, SeConvierteEnElRegistroDeCompras) {
    const CasoLibro& caso = GetParam();
    // The TXT and its archive are written beside the workbook: a copy keeps them out of
    // the source tree.
    const test::TempDir dir;
    const fs::path copia = dir.file(caso.archivo);
    fs::copy_file(libro_de_otro_programa(caso.archivo), copia);
    test::AvisosGrabados avisos;

    const ResultadoProceso r = procesar(
        {copia.string(), "Compras RCE", "20123456789", "202603", "MI EMPRESA S.A.C."}, avisos);

    ASSERT_TRUE(r.exito);
    std::string esperado;
    for (const std::string& linea : caso.lineas) esperado += linea + "\r\n";
    EXPECT_EQ(test::leer_archivo(r.ruta_completa), esperado);
    EXPECT_EQ(avisos.llamadas,
              std::vector<Aviso>{Aviso::diagnostico("Procesamiento exitoso.")});
}

INSTANTIATE_TEST_SUITE_P(OtrosProgramas, LibroDeOtroPrograma, testing::ValuesIn(kLibros),
                         [](const testing::TestParamInfo<CasoLibro>& p) {
                             return std::string(p.param.nombre);
                         });

}  // namespace
}  // namespace kestravo
