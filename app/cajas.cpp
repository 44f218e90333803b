#include "app/cajas.h"

namespace kestravo::app {

void mostrar_caja(QWidget* padre, QMessageBox::Icon tipo, const QString& titulo,
                  const QString& texto) {
    QMessageBox caja(tipo, titulo, texto, QMessageBox::Ok, padre);
    // Texts carry typed values and paths: never let one be taken for markup.
    caja.setTextFormat(Qt::PlainText);
    caja.setWindowModality(Qt::ApplicationModal);
    caja.exec();
}

}  // namespace kestravo::app
