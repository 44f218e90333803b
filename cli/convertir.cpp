#include <array>
#include <optional>
#include <string>

#include "cli/comandos.h"
#include "cli/etiquetas.h"
#include "registers/avisos.h"
#include "run/procesar.h"

namespace kestravo::cli {

namespace {

// Boxes become lines on standard error ("title: text"); diagnostic lines go to standard
// output unchanged.
class AvisosConsola : public Avisos {
public:
    AvisosConsola(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void advertencia(std::string_view titulo, std::string_view texto) override {
        err_ << titulo << ": " << texto << std::endl;
    }
    void error(std::string_view titulo, std::string_view texto) override {
        err_ << titulo << ": " << texto << std::endl;
    }
    void diagnostico(std::string_view linea) override { out_ << linea << std::endl; }

private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace

int convertir(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> registro, ruc, periodo, razon_social;
    std::vector<std::string> libros;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string>* destino = nullptr;
        if (args[i] == "--registro") destino = &registro;
        else if (args[i] == "--ruc") destino = &ruc;
        else if (args[i] == "--periodo") destino = &periodo;
        else if (args[i] == "--razon-social") destino = &razon_social;
        if (destino != nullptr) {
            if (i + 1 >= args.size()) {
                return uso_incorrecto(err, "falta el valor de " + std::string(args[i]) + ".");
            }
            if (destino->has_value()) {
                return uso_incorrecto(err, std::string(args[i]) + " aparece más de una vez.");
            }
            *destino = std::string(args[++i]);
        } else if (args[i].size() > 1 && args[i].front() == '-' && args[i] != "--") {
            return uso_incorrecto(err, "opción desconocida '" + std::string(args[i]) + "'.");
        } else {
            if (args[i] == "--" && i + 1 < args.size()) ++i;
            libros.emplace_back(args[i]);
        }
    }
    if (!registro) return uso_incorrecto(err, "falta --registro.");
    if (!ruc) return uso_incorrecto(err, "falta --ruc.");
    if (!periodo) return uso_incorrecto(err, "falta --periodo.");
    if (!razon_social) return uso_incorrecto(err, "falta --razon-social.");
    if (libros.size() != 1) {
        return uso_incorrecto(err, libros.empty() ? "falta el libro de Excel."
                                                  : "indique un solo libro de Excel.");
    }
    const auto etiqueta = etiqueta_de(*registro);
    if (!etiqueta) {
        return uso_incorrecto(err, registro_desconocido(*registro));
    }

    AvisosConsola avisos(out, err);
    try {
        const ResultadoProceso r =
            procesar(DatosProceso{libros.front(), *etiqueta, *ruc, *periodo, *razon_social}, avisos);
        if (!r.exito) return kFallo;
        out << "TXT: " << r.ruta_completa << "\nZIP: " << r.ruta_zip << std::endl;
        return kExito;
    } catch (const FalloValidacion& e) {
        avisos.error("Error Crítico", "Error en el proceso: " + std::string(e.what()));
        return kUsoIncorrecto;
    }
}

}  // namespace kestravo::cli
