/*
 * Serves the findings of a shared reconciliation to a Qt table and orders and filters them through
 * a proxy. The model looks each finding up by row and derives its cell when asked; the proxy skips
 * the cell texts and reads the findings straight from the model, by source row. No change signal
 * is sent, so the list of findings must stay as it is while a model shows it.
 */
#include "app/modelo_hallazgos.h"

#include <QColor>
#include <charconv>
#include <iterator>
#include <system_error>
#include <utility>

#include "app/texto_qt.h"
#include "run/conciliar_libro.h"

namespace kestravo::app {

namespace {

using Columna = ColumnaDeHallazgo;

// Gives a number only when the whole text is one: "18.50" gives 18.5, while "18.50 x", "1,204" and
// an empty text give nothing. from_chars ignores the locale, so the decimal mark is the point on
// every system.
std::optional<double> como_numero(std::string_view t) {
    double n = 0;
    const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (t.empty() || ec != std::errc() || fin != t.data() + t.size()) return std::nullopt;
    return n;
}

}  // namespace

ModeloHallazgos::ModeloHallazgos(std::shared_ptr<const ConciliacionDelLibro> conciliacion,
                                 QObject* padre)
    : QAbstractTableModel(padre), conciliacion_(std::move(conciliacion)) {}

// `fila_modelo` is a row of this model and is not range-checked. Whoever holds an index of the
// sorted view must pass it through mapToSource first, or gets another finding.
const Hallazgo& ModeloHallazgos::hallazgo(int fila_modelo) const {
    return conciliacion_->conciliacion.hallazgos[static_cast<std::size_t>(fila_modelo)];
}

int ModeloHallazgos::rowCount(const QModelIndex& padre) const {
    // A valid parent is a cell, and the cells of a table have no children: a count given there
    // would describe a tree.
    return padre.isValid() ? 0 : static_cast<int>(conciliacion_->conciliacion.hallazgos.size());
}

int ModeloHallazgos::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : kColumnas;
}

QVariant ModeloHallazgos::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid()) return {};
    const Hallazgo& h = hallazgo(indice.row());
    const auto columna = static_cast<Columna>(indice.column());
    switch (rol) {
        case Qt::DisplayRole:
            if (columna == Columna::fila || columna == Columna::linea) {
                // A finding may have no row or no line; its cell is then blank rather than 0.
                const auto n = numero_de_columna(h, columna);
                return n ? QString::number(*n) : QString();
            }
            return qs(texto_de_columna(h, columna));
        case Qt::ToolTipRole:
            // What a narrow column cuts off.
            if (columna == Columna::mensaje || columna == Columna::archivo ||
                columna == Columna::car) {
                return qs(texto_de_columna(h, columna));
            }
            return {};
        case Qt::TextAlignmentRole:
            if (columna == Columna::fila || columna == Columna::linea ||
                columna == Columna::libro || columna == Columna::propuesta) {
                return int(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        case Qt::ForegroundRole:
            // What leaves a document out of the register or of SUNAT's books stands out.
            if (columna == Columna::clase && h.clase != Clase::diferencia) {
                return QColor(0xb0, 0x00, 0x20);
            }
            return {};
        default: return {};
    }
}

QVariant ModeloHallazgos::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= kColumnas) {
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    }
    if (rol == Qt::DisplayRole) return qs(kEncabezadosDeHallazgo[static_cast<std::size_t>(seccion)]);
    if (rol == Qt::InitialSortOrderRole) return int(Qt::AscendingOrder);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

VistaDeHallazgos::VistaDeHallazgos(ModeloHallazgos* modelo, QObject* padre)
    : QSortFilterProxyModel(padre), modelo_(*modelo) {
    // modelo_ keeps the source under its own type, so that the filter and the comparison can call
    // hallazgo(). It must stay the model set here, and must live as long as this view is used.
    setSourceModel(modelo);
}

void VistaDeHallazgos::solo_clase(std::optional<Clase> clase) {
    if (clase == clase_) return;
    // Stored before the rebuild, because filterAcceptsRow reads it while the rows are filtered
    // again.
    clase_ = clase;
    // Rebuilt at once rather than run by run, as the review's filter is, for the same reason.
    invalidate();
}

bool VistaDeHallazgos::filterAcceptsRow(int fila_origen, const QModelIndex&) const {
    return !clase_ || modelo_.hallazgo(fila_origen).clase == *clase_;
}

// On the findings themselves: rows and lines as numbers (a finding without one after those
// with), texts byte by byte, which for UTF-8 is the order of their code points.
bool VistaDeHallazgos::lessThan(const QModelIndex& izquierda, const QModelIndex& derecha) const {
    const Hallazgo& a = modelo_.hallazgo(izquierda.row());
    const Hallazgo& b = modelo_.hallazgo(derecha.row());
    const auto columna = static_cast<Columna>(izquierda.column());
    if (columna == Columna::fila || columna == Columna::linea) {
        const auto na = numero_de_columna(a, columna);
        const auto nb = numero_de_columna(b, columna);
        // When one number is missing, the finding that has its number is the lesser; when both
        // are, neither is, and they count as equal. A descending sort therefore puts the blanks
        // first.
        if (na && nb) return *na < *nb;
        return na.has_value() && !nb.has_value();
    }
    const std::string_view ta = texto_de_columna(a, columna);
    const std::string_view tb = texto_de_columna(b, columna);
    // The values compared are amounts or rates where they read as numbers.
    if (columna == Columna::libro || columna == Columna::propuesta) {
        // As numbers 9.00 comes before 10.00; byte by byte "10.00" would come first.
        const auto na = como_numero(ta);
        const auto nb = como_numero(tb);
        if (na && nb) return *na < *nb;
    }
    return ta < tb;
}

}  // namespace kestravo::app
