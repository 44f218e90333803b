#pragma once

#include <QString>

namespace kestravo::app {

// The full path of a data file installed with the program (the window icon): the
// program's resource folder joined with `relative_path`, or the absolute current
// directory when the program has no resource folder. The file's existence is not tested.
QString ruta_recursos(const QString& relative_path);

// The user's guide, shipped beside the program (on Linux, `make guia` puts it beside the
// built one). Its existence is not tested.
QString ruta_guia();

}  // namespace kestravo::app
