#pragma once

#include <QMessageBox>
#include <QString>

namespace kestravo::app {

// Shows a modal message box over `padre` with a single OK button and returns once the user
// has dismissed it.
void mostrar_caja(QWidget* padre, QMessageBox::Icon tipo, const QString& titulo,
                  const QString& texto);

}  // namespace kestravo::app
