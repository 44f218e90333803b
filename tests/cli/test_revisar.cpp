// kestravo-convert revisar run as a user runs it: JSON lines on standard output, its exit
// status, and nothing written beside the workbook.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "registers/libro_de_compras.h"
#include "support/convertidor.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::con;
using test::fila_tipica_libro;

// Two temporary folders keep the workbook and the console captures apart, so a listing of dir_
// shows only the workbook and whatever the command might leave beside it.
class RevisarCli : public testing::Test {
protected:
    // Puts the register and the period before the test's own options, so a test passes only the
    // RUC and the workbook, or leaves one out to see the failure.
    test::SalidaConvertidor revisar(std::vector<std::string> opciones) const {
        std::vector<std::string> args = {"revisar", "--registro", "compras", "--periodo", "202603"};
        args.insert(args.end(), opciones.begin(), opciones.end());
        return test::ejecutar_convertidor(args, consola_.path());
    }

    // The file name is fixed, so a second call in the same test reuses the path of the first:
    // finish the runs on one workbook before making the next.
    fs::path libro(const std::vector<test::CeldasLibro>& filas,
                   const std::vector<std::string>& encabezados = test::kPlantillaCompras) const {
        const fs::path ruta = dir_.file("libro.xlsx");
        test::write_workbook(ruta, test::filas_del_libro(filas, encabezados));
        return ruta;
    }

    test::TempDir dir_;
    test::TempDir consola_;
};

TEST_F(RevisarCli, ObservacionesYResumenEnLineasJson) {
    // The first two rows replace the counterpart's RUC with 20987654326, whose last digit is
    // right, so only the third row reports it. The headers take row 1, which puts the second and
    // third documents at "fila" 3 and 4.
    const fs::path archivo = libro(
        {con(fila_tipica_libro(), {{"NUMERO DOC.", "20987654326"}}),
         con(fila_tipica_libro(),
             {{"NUMERO CP", 124}, {"NUMERO DOC.", "20987654326"}, {"IGV", 30}, {"IMPORTE TOTAL", 130}}),
         con(fila_tipica_libro(), {{"NUMERO CP", 125}, {"TIPO CAMBIO", 3.5}, {"SERIE CP", "F \"1\""}})});

    const auto s = revisar({"--ruc", "20123456789", archivo.string()});

    // Findings do not change the status: it is 0 even with "rechazo" lines in the output.
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err, "");
    // The taxpayer's RUC is not in the workbook, so its finding has "fila" 0 and comes first; the
    // summary comes last. The third document counts at its rate of 3.5: base 100 + 100 + 350 =
    // 550, IGV 18 + 30 + 63 = 111, total 118 + 130 + 413 = 661.
    EXPECT_EQ(s.out,
              R"j({"fila":0,"columna":"RUC","valor":"20123456789","regla":"ruc-contribuyente","gravedad":"rechazo","mensaje":"El RUC 20123456789 no es válido: revíselo en el comprobante o en la Consulta RUC de SUNAT. Si sus diez primeros dígitos estuvieran bien, el último sería 6"})j" "\n"
              R"j({"fila":3,"columna":"IGV","valor":"30","regla":"igv","gravedad":"revisar","mensaje":"El IGV 30.00 no corresponde a la base imponible 100.00: con 18 % sería 18.00 y con 10 % sería 10.00"})j" "\n"
              R"j({"fila":4,"columna":"SERIE CP","valor":"F \"1\"","regla":"serie","gravedad":"revisar","mensaje":"La serie F \"1\" no parece válida: debe tener 4 letras o dígitos (como F001)"})j" "\n"
              R"j({"fila":4,"columna":"NUMERO DOC.","valor":"20987654321","regla":"ruc-contraparte","gravedad":"rechazo","mensaje":"El RUC 20987654321 no es válido: revíselo en el comprobante o en la Consulta RUC de SUNAT. Si sus diez primeros dígitos estuvieran bien, el último sería 6"})j" "\n"
              R"j({"resumen":[{"tipo_cp":"01","documentos":3,"base":"550.00","igv":"111.00","total":"661.00"},{"tipo_cp":"TOTAL","documentos":3,"base":"550.00","igv":"111.00","total":"661.00"}]})j" "\n");
    EXPECT_EQ(test::archivos_en(dir_.path()), std::vector<std::string>{"libro.xlsx"});
}

TEST_F(RevisarCli, EstadosDeSalida) {
    const fs::path archivo = libro({fila_tipica_libro()});

    // The business name is optional here; a wrong RUC is a failed input check.
    EXPECT_EQ(revisar({"--ruc", "20123456786", archivo.string()}).estado, 0);
    // A RUC of the wrong length stops the run with status 2, whereas one of 11 digits with a wrong
    // last digit is only a finding, as in the test above.
    const auto mal = revisar({"--ruc", "123", archivo.string()});
    EXPECT_EQ(mal.estado, 2);
    EXPECT_EQ(mal.out, "");
    EXPECT_EQ(mal.err, "Error Crítico: Error en el proceso: El RUC '123' es inválido. Debe tener "
                       "exactamente 11 dígitos numéricos.\n");
    // No workbook is given here, which is a wrong command line and not a failed reading: 2, not 1.
    EXPECT_EQ(revisar({"--ruc", "20123456786"}).estado, 2);

    // A column the conversion needs: described as the conversion describes it, and
    // standard output stays free of anything but JSON.
    const fs::path sin_fecha =
        libro({{{"TIPO CP", 1}}}, test::sin(test::kPlantillaCompras, {"FECHA VTO"}));
    const auto falta = revisar({"--ruc", "20123456786", sin_fecha.string()});
    EXPECT_EQ(falta.estado, 1);
    EXPECT_EQ(falta.out, "");
    EXPECT_EQ(falta.err, "Error: No se pudo procesar el archivo:\n'FECHA VTO'\n"
                         "Error procesando el archivo: 'FECHA VTO'\n");
}

}  // namespace
}  // namespace kestravo
