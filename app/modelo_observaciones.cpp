#include "app/modelo_observaciones.h"

#include <QColor>
#include <string_view>
#include <utility>

#include "app/texto_qt.h"

namespace kestravo::app {

namespace {

const char* const kEncabezados[] = {"Fila", "Columna", "Valor", "Regla", "Gravedad", "Mensaje"};

}  // namespace

ModeloObservaciones::ModeloObservaciones(std::shared_ptr<const Revision> revision,
                                         QObject* padre)
    : QAbstractTableModel(padre), revision_(std::move(revision)) {}

const Observacion& ModeloObservaciones::observacion(int fila_modelo) const {
    return revision_->observaciones[static_cast<std::size_t>(fila_modelo)];
}

int ModeloObservaciones::rowCount(const QModelIndex& padre) const {
    // A worksheet has fewer rows than an int counts, and so has its review.
    return padre.isValid() ? 0 : static_cast<int>(revision_->observaciones.size());
}

int ModeloObservaciones::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : columnas;
}

QVariant ModeloObservaciones::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid()) return {};
    const Observacion& o = observacion(indice.row());
    switch (rol) {
        case Qt::DisplayRole:
            switch (indice.column()) {
                // Row 0 is no row of the sheet but the taxpayer's data typed in the window.
                case fila: return o.fila == 0 ? QString("—") : QString::number(o.fila);
                case columna: return qs(o.columna);
                case valor: return qs(o.valor);
                case regla: return qs(o.regla);
                case gravedad: return qs(nombre_gravedad(o.gravedad));
                case mensaje: return qs(o.mensaje);
                default: return {};
            }
        case Qt::ToolTipRole:
            // What a narrow column cuts off.
            if (indice.column() == fila && o.fila == 0) return QString("Datos del contribuyente");
            if (indice.column() == valor) return qs(o.valor);
            if (indice.column() == mensaje) return qs(o.mensaje);
            return {};
        case Qt::TextAlignmentRole:
            if (indice.column() == fila) return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::ForegroundRole:
            if (indice.column() == gravedad && o.gravedad == Gravedad::rechazo) {
                return QColor(0xb0, 0x00, 0x20);
            }
            return {};
        default: return {};
    }
}

QVariant ModeloObservaciones::headerData(int seccion, Qt::Orientation orientacion,
                                         int rol) const {
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= columnas) {
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    }
    if (rol == Qt::DisplayRole) return QString(kEncabezados[seccion]);
    // A first click on a column sorts it ascending, as a user of Excel expects.
    if (rol == Qt::InitialSortOrderRole) return int(Qt::AscendingOrder);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

VistaDeObservaciones::VistaDeObservaciones(ModeloObservaciones* modelo, QObject* padre)
    : QSortFilterProxyModel(padre), modelo_(*modelo) {
    setSourceModel(modelo);
}

void VistaDeObservaciones::solo_rechazos(bool solo) {
    if (solo == solo_rechazos_) return;
    solo_rechazos_ = solo;
    // Not invalidateFilter(): it hides rows one run at a time and the view follows each run,
    // which for alternating rows of a million takes minutes. Rebuilding the mapping once
    // takes a tenth of a second.
    invalidate();
}

bool VistaDeObservaciones::filterAcceptsRow(int fila_origen, const QModelIndex&) const {
    return !solo_rechazos_ || modelo_.observacion(fila_origen).gravedad == Gravedad::rechazo;
}

// On the observations themselves rather than on the shown texts: numbers as numbers, and no
// text conversion per comparison, which a million rows would feel. UTF-8 compared byte by
// byte orders text as its code points do.
bool VistaDeObservaciones::lessThan(const QModelIndex& izquierda,
                                    const QModelIndex& derecha) const {
    const Observacion& a = modelo_.observacion(izquierda.row());
    const Observacion& b = modelo_.observacion(derecha.row());
    switch (izquierda.column()) {
        case ModeloObservaciones::fila: return a.fila < b.fila;
        case ModeloObservaciones::columna: return a.columna < b.columna;
        case ModeloObservaciones::valor: return a.valor < b.valor;
        case ModeloObservaciones::regla: return a.regla < b.regla;
        case ModeloObservaciones::gravedad:
            return nombre_gravedad(a.gravedad) < nombre_gravedad(b.gravedad);
        case ModeloObservaciones::mensaje: return a.mensaje < b.mensaje;
        default: return false;
    }
}

}  // namespace kestravo::app
