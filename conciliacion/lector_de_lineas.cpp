#include "conciliacion/lector_de_lineas.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "conciliacion/decodificacion.h"
#include "conciliacion/valores.h"
#include "sheet/base/espacios.h"

namespace kestravo {

namespace {

using Texto = DocumentoPropuesta::Texto;

constexpr std::string_view kBlancos = " \t";

std::string_view sin_blancos(std::string_view t) {
    const std::size_t inicio = t.find_first_not_of(kBlancos);
    if (inicio == std::string_view::npos) return {};
    return t.substr(inicio, t.find_last_not_of(kBlancos) - inicio + 1);
}

bool es_ascii(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A value as a message shows it: decoded, and cut when long.
std::string para_mensaje(std::string_view crudo) {
    constexpr std::size_t kMaximo = 40;
    std::string t;
    agregar_decodificado(t, crudo);
    if (contar_caracteres(t) <= kMaximo) return t;
    std::size_t bytes = 0;
    for (std::size_t caracteres = 0; caracteres < kMaximo; ++caracteres) {
        do ++bytes;
        while (bytes < t.size() && (static_cast<unsigned char>(t[bytes]) & 0xC0) == 0x80);
    }
    t.resize(bytes);
    return t + "…";
}

// The texts a document keeps, in its order, and the column each is read from.
struct TextoDeColumna {
    Texto texto;
    Dato dato;
};
constexpr TextoDeColumna kTextosDelDocumento[] = {
    {Texto::car_sunat, Dato::car_sunat},
    {Texto::ruc, Dato::ruc},
    {Texto::periodo, Dato::periodo},
    {Texto::fecha_emision, Dato::fecha_emision},
    {Texto::tipo_cp, Dato::tipo_cp},
    {Texto::tipo_cp_normalizado, Dato::tipo_cp},  // made from the one before
    {Texto::serie, Dato::serie},
    {Texto::numero, Dato::numero},
    {Texto::numero_doc_identidad, Dato::numero_doc_identidad},
    {Texto::razon_social, Dato::razon_social},  // the one text with entities decoded
    {Texto::moneda, Dato::moneda},
};
static_assert(std::size(kTextosDelDocumento) == DocumentoPropuesta::kTextos);

// The amounts, each the sum of its columns.
constexpr std::pair<Dato, std::int64_t DocumentoPropuesta::*> kSumas[] = {
    {Dato::base, &DocumentoPropuesta::base},
    {Dato::igv, &DocumentoPropuesta::igv},
    {Dato::total, &DocumentoPropuesta::total},
};

}  // namespace

LectorDeLineas::LectorDeLineas(const Encabezado& encabezado, char separador, std::string donde,
                               std::uint32_t parte, const Propuesta& propuesta,
                               DestinoDePropuesta& destino)
    : encabezado_(encabezado),
      separador_(separador),
      con_comillas_(separador == ','),
      donde_(std::move(donde)),
      parte_(parte),
      propuesta_(propuesta),
      destino_(destino),
      lineas_con_separador_final_(encabezado.termina_en_separador) {
    for (const Encabezado::Columnas& c : encabezado_.datos) {
        for (std::size_t k = 0; k < c.cantidad; ++k) leidas_.push_back({c.indices[k], c.nombres[k]});
    }
    std::sort(leidas_.begin(), leidas_.end());
    for (const Dato d : {Dato::base, Dato::igv, Dato::total, Dato::tipo_cambio}) {
        const Encabezado::Columnas& c = encabezado_.de(d);
        for (std::size_t k = 0; k < c.cantidad; ++k) {
            numericas_.push_back({c.indices[k], c.nombres[k], d == Dato::tipo_cambio});
        }
    }
    std::sort(numericas_.begin(), numericas_.end(),
              [](const Numerica& a, const Numerica& b) { return a.columna < b.columna; });
}

std::optional<std::uint32_t> LectorDeLineas::indice(Dato d) const {
    const Encabezado::Columnas& c = encabezado_.de(d);
    if (c.cantidad == 0) return std::nullopt;
    return c.indices[0];
}

void LectorDeLineas::partir(std::string_view linea) {
    linea_ = linea;
    campos_.clear();
    const std::size_t n = linea.size();
    std::size_t i = 0;
    for (;;) {
        std::size_t fin = n;
        bool comillas = false;
        if (con_comillas_ && i < n && linea[i] == '"') {
            // Up to the quote that closes it; two quotes stand for one inside.
            std::size_t j = i + 1;
            while (j < n && !(linea[j] == '"' && (j + 1 == n || linea[j + 1] != '"'))) {
                j += linea[j] == '"' ? 2 : 1;
            }
            // A quote that does not end the field is part of an unquoted text.
            comillas = j < n && (j + 1 == n || linea[j + 1] == separador_);
            if (comillas) fin = j + 1;
        }
        if (!comillas && i < n) {
            const void* s = std::memchr(linea.data() + i, separador_, n - i);
            if (s != nullptr) fin = static_cast<std::size_t>(static_cast<const char*>(s) - linea.data());
        }
        campos_.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(fin), comillas});
        if (fin >= n) break;
        i = fin + 1;
    }
}

