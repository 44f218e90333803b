#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "conciliacion/columnas_de_hallazgo.h"
#include "conciliacion/conciliar.h"

namespace kestravo {
struct ConciliacionDelLibro;
}

namespace kestravo::app {

// A reconciliation's findings as a table, one row per finding, in the columns of its report.
// Read as the view asks, nothing copied; the reconciliation is shared with its window for
// the reason the review's model shares its review.
class ModeloHallazgos : public QAbstractTableModel {
public:
    static constexpr int kColumnas = static_cast<int>(kEncabezadosDeHallazgo.size());

    ModeloHallazgos(std::shared_ptr<const ConciliacionDelLibro> conciliacion, QObject* padre);

    const Hallazgo& hallazgo(int fila_modelo) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const ConciliacionDelLibro> conciliacion_;
};

// The findings as the user orders and filters them: sorted on the values themselves (rows
// and lines as numbers), and, when asked, only those of one clase.
class VistaDeHallazgos : public QSortFilterProxyModel {
public:
    VistaDeHallazgos(ModeloHallazgos* modelo, QObject* padre);

    // Nothing shows every clase.
    void solo_clase(std::optional<Clase> clase);

protected:
    bool filterAcceptsRow(int fila_origen, const QModelIndex& padre) const override;
    bool lessThan(const QModelIndex& izquierda, const QModelIndex& derecha) const override;

private:
    const ModeloHallazgos& modelo_;
    std::optional<Clase> clase_;
};

}  // namespace kestravo::app
