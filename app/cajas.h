#pragma once

#include <QMessageBox>
#include <QString>

#include "registers/titulos_de_caja.h"

namespace kestravo::app {

// Shows a modal message box over `padre` with a single OK button and returns once the user
// has dismissed it.
void mostrar_caja(QWidget* padre, QMessageBox::Icon tipo, TituloDeCaja titulo,
                  const QString& texto);

}  // namespace kestravo::app
