#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/archivo_de_salida.h"
#include "registers/lineas_txt.h"
#include "run/compresor_en_piezas.h"
#include "run/escritura.h"
#include "sheet/base/fallo.h"

namespace kestravo {

// The register's TXT written as its lines come, and deflated for the ZIP on helper threads
// meanwhile, so the register never sits whole in memory beside the sheet. The TXT is
// opened with the first lines, under a temporary name, and takes its place only at
// `terminar`: a conversion that stops at a failing row leaves nothing behind.
class RegistroEnDisco : public DestinoDeLineas {
public:
    // `hilos`: pieces deflated at once.
    RegistroEnDisco(std::string ruta_txt, std::size_t hilos)
        : ruta_(std::move(ruta_txt)), compresor_(kPiezaDeflate, hilos) {}

    // A write that fails is kept, not thrown: the conversion goes on to its own end, and
    // the failure is the TXT's, reported by `terminar` as writing the whole file would.
    void agregar(std::string_view lineas, std::size_t cantidad) override;

    struct Terminado {
        std::time_t hora;  // the TXT's modification time
        Comprimido comprimido;
    };
    // Every line is in: puts the TXT in its place and gives it deflated. Failures are
    // Fallo: archivo_no_encontrado when the folder does not exist, error_lectura otherwise,
    // with the system's reason.
    Terminado terminar();

private:
    void abrir();

    std::string ruta_;
    std::optional<plataforma::ArchivoDeSalida> archivo_;
    std::optional<Fallo> fallo_;
    CompresorEnPiezas compresor_;
};

}  // namespace kestravo