std::optional<std::string_view> LectorDeLineas::valor(std::uint32_t columna, const Alineacion& a) {
    const auto contribuyente = indice(Dato::nombre_contribuyente);
    const auto razon_social = indice(Dato::razon_social);
    std::uint32_t campo = columna;
    if (contribuyente && columna > *contribuyente) campo += a.en_contribuyente;
    if (razon_social && columna > *razon_social) campo += a.en_razon_social;
    std::uint32_t extra = 0;
    if (contribuyente && columna == *contribuyente) extra = a.en_contribuyente;
    if (razon_social && columna == *razon_social) extra = a.en_razon_social;
    if (campo + extra >= a.campos) return std::nullopt;
    const Campo& primero = campos_[campo];
    if (extra > 0) {
        // A name that holds separators: the fields it takes, as the line writes them.
        return linea_.substr(primero.inicio, campos_[campo + extra].fin - primero.inicio);
    }
    if (!primero.entre_comillas) return linea_.substr(primero.inicio, primero.fin - primero.inicio);
    const std::string_view dentro = linea_.substr(primero.inicio + 1, primero.fin - primero.inicio - 2);
    if (dentro.find('"') == std::string_view::npos) return dentro;
    sin_comillas_.clear();
    for (std::size_t i = 0; i < dentro.size(); ++i) {
        sin_comillas_.push_back(dentro[i]);
        if (dentro[i] == '"') ++i;
    }
    return sin_comillas_;
}

void LectorDeLineas::agregar_texto(std::string_view crudo, bool con_entidades) {
    if (es_ascii(crudo) && (!con_entidades || crudo.find('&') == std::string_view::npos)) {
        textos_.append(sin_blancos(crudo));
        return;
    }
    auxiliar_.clear();
    agregar_decodificado(auxiliar_, crudo);
    const std::string_view limpio = recortar(auxiliar_);
    if (con_entidades) {
        agregar_sin_entidades(textos_, limpio);
    } else {
        textos_.append(limpio);
    }
}

