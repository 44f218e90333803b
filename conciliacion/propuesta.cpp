/*
 * Turns the files of a proposal into one Propuesta. leer_propuesta runs a single LectorDePropuesta
 * over the paths; leer_partes drives it part by part, and a CortadorDeLineas cuts the bytes into
 * lines. In each part the first line that is not blank must be a recognised header, which fixes
 * the separator and creates the LectorDeLineas for the lines after it. The documents go to a
 * DestinoDePropuesta, while the parts and the register stay in the Propuesta. The register is
 * shared by all parts, so one that differs from the first is refused.
 */
#include "conciliacion/propuesta.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "conciliacion/cortador_de_lineas.h"
#include "conciliacion/decodificacion.h"
#include "conciliacion/encabezado.h"
#include "conciliacion/lector_de_lineas.h"
#include "conciliacion/limites.h"
#include "conciliacion/partes.h"

namespace kestravo {

namespace {

// At this bound a million documents take up to 80 MB, before their texts.
static_assert(sizeof(DocumentoPropuesta) <= 80, "a million documents are held at once");

// The header's names, quotes around a CSV name taken off; an empty last one stands for a
// separator that ends the line.
std::vector<std::string> nombres_del_encabezado(std::string_view linea, char separador) {
    std::vector<std::string> nombres;
    for (std::size_t i = 0;;) {
        // A separator at the very end leaves `i` at the line's size, where find gives npos and
        // substr an empty view: "A|B|" gives "A", "B" and "".
        const std::size_t fin = std::min(linea.find(separador, i), linea.size());
        std::string_view nombre = linea.substr(i, fin - i);
        if (separador == ',' && nombre.size() >= 2 && nombre.front() == '"' && nombre.back() == '"') {
            nombre = nombre.substr(1, nombre.size() - 2);
        }
        nombres.emplace_back();
        agregar_decodificado(nombres.back(), nombre);
        if (fin == linea.size()) break;
        i = fin + 1;
    }
    return nombres;
}

// Keeps every document, its texts copied into the proposal's.
class GuardarEnPropuesta final : public DestinoDePropuesta {
public:
    explicit GuardarEnPropuesta(Propuesta& propuesta) : propuesta_(propuesta) {}

    void reservar(std::size_t cuantos) override {
        propuesta_.documentos.reserve(propuesta_.documentos.size() + cuantos);
    }

    void agregar(const DocumentoPropuesta& documento, const Propuesta&) override {
        // The copy still refers to the texts of the document received, which belong to the line
        // reader and do not outlast its part; fijar_textos points it at the stored ones.
        DocumentoPropuesta& guardado = propuesta_.documentos.emplace_back(documento);
        guardado.fijar_textos(propuesta_.textos.guardar(documento.textos()));
    }

private:
    Propuesta& propuesta_;
};

// Reads the parts one after another into one proposal, its documents to `destino`.
class LectorDePropuesta final : public LectorDePartes {
public:
    LectorDePropuesta(Propuesta& propuesta, DestinoDePropuesta& destino)
        : propuesta_(propuesta), destino_(destino) {}

    void empezar(ParteDePropuesta parte, std::string donde, std::uint64_t tamano) override {
        propuesta_.partes.push_back(std::move(parte));
        parte_ = static_cast<std::uint32_t>(propuesta_.partes.size() - 1);
        donde_ = std::move(donde);
        tamano_ = tamano;
        bytes_de_lineas_ = 0;
        // An empty `lineas_` means that the part's header has not been read yet: leer_linea
        // chooses by it, and terminar takes a part that ends so as empty.
        lineas_ = std::nullopt;
        cortador_.emplace(kMaximoLinea, donde_,
                          [this](std::string_view linea, std::uint32_t numero) { leer_linea(linea, numero); });
    }

    void agregar(const char* datos, std::size_t tamano) override { cortador_->agregar(datos, tamano); }

    void terminar() override {
        // Must come before the check below, so that a line delivered during this call still counts
        // as the header.
        cortador_->terminar();
        if (!lineas_) {
            throw FalloPropuesta(TipoFalloPropuesta::no_es_propuesta,
                                 donde_ + " está vacío: no es una propuesta de SUNAT.");
        }
    }

private:
    void leer_linea(std::string_view linea, std::uint32_t numero) {
        if (lineas_) {
            lineas_->leer(linea, numero);
            // Only lines after the header are counted, and only once they have been read without a
            // refusal.
            reservar(linea, numero);
        } else if (linea.find_first_not_of(" \t") != std::string_view::npos) {
            leer_encabezado(linea);
        }
    }

