#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestravo::test {

// What the command-line converter left behind when run as a separate process.
struct SalidaConvertidor {
    int estado = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs kestravo-convert with `args` as its arguments (no shell between), standard input
// from /dev/null, and its standard output and error caught in files under `capturas`
// (a folder apart from the outputs under test, so they never mix). With
// `como_usuario_comun`, a run as root runs as an ordinary user instead, where the system
// lets that be.
SalidaConvertidor ejecutar_convertidor(const std::vector<std::string>& args,
                                       const std::filesystem::path& capturas,
                                       bool como_usuario_comun = false);

}  // namespace kestravo::test
