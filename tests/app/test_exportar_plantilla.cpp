// "Descargar Excel": the save dialog's proposal, the template written, its boxes.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/gui_de_prueba.h"
#include "app/libros_de_prueba.h"
#include "registers/plantillas.h"
#include "run/escribir_plantilla.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"

namespace kestravo::test {
namespace {

// Reads a written workbook back and returns its headings. `filas`, when given, receives the number
// of rows under them: the heading row is not counted, so a bare template gives 0.
std::vector<std::string> encabezados_leidos(const QString& ruta, std::size_t* filas = nullptr) {
    const Hoja hoja = leer_hoja(ruta.toStdString(), {});
    if (filas != nullptr) *filas = hoja.num_filas();
    return hoja.columnas();
}

// Copies the program's own heading list for `opcion` into strings, so that it can be compared
// directly with what `encabezados_leidos` returns.
std::vector<std::string> encabezados_de(const QString& opcion) {
    const auto lista = plantillas(opcion.toStdString());
    return {lista.begin(), lista.end()};
}

struct CasoPlantilla {
    const char* nombre;
    QString opcion;
    // Differs from `opcion` in each case, so an export that read the wrong list would propose
    // another name and write other headings.
    QString otra;  // what the run's own list shows meanwhile
    QString inicial;
    // The count and the two end headings are written out by hand, so they still catch a change in
    // the list that `encabezados_de` would follow without notice.
    std::size_t cantidad;
    std::string primero;
    std::string ultimo;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter in its
// output.
void PrintTo(const CasoPlantilla& c, std::ostream* os) { *os << c.nombre; }

class PlantillaTest : public Escritorio, public ::testing::WithParamInterface<CasoPlantilla> {};

TEST_P(PlantillaTest, EscribeLosEncabezadosDelTipoElegido) {
    const CasoPlantilla& c = GetParam();
    ventana->combo_plantilla->setCurrentText(c.opcion);
    ventana->combo->setCurrentText(c.otra);
    // The answer has to be queued before the click, because the dialog is asked for while the
    // click is being handled.
    dialogos->respuestas_guardar.push_back(en_carpeta("elegida.xlsx"));
    ventana->btn_exportar->click();

    EXPECT_EQ(dialogos->nombres_propuestos, QStringList{c.inicial});
    EXPECT_EQ(dialogos->padres, std::vector<QWidget*>{ventana.get()});
    EXPECT_EQ(cajas->vistas(), std::vector<Caja>{informacion(
                                   "Éxito", "Plantilla de " + c.opcion + " generada correctamente.")});
    EXPECT_EQ(archivos(), QStringList{"elegida.xlsx"});
    // Starts at 1 so that the 0 expected below can only come from the file.
    std::size_t filas = 1;
    const std::vector<std::string> leidos = encabezados_leidos(en_carpeta("elegida.xlsx"), &filas);
    EXPECT_EQ(filas, 0u);
    // Must stop the test on a mismatch: `front` and `back` on an empty vector are undefined.
    ASSERT_EQ(leidos.size(), c.cantidad);
    EXPECT_EQ(leidos.front(), c.primero);
    EXPECT_EQ(leidos.back(), c.ultimo);
    EXPECT_EQ(leidos, encabezados_de(c.opcion));
}

INSTANTIATE_TEST_SUITE_P(
    Plantillas, PlantillaTest,
    ::testing::Values(
        CasoPlantilla{"Compras", "Compras RCE", "Ventas RVIE", "Plantilla_Compras_RCE.xlsx", 21,
                      "FECHA EMISION", "NUMERO REF."},
        CasoPlantilla{"NoDomiciliados", "No domiciliados", "Compras RCE",
                      "Plantilla_No_domiciliados.xlsx", 32, "PERIODO",
                      "APLICACION DEL PENULTIMO PARRAFO"},
        CasoPlantilla{"Ventas", "Ventas RVIE", "No domiciliados", "Plantilla_Ventas_RVIE.xlsx", 27,
                      "FECHA EMISION", "NUMERO REF CP"}),
    [](const ::testing::TestParamInfo<CasoPlantilla>& caso) {
        // Becomes the last part of the test's name, as in `Compras`. GoogleTest does not allow
        // spaces there, which is why `nombre` is kept apart from `opcion`.
        return std::string(caso.param.nombre);
    });

using ExportarTest = Escritorio;

TEST_F(ExportarTest, ComprasConLosEncabezadosEscritosEnLaPrueba) {
    // The list is left untouched, so this also relies on "Compras RCE" being the option selected
    // at the start.
    dialogos->respuestas_guardar.push_back(en_carpeta("compras.xlsx"));
    ventana->btn_exportar->click();
    EXPECT_EQ(encabezados_leidos(en_carpeta("compras.xlsx")), kPlantillaCompras);
}

TEST_F(ExportarTest, ReemplazaUnLibroExistente) {
    // The old workbook holds two data rows under other headings; finding 0 rows and the sales
    // headings afterwards shows that it was replaced, not added to.
    escribir_libro(en_carpeta("existente.xlsx"),
                   filas_del_libro({fila_tipica_libro(), fila_tipica_libro()}));
    ventana->combo_plantilla->setCurrentText("Ventas RVIE");
    dialogos->respuestas_guardar.push_back(en_carpeta("existente.xlsx"));
    ventana->btn_exportar->click();

    std::size_t filas = 1;
    EXPECT_EQ(encabezados_leidos(en_carpeta("existente.xlsx"), &filas), encabezados_de("Ventas RVIE"));
    EXPECT_EQ(filas, 0u);
    // Also shows that no second file is left beside the replaced one.
    EXPECT_EQ(archivos(), QStringList{"existente.xlsx"});
    EXPECT_EQ(cajas->vistas().size(), 1u);
}

TEST_F(ExportarTest, CancelarNoEscribeNiMuestraNada) {
    ventana->btn_exportar->click();  // no answer queued: the dialog is cancelled
    EXPECT_EQ(dialogos->nombres_propuestos, QStringList{"Plantilla_Compras_RCE.xlsx"});
    // Gives a box that arrives late the time to appear before its absence is checked.
    dejar_correr(std::chrono::milliseconds(100));
    EXPECT_TRUE(cajas->vistas().empty());
    EXPECT_TRUE(archivos().isEmpty());
}

TEST_F(ExportarTest, RutaNoEscribibleMuestraElFallo) {
    const QString ruta = en_carpeta("no_existe/plantilla.xlsx");
    // The reason for the failure is taken from a direct call with the same path, so the box can be
    // compared whole without writing that text into the test.
    QString e;
    try {
        escribir_plantilla("Compras RCE", ruta.toStdString());
    } catch (const Fallo& f) {
        e = QString::fromStdString(f.descripcion());
    }
    // Without a failure here there would be no reason to look for in the box, so the test ends.
    ASSERT_FALSE(e.isEmpty()) << "the path was expected to be unwritable";
    EXPECT_TRUE(e.contains("plantilla.xlsx")) << e.toStdString();

    dialogos->respuestas_guardar.push_back(ruta);
    ventana->btn_exportar->click();
    EXPECT_EQ(cajas->vistas(),
              std::vector<Caja>{error("Error", "No se pudo generar la plantilla: " + e)});
    EXPECT_TRUE(archivos().isEmpty());
}

}  // namespace
}  // namespace kestravo::test
