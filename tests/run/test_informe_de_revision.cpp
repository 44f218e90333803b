// The review's workbook that a conversion writes beside its TXT, read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/escribir_revision.h"
#include "run/procesar_de_prueba.h"
#include "run/zip_leido.h"
#include "sheet/leer_hoja.h"
#include "sheet/renderizado.h"

namespace kestravo::test {
namespace {

// Returns the unpacked text of one workbook part. A missing part is reported without stopping the
// test, and the empty string then makes the caller's searches for content fail as well.
std::string parte(const ZipLeido& zip, const std::string& nombre) {
    for (const EntradaZip& e : zip.entradas) {
        if (e.nombre == nombre) return e.contenido;
    }
    ADD_FAILURE() << "falta " << nombre;
    return "";
}

// Reads the report back as plain strings, one vector per data row with the header left out, so a
// whole sheet can be compared in one expectation.
std::vector<std::vector<std::string>> filas_de(const fs::path& ruta) {
    const Hoja hoja = leer_hoja(ruta.string(), {"Columna", "Valor", "Regla", "Gravedad", "Mensaje"});
    std::vector<std::vector<std::string>> filas;
    for (std::size_t f = 0; f < hoja.num_filas(); ++f) {
        std::vector<std::string> fila;
        for (std::size_t c = 0; c < hoja.num_columnas(); ++c) fila.push_back(texto_celda(hoja.celda(f, c)));
        filas.push_back(std::move(fila));
    }
    return filas;
}

using InformeDeRevision = Procesar;

TEST_F(InformeDeRevision, ObservacionesYResumenSeLeenDeVuelta) {
    // The taxpayer's RUC and the supplier's have wrong check digits; row 3 repeats row 2.
    const fs::path archivo = libro({fila_tipica_libro(), fila_tipica_libro()});

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    ASSERT_TRUE(r.exito);
    EXPECT_EQ(r.ruta_revision, dir_.file(kRevision).string());
    // One for the taxpayer's RUC, two for the supplier's in rows 2 and 3, and one for the
    // duplicate. All four count as rejections, yet the conversion succeeds.
    EXPECT_EQ(r.observaciones, 4u);
    EXPECT_EQ(r.rechazos, 4u);
    EXPECT_EQ(leer_hoja(r.ruta_revision, {}).columnas(),
              (std::vector<std::string>{"Fila", "Columna", "Valor", "Regla", "Gravedad", "Mensaje"}));
    // The first ten digits, weighted 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, add up to 192; the remainder by
    // 11 is 5, and 11 - 5 gives the 6 that the message proposes.
    const std::string ruc =
        "El RUC 20987654321 no es válido: revíselo en el comprobante o en la Consulta RUC de "
        "SUNAT. Si sus diez primeros dígitos estuvieran bien, el último sería 6";
    // The taxpayer's finding belongs to no sheet row and is reported at row 0, ahead of the
    // others.
    EXPECT_EQ(filas_de(r.ruta_revision),
              (std::vector<std::vector<std::string>>{
                  {"0", "RUC", "20123456789", "ruc-contribuyente", "rechazo",
                   "El RUC 20123456789 no es válido: revíselo en el comprobante o en la Consulta "
                   "RUC de SUNAT. Si sus diez primeros dígitos estuvieran bien, el último sería 6"},
                  {"2", "NUMERO DOC.", "20987654321", "ruc-contraparte", "rechazo", ruc},
                  {"3", "NUMERO DOC.", "20987654321", "ruc-contraparte", "rechazo", ruc},
                  {"3", "NUMERO CP", "123", "duplicado", "rechazo",
                   "El comprobante 01 F001-123 ya aparece en la fila 2: quite una de las dos "
                   "filas"},
              }));

    const ZipLeido zip = leer_zip(r.ruta_revision);
    const std::string libro_xml = parte(zip, "xl/workbook.xml");
    // The sheets' order in workbook.xml is the order of their tabs.
    EXPECT_LT(libro_xml.find("name=\"Observaciones\""), libro_xml.find("name=\"Resumen\""));
    const std::string observaciones = parte(zip, "xl/worksheets/sheet1.xml");
    EXPECT_NE(observaciones.find("state=\"frozen\""), std::string::npos);
    // Six columns by five rows: the header and the four observations.
    EXPECT_NE(observaciones.find("<autoFilter ref=\"A1:F5\""), std::string::npos);
    const std::string resumen = parte(zip, "xl/worksheets/sheet2.xml");
    // The two identical rows add up to 2 x 118 = 236 and 2 x 18 = 36. The angle brackets make 01
    // and TOTAL match whole texts.
    for (const char* texto : {"TIPO CP", "Documentos", ">01<", ">TOTAL<", "<v>236</v>", "<v>36</v>"}) {
        EXPECT_NE(resumen.find(texto), std::string::npos) << texto;
    }
}

TEST_F(InformeDeRevision, SinObservacionesTambienSeEscribe) {
    // The supplier's number now ends in 6, as the taxpayer's does below, and a single row cannot
    // be a duplicate, so nothing is left to observe.
    const fs::path archivo = libro({con(fila_tipica_libro(), {{"NUMERO DOC.", "20987654326"}})});
    DatosProceso d = datos(archivo);
    d.ruc = "20123456786";

    const ResultadoProceso r = procesar(d, avisos_);

    ASSERT_TRUE(r.exito);
    EXPECT_EQ(r.observaciones, 0u);
    EXPECT_EQ(leer_hoja(r.ruta_revision, {}).num_filas(), 0u);
}

// Excel holding the report open must not cost the user the register.
TEST_F(InformeDeRevision, SiNoSePuedeEscribirLaConversionSigue) {
    const fs::path archivo = libro({fila_tipica_libro()});
    // A folder at the report's path makes the write fail without having to lock a file.
    fs::create_directory(dir_.file(kRevision));

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_TRUE(r.exito);
    EXPECT_EQ(r.ruta_revision, "");
    // The findings are counted even though no report exists: two wrong RUCs, and no duplicate with
    // one row.
    EXPECT_EQ(r.observaciones, 2u);
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)), std::string(kLineaTipica) + "\r\n");
    EXPECT_TRUE(fs::is_regular_file(dir_.file(kZip)));
    ASSERT_EQ(avisos_.llamadas.size(), 2u);
    EXPECT_EQ(avisos_.llamadas[0], Aviso::diagnostico("Procesamiento exitoso."));
    EXPECT_EQ(avisos_.llamadas[1].tipo, Aviso::Tipo::diagnostico);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the rest is left open apart from the report's name.
    EXPECT_EQ(avisos_.llamadas[1].texto.rfind("No se pudo escribir la revisión: ", 0), 0u)
        << avisos_.llamadas[1].texto;
    EXPECT_NE(avisos_.llamadas[1].texto.find(kRevision), std::string::npos);
}

}  // namespace
}  // namespace kestravo::test