std::optional<LectorDeLineas::Falla> LectorDeLineas::leer_documento(const Alineacion& a) {
    textos_.clear();
    documento_ = DocumentoPropuesta{};
    // Every column read lies within the line by now (leer checks it), so a missing field
    // can only be a bug; it reads as empty rather than past the line.
    const auto en = [&](std::uint32_t columna) { return valor(columna, a).value_or(std::string_view()); };
    const auto ilegible = [&](Dato d, std::size_t k, std::string_view v, std::string_view esperado) {
        return Falla{encabezado_.de(d).nombres[k], para_mensaje(v), esperado};
    };

    limites_[0] = 0;
    for (const TextoDeColumna& t : kTextosDelDocumento) {
        const auto i = static_cast<std::size_t>(t.texto);
        if (t.texto == Texto::tipo_cp_normalizado) {
            auxiliar_.assign(textos_, limites_[i - 1], limites_[i] - limites_[i - 1]);
            agregar_tipo_normalizado(textos_, auxiliar_);
        } else if (const auto columna = indice(t.dato)) {
            agregar_texto(en(*columna), t.dato == Dato::razon_social);
        }
        limites_[i + 1] = static_cast<std::uint16_t>(textos_.size());
    }
    documento_.fijar_textos(textos_.data(), limites_);

    const auto fecha = leer_fecha(documento_.fecha_emision_texto());
    if (!fecha) {
        return ilegible(Dato::fecha_emision, 0, documento_.fecha_emision_texto(), "una fecha dd/mm/aaaa");
    }
    documento_.fecha_emision = *fecha;
    for (const auto& [dato, suma] : kSumas) {
        const Encabezado::Columnas& columnas = encabezado_.de(dato);
        for (std::size_t k = 0; k < columnas.cantidad; ++k) {
            const std::string_view v = en(columnas.indices[k]);
            const auto centimos = leer_centimos(sin_blancos(v));
            if (!centimos) return ilegible(dato, k, v, "un importe");
            documento_.*suma += *centimos;
        }
    }
    const std::string_view moneda = documento_.moneda();
    if (!moneda.empty() && !es_moneda(moneda)) return ilegible(Dato::moneda, 0, moneda, "un código de moneda");
    if (const auto columna = indice(Dato::tipo_cambio)) {
        const std::string_view v = en(*columna);
        if (!sin_blancos(v).empty()) {
            documento_.tipo_cambio = leer_milesimas(sin_blancos(v));
            if (!documento_.tipo_cambio) return ilegible(Dato::tipo_cambio, 0, v, "un tipo de cambio");
        }
    }
    if (const auto columna = indice(Dato::estado)) {
        const std::string_view v = en(*columna);
        const std::string_view estado = sin_blancos(v);
        if (estado.size() > 1 || (estado.size() == 1 && (estado[0] < '0' || estado[0] > '9'))) {
            return ilegible(Dato::estado, 0, v, "un estado del comprobante (1 o 2)");
        }
        documento_.anulado = estado == "2";
    }
    return std::nullopt;
}

bool LectorDeLineas::concuerda_con_car() const {
    const std::string_view car = documento_.car_sunat();
    return es_periodo(documento_.periodo()) && car.size() == 27 &&
           es_pieza_de_car(car.substr(11, 2), documento_.tipo_cp()) &&
           es_pieza_de_car(car.substr(13, 4), documento_.serie()) &&
           es_pieza_de_car(car.substr(17, 10), documento_.numero());
}

// A piece a separator cut off a name reads as words: an empty or a bare number is far more
// likely the next column, and taking it into the name would read the line shifted.
bool parece_parte_de_nombre(std::string_view pieza) {
    const std::string_view t = sin_blancos(pieza);
    return !t.empty() && t.find_first_not_of("0123456789.,+-") != std::string_view::npos;
}

bool LectorDeLineas::nombres_plausibles(const Alineacion& a) const {
    const auto contribuyente = indice(Dato::nombre_contribuyente);
    const auto razon_social = indice(Dato::razon_social);
    const auto piezas = [&](std::uint32_t campo, std::uint32_t extra) {
        for (std::uint32_t k = 1; k <= extra; ++k) {
            const Campo& c = campos_[campo + k];
            if (!parece_parte_de_nombre(linea_.substr(c.inicio, c.fin - c.inicio))) return false;
        }
        return true;
    };
    if (contribuyente && !piezas(*contribuyente, a.en_contribuyente)) return false;
    if (razon_social) {
        const std::uint32_t antes = contribuyente && *contribuyente < *razon_social ? a.en_contribuyente : 0;
        if (!piezas(*razon_social + antes, a.en_razon_social)) return false;
    }
    return true;
}

