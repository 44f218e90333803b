#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kestravo::test {

// The desktop tests measure text, so what they assert about widths must not depend on the
// fonts a machine happens to have. While this lives, the process sees only the font files
// of the packages scripts/setup.sh installs, and the families the windows ask for ("Consolas",
// "Arial", the system's default) resolve to them.
class FuentesDePrueba {
public:
    // Before the QApplication exists: hides the system's fonts from this process and maps
    // the families.
    FuentesDePrueba();

    // Once the QApplication exists: loads the font files. The empty text, or why not.
    QString cargar() const;

private:
    QTemporaryDir carpeta_;
};

}  // namespace kestravo::test
