#pragma once

#include <QApplication>

namespace kestravo::app {

// The busy pointer for as long as the UI thread works on its own, however the scope is left.
class PunteroOcupado {
public:
    PunteroOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PunteroOcupado() { QApplication::restoreOverrideCursor(); }
    PunteroOcupado(const PunteroOcupado&) = delete;
    PunteroOcupado& operator=(const PunteroOcupado&) = delete;
};

}  // namespace kestravo::app