std::optional<std::uint32_t> LectorDeLineas::realinear(std::uint32_t campos) {
    const auto contribuyente = indice(Dato::nombre_contribuyente);
    const auto razon_social = indice(Dato::razon_social);
    const auto periodo = indice(Dato::periodo);
    const auto car = indice(Dato::car_sunat);
    if (!car || !periodo || (!contribuyente && !razon_social)) return std::nullopt;
    const std::uint32_t extra = campos - encabezado_.columnas;
    const std::uint32_t desde = razon_social ? 0 : extra;
    const std::uint32_t hasta = contribuyente ? extra : 0;
    std::optional<std::uint32_t> hallada;
    for (std::uint32_t j = desde; j <= hasta; ++j) {
        const Alineacion a{j, extra - j, campos};
        // The two columns the line is realigned on first, before the whole of it is read.
        const auto en_periodo = valor(*periodo, a);
        if (!en_periodo || !es_periodo(sin_blancos(*en_periodo))) continue;
        const auto en_car = valor(*car, a);
        if (!en_car || sin_blancos(*en_car).size() != 27) continue;
        if (!nombres_plausibles(a) || leer_documento(a) || !concuerda_con_car()) continue;
        if (hallada) return std::nullopt;  // two ways to read it: neither is sure
        hallada = j;
    }
    return hallada;
}

void LectorDeLineas::guardar(std::uint32_t numero) {
    documento_.fijar_textos(textos_.data(), limites_);
    documento_.parte = parte_;
    documento_.linea = numero;
    destino_.agregar(documento_, propuesta_);
}

void LectorDeLineas::leer(std::string_view linea, std::uint32_t numero) {
    const char blancos[] = {' ', '\t', separador_, '\0'};
    if (linea.find_first_not_of(blancos) == std::string_view::npos) return;
    partir(linea);
    const auto escritos = static_cast<std::uint32_t>(campos_.size());
    // An empty field past the header's is a separator that ends the line, or the line's
    // own last field after a name that holds a separator. The part's other lines say which
    // to try first, and whose failure to report when neither reads.
    const bool final_vacio = escritos > encabezado_.columnas && campos_.back().inicio == campos_.back().fin;
    const bool sin_el_final_primero = final_vacio && lineas_con_separador_final_;
    const std::uint32_t primero = sin_el_final_primero ? escritos - 1 : escritos;
    // Read without its empty last field, a CSV line may still be one a decimal comma cut:
    // that field is then the line's own last one, pushed there. Only the rate's can be, as
    // it follows the currency: a cut amount pushes a number into the currency's column.
    const auto sin_coma_decimal = [&](std::uint32_t leidos) {
        if (leidos == escritos) return;
        if (auto coma = coma_decimal(escritos, numero, true)) throw *coma;
    };
    auto fallo = leer_con(primero, numero);
    if (!fallo) {
        lineas_con_separador_final_ = sin_el_final_primero;
        sin_coma_decimal(primero);
        return;
    }
    if (final_vacio) {
        const std::uint32_t despues = sin_el_final_primero ? escritos : escritos - 1;
        if (!leer_con(despues, numero)) {
            lineas_con_separador_final_ = !sin_el_final_primero;
            sin_coma_decimal(despues);
            return;
        }
    }
    throw *fallo;
}

