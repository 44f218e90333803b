/*
 * Takes the guide's pictures by driving the program's windows: each function listed in kTomas
 * starts from a fresh main window, fills its form and, except in principal, clicks a button and
 * waits for what that brings up. A picture is saved only after the expected window or text is
 * there; otherwise FalloDeCaptura ends that shot. For a message box, the expected title and text
 * are handed to Estudio before the click, and esperar_caja comes after it. Shots that open a
 * second window close it or wait until it has gone.
 */
#include "tomas.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <array>
#include <functional>
#include <memory>

#include "app/ventana_conciliacion.h"
#include "app/ventana_principal.h"
#include "app/ventana_proceso.h"
#include "app/ventana_revision.h"
#include "estudio.h"
#include "marcas.h"

namespace kestravo::guia {

namespace {

using namespace std::chrono_literals;

// The window of type T the main window has on screen, if any.
template <typename T>
T* abierta(const app::VentanaPrincipal& ventana) {
    // The search covers all descendants of the main window, and the visibility test passes over
    // windows that are hidden but not yet destroyed. The pointer stays owned by Qt.
    for (T* w : ventana.findChildren<T*>()) {
        if (w->isVisible()) return w;
    }
    return nullptr;
}

// Waits for a window of type T and returns it. The condition also stores the pointer it finds, so
// the dereference at the end relies on esperar not returning normally until the condition has
// held.
template <typename T>
T& esperar_ventana(Estudio& e, const QString& que) {
    T* w = nullptr;
    e.esperar([&] { return (w = abierta<T>(e.ventana())) != nullptr; }, que);
    // Drawn once at least, its layout settled.
    e.dejar_correr(200ms);
    return *w;
}

// Returns as soon as no process window is visible, also when none was open to begin with.
void esperar_cierre_del_proceso(Estudio& e) {
    e.esperar([&] { return abierta<app::VentanaProceso>(e.ventana()) == nullptr; },
              "el cierre de la ventana de proceso");
}

// The reconcile button being enabled again is what counts as the end of the work, since this path
// has no process window to watch.
void esperar_fin_de_trabajo(Estudio& e) {
    e.esperar([&] { return e.ventana().btn_conciliar->isEnabled(); }, "el fin del trabajo");
}

// The rectangle of a widget in the coordinates of the window that contains it. mapTo needs
// `ventana` to be an ancestor of `parte`. The screen main describes has a device pixel ratio of 1,
// so these coordinates are also pixels of the grabbed picture.
QRect en_ventana(const QWidget& parte, const QWidget& ventana) {
    return {parte.mapTo(&ventana, QPoint(0, 0)), parte.size()};
}

// ---------------------------------------------------------------------------------------
// Windows.

void principal(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    e.llenar(e.ejemplo("compras_correcto.xlsx"));
    e.dejar_correr(100ms);
    const std::array marcas = {
        Marca{1, en_ventana(*v.frame_plantillas, v), Lado::dentro_derecha},
        Marca{2, en_ventana(*v.entry_ruc, v), Lado::izquierda},
        Marca{3, en_ventana(*v.entry_periodo, v), Lado::derecha},
        Marca{4, en_ventana(*v.entry_razon, v), Lado::derecha},
        Marca{5, en_ventana(*v.combo, v), Lado::derecha},
        Marca{6, en_ventana(*v.frame_ruta, v), Lado::arriba_derecha},
        Marca{7, en_ventana(*v.btn_procesar, v), Lado::izquierda},
        Marca{8, en_ventana(*v.btn_revisar, v), Lado::izquierda},
        Marca{9, en_ventana(*v.btn_conciliar, v), Lado::izquierda},
    };
    e.guardar(nombre, con_marcas(v.grab().toImage(), marcas));
}

void proceso(Estudio& e, const QString& nombre) {
    // The run's work is held back, so that the window stays as it is while it works.
    auto pendiente = std::make_shared<std::function<void()>>();
    // The work is stored instead of run. The holder is shared because the callable is copied into
    // a std::function, and this function must still reach the same slot later.
    app::VentanaPrincipal& v = e.ventana_nueva(
        [pendiente](std::function<void()> trabajo) { *pendiente = std::move(trabajo); });
    e.llenar(e.ejemplo("compras_correcto.xlsx"));
    v.btn_procesar->click();
    auto& top = esperar_ventana<app::VentanaProceso>(e, "la ventana de proceso");
    // Four is the number of rows in compras_correcto.xlsx: two invoices, one with its detraction,
    // and a credit note.
    if (top.lbl_msg->text() != "Procesando 4 filas...") {
        throw FalloDeCaptura("la ventana de proceso dice " + top.lbl_msg->text().toStdString());
    }
    // The bar's block under way, not at its start.
    e.dejar_correr(700ms);
    e.guardar(nombre, top);
    // With the picture saved, the stored work finally runs, so that the window can reach its final
    // panel and be closed through its own button.
    app::hilo_aparte(std::move(*pendiente));
    // btn_fin stays null until the final panel exists, so a non-null pointer is the sign that the
    // run has ended.
    e.esperar([&] { return top.btn_fin != nullptr; }, "el panel final");
    top.btn_fin->click();
    esperar_cierre_del_proceso(e);
}

void panel(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    e.llenar(e.ejemplo("compras_correcto.xlsx"));
    v.btn_procesar->click();
    auto& top = esperar_ventana<app::VentanaProceso>(e, "la ventana de proceso");
    e.esperar([&] { return top.btn_fin != nullptr; }, "el panel final");
    e.dejar_correr(200ms);
    // Zero-width spaces in the label would break the comparison with the file name, so they are
    // taken out of this copy of the text; the label itself keeps them. The expected name carries
    // the example's RUC, 20601234565, followed by its period, 202603.
    const QString ruta = top.lbl_ruta->text().remove(QChar(0x200B));
    if (!ruta.endsWith("LE2060123456520260300080400021112.TXT")) {
        throw FalloDeCaptura("el panel final muestra " + ruta.toStdString());
    }
    e.guardar(nombre, top);
    top.btn_fin->click();
    esperar_cierre_del_proceso(e);
}

void revision(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    e.llenar(e.ejemplo("compras.xlsx"));
    v.btn_revisar->click();
    auto& informe = esperar_ventana<app::VentanaRevision>(e, "la ventana de la revisión");
    e.guardar(nombre, informe);
    informe.close();
}

void conciliacion(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    e.llenar(e.ejemplo("compras_conciliacion.xlsx"));
    // The answer to the file choice has to be in place before the click that asks for it.
    e.dialogos().propuesta = {e.ejemplo("propuesta_compras.zip")};
    v.btn_conciliar->click();
    auto& c = esperar_ventana<app::VentanaConciliacion>(e, "la ventana de la conciliación");
    // A finding chosen, so that its whole message shows under the table.
    const QAbstractItemModel* hallazgos = c.tabla_hallazgos->model();
    // Selects the first row whose first column is exactly solo-en-libro. The example data provides
    // one: credit note FC01-12 is in the workbook and is left out of the proposal. If no row
    // matched, nothing would be selected and the empty message below would stop the shot.
    for (int f = 0; f < hallazgos->rowCount(); ++f) {
        if (hallazgos->index(f, 0).data().toString() == "solo-en-libro") {
            c.tabla_hallazgos->setCurrentIndex(hallazgos->index(f, 0));
            break;
        }
    }
    if (c.lbl_mensaje->text().isEmpty()) {
        throw FalloDeCaptura("la conciliación no tiene solo-en-libro");
    }
    e.dejar_correr(100ms);
    e.guardar(nombre, c);
    c.close();
}

// ---------------------------------------------------------------------------------------
// Boxes.

void caja_seleccione(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    // An empty path is what brings up this box.
    e.llenar("");
    e.caja_esperada(nombre, TituloDeCaja::atencion, "Seleccione un archivo Excel válido.");
    v.btn_procesar->click();
    e.esperar_caja();
}

void caja_leer_excel(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    e.llenar(e.ejemplo("libro_antiguo.xls"));
    e.caja_esperada(nombre, TituloDeCaja::error, "No se pudo leer el Excel: ");
    v.btn_procesar->click();
    e.esperar_caja();
}

void caja_critico(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    // The RUC is the example's 20601234565 without its last digit, so it has 10 digits where 11
    // are required.
    e.llenar(e.ejemplo("compras_correcto.xlsx"), "2060123456");
    e.caja_esperada(nombre, TituloDeCaja::error_critico,
                    "Error en el proceso: El RUC '2060123456' es inválido. Debe tener exactamente "
                    "11 dígitos numéricos.");
    v.btn_procesar->click();
    e.esperar_caja();
    esperar_cierre_del_proceso(e);
}

void caja_columna(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    // This workbook has the same rows as compras_correcto.xlsx, but its header was written without
    // FECHA VTO.
    e.llenar(e.ejemplo("compras_sin_fecha_vto.xlsx"));
    e.caja_esperada(nombre, TituloDeCaja::error, "No se pudo procesar el archivo:\n'FECHA VTO'");
    v.btn_procesar->click();
    e.esperar_caja();
    esperar_cierre_del_proceso(e);
}

void caja_datos(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    e.llenar(e.ejemplo("compras.xlsx"));
    // Row 27 follows from the order of the example rows: 1 header, 4 correct rows, and the row
    // with the bar in its name as the 22nd of the observed ones, 1 + 4 + 22 = 27. Adding or moving
    // a row before it changes this number.
    e.caja_esperada(nombre, TituloDeCaja::error_de_datos,
                    "No se pudo procesar: Fila 27, columna 'RAZON SOCIAL': el texto contiene \"|\"");
    v.btn_procesar->click();
    e.esperar_caja();
    esperar_cierre_del_proceso(e);
}

void caja_no_es_propuesta(Estudio& e, const QString& nombre) {
    app::VentanaPrincipal& v = e.ventana_nueva();
    e.llenar(e.ejemplo("compras_conciliacion.xlsx"));
    // The ZIP of the register, chosen where SUNAT's proposal should have been.
    e.dialogos().propuesta = {e.ejemplo("LE2060123456520260300080400021112.zip")};
    // The expected text stops at an opening quote, so it does not fix what the box names after it.
    e.caja_esperada(nombre, TituloDeCaja::atencion, "'LE2060123456520260300080400021112.TXT' en '");
    v.btn_conciliar->click();
    e.esperar_caja();
    esperar_fin_de_trabajo(e);
}

// The names must match those in capturas.txt, since main reports a name found on only one side as
// a failure. Shots run in the order of that file, not of this table, so none may depend on another
// having run before it.
constexpr Toma kTomas[] = {
    {"principal.png", principal},
    {"proceso.png", proceso},
    {"panel.png", panel},
    {"revision.png", revision},
    {"conciliacion.png", conciliacion},
    {"caja-seleccione.png", caja_seleccione},
    {"caja-leer-excel.png", caja_leer_excel},
    {"caja-critico.png", caja_critico},
    {"caja-columna.png", caja_columna},
    {"caja-datos.png", caja_datos},
    {"caja-no-es-propuesta.png", caja_no_es_propuesta},
};

}  // namespace

// The table has static storage, so the span, and the pointers main takes into it, stay valid for
// the whole run.
std::span<const Toma> tomas() { return kTomas; }

}  // namespace kestravo::guia
