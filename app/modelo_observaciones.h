#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <memory>

#include "revision/revision.h"

namespace kestravo::app {

// A review's observations as a table, one row per observation. A review may hold a million
// of them: the model reads them as the view asks, and copies nothing. It shares the review
// with its window, because Qt deletes the view, and so may still read, after the window's
// own members are gone.
class ModeloObservaciones : public QAbstractTableModel {
public:
    enum Columna { fila, columna, valor, regla, gravedad, mensaje, columnas };

    ModeloObservaciones(std::shared_ptr<const Revision> revision, QObject* padre);

    const Observacion& observacion(int fila_modelo) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const Revision> revision_;
};

// The observations as the user orders and filters them: sorted on the values themselves
// (Fila as a number), and, when asked, only the likely rejections.
class VistaDeObservaciones : public QSortFilterProxyModel {
public:
    VistaDeObservaciones(ModeloObservaciones* modelo, QObject* padre);

    void solo_rechazos(bool solo);

protected:
    bool filterAcceptsRow(int fila_origen, const QModelIndex& padre) const override;
    bool lessThan(const QModelIndex& izquierda, const QModelIndex& derecha) const override;

private:
    const ModeloObservaciones& modelo_;
    bool solo_rechazos_ = false;
};

}  // namespace kestravo::app