std::optional<FalloPropuesta> LectorDeLineas::coma_decimal(std::uint32_t campos, std::uint32_t numero,
                                                           bool solo_la_tasa) {
    const std::uint32_t columnas = encabezado_.columnas;
    if (separador_ != ',' || campos <= columnas) return std::nullopt;
    const std::string_view original = linea_;
    const auto campo = [&](std::uint32_t i) {
        return original.substr(campos_[i].inicio, campos_[i].fin - campos_[i].inicio);
    };
    const auto digitos = [](std::string_view t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // From the first column on, so that the columns before each cut stay where they are: a
    // column's field lies as many fields further on as cuts were found before it.
    std::vector<std::uint32_t> cortes;  // the fields whose comma after them is a decimal one
    const Numerica* primera = nullptr;
    for (const Numerica& n : numericas_) {
        if (solo_la_tasa && !n.es_tasa) continue;
        const auto unidos = static_cast<std::uint32_t>(cortes.size());
        if (campos - unidos == columnas) break;
        const std::uint32_t i = n.columna + unidos;
        if (i + 1 >= campos) break;
        std::string_view entera = campo(i);
        if (!n.es_tasa && entera.starts_with('-')) entera.remove_prefix(1);
        const std::string_view decimales = campo(i + 1);
        if (!digitos(entera) || !digitos(decimales) || decimales.size() != (n.es_tasa ? 3u : 2u)) continue;
        cortes.push_back(i);
        if (primera == nullptr) primera = &n;
    }
    if (primera == nullptr || campos - cortes.size() != columnas) return std::nullopt;
    // Only when the line so mended reads whole is the comma sure to be the culprit.
    std::string corregida(original.substr(0, campos_[campos - 1].fin));
    for (const std::uint32_t i : cortes) corregida[campos_[i].fin] = '.';
    partir(corregida);
    const bool se_lee = !leer_documento({0, 0, columnas});
    partir(original);
    if (!se_lee) return std::nullopt;
    const std::string escrita = std::string(campo(cortes[0])) + "," + std::string(campo(cortes[0] + 1));
    std::string con_punto = escrita;
    con_punto[con_punto.find(',')] = '.';
    return FalloPropuesta(TipoFalloPropuesta::valor_ilegible,
                          "La línea " + std::to_string(numero) + " de " + donde_ + " tiene en '" +
                              std::string(primera->nombre) + "' «" + escrita + "», que no es " +
                              (primera->es_tasa ? "un tipo de cambio" : "un importe") +
                              ": SUNAT lo escribe con punto decimal (" + con_punto +
                              "), y en un CSV la coma lo parte en dos campos.");
}

std::optional<FalloPropuesta> LectorDeLineas::leer_con(std::uint32_t campos, std::uint32_t numero) {
    const std::uint32_t columnas = encabezado_.columnas;
    // Messages are made only for a line that fails: a million lines read without them.
    const auto la_linea = [&] { return "La línea " + std::to_string(numero) + " de " + donde_; };
    const auto cuantos = [&] {
        return " tiene " + std::to_string(campos) + " campos y el encabezado " + std::to_string(columnas);
    };
    if (campos < columnas) {
        // Fewer fields than the header is no shift as long as what is read is there.
        const auto falta = std::find_if(leidas_.begin(), leidas_.end(),
                                        [&](const auto& c) { return c.first >= campos; });
        if (falta != leidas_.end()) {
            return FalloPropuesta(TipoFalloPropuesta::linea_desalineada,
                                  la_linea() + cuantos() + ": le falta la columna '" + std::string(falta->second) + "'.");
        }
    }
    if (campos <= columnas) {
        const auto falla = leer_documento({0, 0, campos});
        if (!falla) {
            guardar(numero);
            return std::nullopt;
        }
        const std::string columna = "'" + std::string(falla->columna) + "'";
        if (sin_blancos(falla->valor).empty()) {
            return FalloPropuesta(TipoFalloPropuesta::valor_ilegible, la_linea() + " no trae nada en " + columna +
                                                                           ", que debe traer " +
                                                                           std::string(falla->esperado) + ".");
        }
        return FalloPropuesta(TipoFalloPropuesta::valor_ilegible, la_linea() + " tiene en " + columna + " «" +
                                                                       falla->valor + "», que no es " +
                                                                       std::string(falla->esperado) + ".");
    }
    if (const auto j = realinear(campos)) {
        leer_documento({*j, campos - columnas - *j, campos});
        guardar(numero);
        return std::nullopt;
    }
    if (auto coma = coma_decimal(campos, numero, false)) return coma;
    const std::uint32_t extra = campos - columnas;
    const std::string separador(1, separador_);
    const std::string de_mas = extra == 1 ? "un '" + separador + "' de más que no se deja ubicar"
                                          : std::to_string(extra) + " '" + separador + "' de más que no se dejan ubicar";
    return FalloPropuesta(TipoFalloPropuesta::linea_desalineada,
                          la_linea() + cuantos() + ": " + de_mas +
                              " por su CAR SUNAT y su Periodo, y leída así sus columnas quedarían corridas. "
                              "Quite el '" + separador + "' de más, que suele estar dentro de un nombre.");
}

}  // namespace kestravo
