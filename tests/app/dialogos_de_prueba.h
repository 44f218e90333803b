/*
 * Stands in for the platform's dialogs: a test queues answers in the public deques before acting
 * and inspects the recorded arguments and counters afterwards. Each file dialog records its call
 * before taking an answer, so a cancelled one leaves its trace too. The two save dialogs share one
 * answer queue and one list of proposed names, so their answers are used up in call order.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "app/dialogos.h"

namespace kestravo::test {

// The platform's dialogs answered from the test: each dialog returns the next queued
// answer (an empty text, that is a cancel, when none is left), and every call is recorded.
class DialogosDePrueba : public app::Dialogos {
public:
    QString abrir_libro(QWidget* padre) override {
        padres.push_back(padre);
        ++aperturas_de_libro;
        return siguiente(respuestas_abrir);
    }
    QStringList abrir_propuesta(QWidget* padre, const QString& carpeta) override {
        padres.push_back(padre);
        carpetas_de_propuesta << carpeta;
        ++aperturas_de_propuesta;
        if (respuestas_propuesta.empty()) return {};
        QStringList r = respuestas_propuesta.front();
        respuestas_propuesta.pop_front();
        return r;
    }
    QString guardar_plantilla(QWidget* padre, const QString& nombre_inicial) override {
        padres.push_back(padre);
        nombres_propuestos << nombre_inicial;
        return siguiente(respuestas_guardar);
    }
    QString guardar_informe(QWidget* padre, const QString& ruta_inicial) override {
        padres.push_back(padre);
        nombres_propuestos << ruta_inicial;
        return siguiente(respuestas_guardar);
    }
    bool abrir_carpeta(const QString& carpeta) override {
        carpetas_abiertas << carpeta;
        // A fixed flag rather than a queue: once set to false, later calls fail too until the test
        // changes it.
        return carpeta_se_abre;
    }

    bool abrir_documento(const QString& ruta) override {
        documentos_abiertos << ruta;
        return documento_se_abre;
    }

    std::deque<QString> respuestas_abrir;
    std::deque<QString> respuestas_guardar;
    std::deque<QStringList> respuestas_propuesta;
    bool carpeta_se_abre = true;
    bool documento_se_abre = true;

    int aperturas_de_libro = 0;
    int aperturas_de_propuesta = 0;
    QStringList nombres_propuestos;
    QStringList carpetas_abiertas;
    QStringList documentos_abiertos;
    QStringList carpetas_de_propuesta;
    // Filled by the four file dialogs in call order; abrir_carpeta and abrir_documento receive no
    // parent and add nothing.
    std::vector<QWidget*> padres;

private:
    static QString siguiente(std::deque<QString>& respuestas) {
        if (respuestas.empty()) return {};
        // Copied out first, because pop_front destroys the element that front() refers to.
        QString r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
};

}  // namespace kestravo::test
