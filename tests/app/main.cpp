// The desktop tests need one QApplication for the whole process, created before any test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "app/fuentes_de_prueba.h"

int main(int argc, char** argv) {
    // Listing the tests at build time runs this binary without the test environment; the
    // windows must still be creatable without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    const kestravo::test::FuentesDePrueba fuentes;
    QApplication app(argc, argv);
    if (const QString fallo = fuentes.cargar(); !fallo.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fallo));
        return 1;
    }
    return RUN_ALL_TESTS();
}
