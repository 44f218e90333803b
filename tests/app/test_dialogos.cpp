// The real file dialogs behind the seam, answered from the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/dialogos.h"
#include "app/gui_de_prueba.h"
#include "app/libros_de_prueba.h"

namespace kestravo::test {
namespace {

// What a file dialog offered when it came up.
struct Oferta {
    QStringList filtros;
    QString sufijo;
    QFileDialog::AcceptMode modo = QFileDialog::AcceptOpen;
    QFileDialog::FileMode archivos = QFileDialog::AnyFile;
    QStringList elegidos;
    const QWidget* padre = nullptr;
};

// Answers the next file dialog with `responder`, once, and records what it offered.
class DialogoRespondido : public QObject {
public:
    // Create it before the call that opens the dialog. That call does not return until the dialog
    // closes, so the answer has to be waiting in the event loop that the dialog itself runs.
    explicit DialogoRespondido(std::function<void(QFileDialog*)> responder)
        : responder_(std::move(responder)) {
        // The timer is tied to `this`, so a responder destroyed before its turn is simply not
        // called.
        QTimer::singleShot(0, this, &DialogoRespondido::revisar);
    }

    bool respondido = false;
    Oferta oferta;

private:
    void revisar() {
        // The cast gives null both when nothing modal is up and when the modal widget is something
        // other than a file dialog; in either case the wait goes on.
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (d == nullptr || !d->isVisible()) {
            // Tries again every 10 ms, with no limit of its own, until the dialog is visible.
            QTimer::singleShot(10, this, &DialogoRespondido::revisar);
            return;
        }
        // Must be read before answering: the responder may select another file and close the
        // dialog, and `elegidos` would then hold the answer instead of the proposal.
        oferta = {d->nameFilters(), d->defaultSuffix(),  d->acceptMode(),
                  d->fileMode(),    d->selectedFiles(), d->parentWidget()};
        respondido = true;
        responder_(d);
    }

    std::function<void(QFileDialog*)> responder_;
};

class DialogosTest : public ::testing::Test {
protected:
    QTemporaryDir carpeta;
    QWidget padre;
    app::Dialogos dialogos;
};

TEST_F(DialogosTest, GuardarProponeElNombreYAgregaXlsx) {
    const QString dir = carpeta.path();
    DialogoRespondido respuesta([&](QFileDialog* d) {
        // Typed without an extension on purpose: the path returned must end in `.xlsx`, which can
        // then only come from the dialog's default suffix.
        d->selectFile(dir + "/mi_plantilla");
        // `accept` is protected in QFileDialog but public in QDialog; being virtual, the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, as its Save/Open button
    });
    const QString ruta = dialogos.guardar_plantilla(&padre, "Plantilla_No_domiciliados.xlsx");

    ASSERT_TRUE(respuesta.respondido);
    EXPECT_EQ(respuesta.oferta.filtros, QStringList{"Excel files (*.xlsx)"});
    EXPECT_EQ(respuesta.oferta.sufijo, "xlsx");
    EXPECT_EQ(respuesta.oferta.modo, QFileDialog::AcceptSave);
    // Stops here if the list is not of size one, since the next check reads its front.
    ASSERT_EQ(respuesta.oferta.elegidos.size(), 1);
    EXPECT_EQ(QFileInfo(respuesta.oferta.elegidos.front()).fileName(),
              "Plantilla_No_domiciliados.xlsx");
    EXPECT_EQ(respuesta.oferta.padre, &padre);
    EXPECT_EQ(ruta, dir + "/mi_plantilla.xlsx");
}

// The review's report is proposed beside its workbook, under the workbook's folder.
TEST_F(DialogosTest, GuardarInformeProponeLaRutaEntera) {
    const QString dir = carpeta.path();
    // Accepts without selecting anything, so the path returned is the proposal itself, folder
    // included.
    DialogoRespondido respuesta([](QFileDialog* d) {
        static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, as its Save/Open button
    });
    const QString ruta = dialogos.guardar_informe(&padre, dir + "/compras_revision.xlsx");

    ASSERT_TRUE(respuesta.respondido);
    EXPECT_EQ(respuesta.oferta.filtros, QStringList{"Excel (*.xlsx)"});
    EXPECT_EQ(respuesta.oferta.sufijo, "xlsx");
    EXPECT_EQ(respuesta.oferta.modo, QFileDialog::AcceptSave);
    EXPECT_EQ(respuesta.oferta.elegidos, QStringList{dir + "/compras_revision.xlsx"});
    EXPECT_EQ(respuesta.oferta.padre, &padre);
    EXPECT_EQ(ruta, dir + "/compras_revision.xlsx");
}

TEST_F(DialogosTest, AbrirFiltraLibrosExcelYDevuelveElElegido) {
    const QString libro = carpeta.path() + "/antiguo.xls";
    // The workbook must really exist: a dialog in ExistingFile mode does not accept the name of a
    // missing file.
    libro_xls(libro);
    DialogoRespondido respuesta([&](QFileDialog* d) {
        d->selectFile(libro);
        static_cast<QDialog*>(d)->accept();  // QFileDialog::accept, as its Save/Open button
    });
    const QString ruta = dialogos.abrir_libro(&padre);

    ASSERT_TRUE(respuesta.respondido);
    EXPECT_EQ(respuesta.oferta.filtros, QStringList{"Archivos Excel (*.xlsx *.xls)"});
    EXPECT_EQ(respuesta.oferta.modo, QFileDialog::AcceptOpen);
    EXPECT_EQ(respuesta.oferta.archivos, QFileDialog::ExistingFile);
    EXPECT_EQ(respuesta.oferta.padre, &padre);
    EXPECT_EQ(ruta, libro);
}

TEST_F(DialogosTest, CancelarDevuelveTextoVacio) {
    {
        // Each responder answers one dialog only, so each call gets its own, in its own block.
        DialogoRespondido respuesta([](QFileDialog* d) { d->reject(); });
        EXPECT_EQ(dialogos.guardar_plantilla(&padre, "Plantilla_Compras_RCE.xlsx"), "");
        EXPECT_TRUE(respuesta.respondido);
    }
    {
        DialogoRespondido respuesta([](QFileDialog* d) { d->reject(); });
        EXPECT_EQ(dialogos.abrir_libro(&padre), "");
        EXPECT_TRUE(respuesta.respondido);
    }
}

}  // namespace
}  // namespace kestravo::test