    void leer_encabezado(std::string_view linea) {
        if (linea.starts_with("\xFF\xFE") || linea.starts_with("\xFE\xFF")) {
            throw FalloPropuesta(TipoFalloPropuesta::no_es_propuesta,
                                 donde_ + " está en UTF-16: no es una propuesta de SUNAT como se "
                                          "descarga, en UTF-8 o en Windows-1252.");
        }
        // One '|' anywhere decides for it, so commas inside the names of such a header do not cut
        // them.
        const char separador = linea.find('|') != std::string_view::npos ? '|' : ',';
        std::vector<std::string> nombres = nombres_del_encabezado(linea, separador);
        // "A|B|" has two columns, not three: the empty last name is dropped and remembered as a
        // flag. A single empty name is kept, so the list never becomes empty.
        const bool termina_en_separador = nombres.size() > 1 && nombres.back().empty();
        if (termina_en_separador) nombres.pop_back();
        auto leido = reconocer_encabezado(nombres);
        if (const auto* falta = std::get_if<ColumnaFaltante>(&leido)) {
            // Returns when no other separator explains the failure, and the general message about
            // the missing column follows.
            rechazar_otro_separador(linea);
            throw FalloPropuesta(TipoFalloPropuesta::no_es_propuesta,
                                 donde_ + " no es una propuesta de SUNAT: su primera línea no tiene la columna '" +
                                     std::string(falta->nombre) + "'.");
        }
        Encabezado& encabezado = std::get<Encabezado>(leido);
        encabezado.termina_en_separador = termina_en_separador;
        // The first header read sets the register for every later part, including those of other
        // files; its place is kept so that the refusal can name both sides.
        if (!donde_del_registro_) {
            propuesta_.registro = encabezado.registro;
            donde_del_registro_ = donde_;
        } else if (encabezado.registro != propuesta_.registro) {
            throw FalloPropuesta(TipoFalloPropuesta::registros_mezclados,
                                 *donde_del_registro_ + " es una propuesta de " +
                                     std::string(nombre_de_registro(propuesta_.registro)) + " y " + donde_ +
                                     " una de " + std::string(nombre_de_registro(encabezado.registro)) +
                                     ": se concilia un registro a la vez.");
        }
        // From here on leer_linea treats lines as documents. The reader is made anew for each
        // part, since the columns, the separator and the part's index may change.
        lineas_.emplace(encabezado, separador, donde_, parte_, propuesta_, destino_);
    }

    // A header cut at tabs or at «;», as a spreadsheet saves text, is told so: its missing
    // column would say nothing of why. It is one when it reads as a proposal's cut there, or
    // when it has neither of SUNAT's separators at all.
    void rechazar_otro_separador(std::string_view linea) const {
        constexpr struct {
            char separador;
            std::string_view nombre;
        } kOtros[] = {{'\t', "tabuladores"}, {';', "«;»"}};
        const bool sin_separador = linea.find_first_of("|,") == std::string_view::npos;
        for (const auto& otro : kOtros) {
            if (linea.find(otro.separador) == std::string_view::npos) continue;
            // When the line does have '|' or ',', a tab or ';' in it proves little, so it is
            // blamed only if cutting there gives a complete header.
            if (!sin_separador &&
                !std::holds_alternative<Encabezado>(reconocer_encabezado(nombres_del_encabezado(linea, otro.separador)))) {
                continue;
            }
            throw FalloPropuesta(TipoFalloPropuesta::no_es_propuesta,
                                 donde_ + " está separado por " + std::string(otro.nombre) +
                                     ": no es una propuesta de SUNAT como se descarga, separada por «|» o por «,».");
        }
    }

    // Room for the whole part at once, from the size of its first lines: a million
    // documents grown by doubling would take twice their memory while they move.
    void reservar(std::string_view linea, std::uint32_t numero) {
        constexpr std::uint32_t kMuestra = 4096;
        // The 1 stands for the line's end, which the cutter has taken off but the part's size
        // includes.
        bytes_de_lineas_ += linea.size() + 1;
        if (numero != kMuestra || tamano_ == 0) return;
        // No line of a proposal is this short: a size declared by an archive that lies
        // reserves no more than this.
        constexpr std::uint64_t kLineaMasCorta = 64;
        const std::uint64_t por_linea = std::max(kLineaMasCorta, bytes_de_lineas_ / kMuestra);
        // The estimate plus a fiftieth and 16 more, for lines shorter than the sample's. A part of
        // 200,000,000 bytes averaging 200 a line reserves 1,000,000 + 20,000 + 16 = 1,020,016
        // documents.
        const std::uint64_t esperadas = tamano_ / por_linea + tamano_ / por_linea / 50 + 16;
        destino_.reservar(static_cast<std::size_t>(esperadas));
    }

    Propuesta& propuesta_;
    DestinoDePropuesta& destino_;
    std::optional<std::string> donde_del_registro_;
    std::uint32_t parte_ = 0;
    std::string donde_;
    std::uint64_t tamano_ = 0;
    std::uint64_t bytes_de_lineas_ = 0;
    std::optional<CortadorDeLineas> cortador_;
    std::optional<LectorDeLineas> lineas_;
};

}  // namespace

Propuesta leer_propuesta(std::span<const std::string> rutas, DestinoDePropuesta& destino,
                         OpcionesPropuesta opciones) {
    if (rutas.empty()) {
        throw FalloPropuesta(TipoFalloPropuesta::no_es_propuesta, "No se indicó ningún archivo de la propuesta.");
    }
    Propuesta propuesta;
    LectorDePropuesta lector(propuesta, destino);
    for (const std::string& ruta : rutas) {
        // One reader serves all the paths, so part indexes run on from file to file. A trozo of 0
        // is raised to 1, because leer_partes cannot advance by 0.
        leer_partes(ruta, std::max<std::size_t>(opciones.trozo, 1), lector);
    }
    // Holds the parts and the register only: this overload leaves documentos and textos untouched,
    // as the documents went to `destino`.
    return propuesta;
}

Propuesta leer_propuesta(std::span<const std::string> rutas, OpcionesPropuesta opciones) {
    // Two proposals are filled at once: this one collects documents and texts through `guardar`,
    // while `leida` brings the parts and the register. The moves below join them, and both must be
    // moved, since the documents refer to those texts.
    Propuesta propuesta;
    GuardarEnPropuesta guardar(propuesta);
    Propuesta leida = leer_propuesta(rutas, guardar, opciones);
    leida.documentos = std::move(propuesta.documentos);
    leida.textos = std::move(propuesta.textos);
    return leida;
}

}  // namespace kestravo