namespace kestravo::test {
namespace {

// The report of a conversion hands the observations' memory back while it writes them:
// texts spread over several blocks must all arrive whole.
TEST(InformeDeRevisionGrande, TextosDeVariosBloquesLleganEnteros) {
    TempDir dir;
    Revision revision;
    // The index in front makes each message different, so a text taken from the wrong place shows
    // up.
    const auto mensaje = [](std::size_t i) { return std::to_string(i) + std::string(300, 'x'); };
    constexpr std::size_t kCuantas = 12'000;  // about 3.6 MB of messages
    for (std::size_t i = 0; i < kCuantas; ++i) {
        revision.observaciones.push_back({i + 2, "IGV", revision.textos.guardar(std::to_string(i)),
                                          "igv", Gravedad::revisar,
                                          revision.textos.guardar(mensaje(i))});
    }
    const std::string ruta = dir.file("informe.xlsx").string();
    // The Revision is given away whole, observations and textos together, and must not be used
    // afterwards; the report is read only after confirmar has run.
    preparar_revision(std::move(revision), ruta)->confirmar();

    const Hoja hoja = leer_hoja(ruta, {"Valor", "Mensaje"});
    ASSERT_EQ(hoja.num_filas(), kCuantas);
    for (const std::size_t i : {std::size_t{0}, kCuantas / 2, kCuantas - 1}) {
        // Columns count from zero, so 2 is Valor and 5 is Mensaje.
        EXPECT_EQ(texto_celda(hoja.celda(i, 2)), std::to_string(i));
        EXPECT_EQ(texto_celda(hoja.celda(i, 5)), mensaje(i));
    }
}

// Excel takes 32,767 characters in a cell at most; the writer refuses more and would leave
// the cell empty. A longer value is cut, and never inside a character.
TEST(InformeDeRevisionGrande, ValorDemasiadoLargoSeCortaEntreCaracteres) {
    TempDir dir;
    Revision revision;
    std::string largo(32'766, 'a');
    for (int i = 0; i < 1000; ++i) largo += "ñ";  // the cut falls inside the first «ñ»
    revision.observaciones.push_back({2, "RAZON SOCIAL", revision.textos.guardar(largo), "serie",
                                      Gravedad::revisar, revision.textos.guardar("corto")});
    const std::string ruta = dir.file("informe.xlsx").string();

    escribir_revision(revision, ruta);

    const Hoja hoja = leer_hoja(ruta, {"Valor"});
    ASSERT_EQ(hoja.num_filas(), 1u);
    // The first «ñ» takes two bytes, numbers 32,767 and 32,768. A cut at 32,767 bytes would keep
    // half of it, so the result ends one byte earlier; counting characters would have kept one
    // «ñ».
    EXPECT_EQ(texto_celda(hoja.celda(0, 2)), std::string(32'766, 'a'));
    EXPECT_EQ(texto_celda(hoja.celda(0, 5)), "corto");
}

}  // namespace
}  // namespace kestravo::test
