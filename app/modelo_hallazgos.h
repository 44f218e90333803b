#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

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
    enum Columna {
        clase, car, tipo_cp, serie, numero, fila, archivo, linea, campo, libro, propuesta,
        mensaje, columnas
    };

    ModeloHallazgos(std::shared_ptr<const ConciliacionDelLibro> conciliacion, QObject* padre);

    const Hallazgo& hallazgo(int fila_modelo) const;
    // A finding's cell as text; empty where the finding has nothing there.
    static std::string_view texto(const Hallazgo& h, Columna columna);
    // Its Excel row or proposal line; nothing when the finding has no such side.
    static std::optional<std::size_t> numero_de(const Hallazgo& h, Columna columna);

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
