#include "app/cajas.h"

namespace kestravo::app {

void mostrar_caja(QWidget* padre, QMessageBox::Icon tipo, TituloDeCaja titulo,
                  const QString& texto) {
    const std::string_view t = texto_de(titulo);
    QMessageBox caja(tipo, QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())), texto, QMessageBox::Ok, padre);
    // Texts carry typed values and paths: never let one be taken for markup.
    caja.setTextFormat(Qt::PlainText);
    caja.setWindowModality(Qt::ApplicationModal);
    caja.exec();
}

}  // namespace kestravo::app
