#include "app/cajas.h"

namespace kestravo::app {

void mostrar_caja(QWidget* padre, QMessageBox::Icon tipo, const QString& titulo,
                  const QString& texto) {
    QMessageBox caja(tipo, titulo, texto, QMessageBox::Ok, padre);
    caja.setWindowModality(Qt::ApplicationModal);
    caja.exec();
}

}  // namespace kestravo::app
