// What the conversion would not carry as the user typed it: a text that breaks the
// register, an amount it cannot read, a column it does not know, a row it would write
// although it holds no document, a sheet it refuses, a text it writes otherwise.

#include <algorithm>
#include <string>

#include "registers/plantillas.h"
#include "revision/reglas.h"
#include "sheet/espacios.h"
#include "sheet/renderizado.h"

namespace kestravo {

namespace {

// A header folded for comparing names as people type them: capitals, no accents, no blanks
// and no full stops («Base Imp. Op. Grav.» → «BASEIMPOPGRAV»).
std::string plegar(std::string_view texto) {
    // The accented capitals and small letters of Latin-1, each followed by its base letter.
    static constexpr std::string_view kAcentos[][2] = {
        {"á", "A"}, {"é", "E"}, {"í", "I"}, {"ó", "O"}, {"ú", "U"}, {"ü", "U"}, {"ñ", "N"},
        {"Á", "A"}, {"É", "E"}, {"Í", "I"}, {"Ó", "O"}, {"Ú", "U"}, {"Ü", "U"}, {"Ñ", "N"},
        {"à", "A"}, {"è", "E"}, {"ì", "I"}, {"ò", "O"}, {"ù", "U"},
        {"À", "A"}, {"È", "E"}, {"Ì", "I"}, {"Ò", "O"}, {"Ù", "U"},
    };
    std::string plegado;
    for (std::size_t i = 0; i < texto.size();) {
        const std::string_view resto = texto.substr(i);
        const auto acento = std::find_if(std::begin(kAcentos), std::end(kAcentos),
                                         [&](const auto& a) { return resto.starts_with(a[0]); });
        if (acento != std::end(kAcentos)) {
            plegado += (*acento)[1];
            i += (*acento)[0].size();
            continue;
        }
        const char c = texto[i++];
        if (c == '.' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        plegado += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return plegado;
}

bool lee_la_conversion(const EscrituraDelRegistro& e, std::string_view columna) {
    const auto campos = e.campos();
    if (std::any_of(campos.begin(), campos.end(),
                    [&](const Campo& c) { return c.render != Render::constante && c.columna == columna; })) {
        return true;
    }
    const auto necesarias = e.necesarias();
    return std::find(necesarias.begin(), necesarias.end(), columna) != necesarias.end();
}

}  // namespace

void revisar_columnas_desconocidas(const Contexto& c, Hallazgos& h) {
    const EscrituraDelRegistro& e = c.perfil.escritura;
    const auto plantilla = plantillas(e.etiqueta);
    if (plantilla.empty()) return;
    const auto en_plantilla = [&](std::string_view nombre) {
        return std::find(plantilla.begin(), plantilla.end(), nombre) != plantilla.end();
    };
    for (const std::string& encabezado : c.hoja.columnas()) {
        if (recortar(encabezado).empty() || en_plantilla(encabezado) ||
            es_columna_de_la_corrida(encabezado)) {
            continue;
        }
        // The template's column this header was probably meant to be: one the sheet lacks
        // whose name begins it, the longest such.
        const std::string plegado = plegar(encabezado);
        std::string_view parecida;
        for (const std::string_view columna : plantilla) {
            if (c.hoja.tiene_columna(columna) || !plegado.starts_with(plegar(columna))) continue;
            if (columna.size() > parecida.size()) parecida = columna;
        }
        std::string mensaje = "La columna " + encabezado + " no es de la plantilla de " +
                              std::string(e.etiqueta) + " y no se convertirá";
        if (parecida.empty()) {
            h.agregar_encabezado(encabezado, Gravedad::revisar,
                                 mensaje + ": si es un dato del registro, escriba su encabezado "
                                           "como en la plantilla; si no, puede dejarla");
            continue;
        }
        h.agregar_encabezado(encabezado,
                             lee_la_conversion(e, parecida) ? Gravedad::rechazo : Gravedad::revisar,
                             mensaje + ": ¿es " + std::string(parecida) +
                                 "? Escriba el encabezado exactamente así");
    }
}

void revisar_sin_filas(const Contexto& c, Hallazgos& h) {
    if (c.filas() > 0) return;
    h.agregar_encabezado("", Gravedad::rechazo,
                         "La hoja de ventas no tiene filas de datos: solo hay encabezados, no hay "
                         "comprobantes que convertir.");
}

void revisar_fila_vacia(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.fila_vacia(f)) return;
    const Ubicada& columna = c.tipo_cp ? *c.tipo_cp : *c.numero_cp;
    h.agregar(f, columna.nombre, c.celda(f, columna), Gravedad::rechazo,
              "La fila no tiene TIPO CP ni NUMERO CP (una fila vacía o de totales), pero el "
              "registro escribiría una línea para ella: bórrela");
}

void revisar_barra(const Contexto& c, std::size_t f, Hallazgos& h) {
    std::string buffer;
    for (const ColumnaEscrita& col : c.escritas) {
        const ValorCelda v = c.hoja.celda(f, col.indice);
        if (!v.es(ValorCelda::Tipo::texto)) continue;  // numbers, dates and flags cannot break it
        const std::string_view t = texto_escrito(*col.campo, v, col.normalizada, buffer);
        const std::size_t malo = t.find_first_of("|\r\n");
        if (malo == std::string_view::npos) continue;
        h.agregar(f, col.nombre, v, Gravedad::rechazo,
                  t[malo] == '|'
                      ? "El texto contiene «|», que separa los campos del registro: la conversión "
                        "rechazaría el libro entero. Quítelo o cámbielo por otro carácter"
                      : "El texto contiene un salto de línea, que partiría el registro en dos "
                        "líneas: la conversión rechazaría el libro entero. Escríbalo en una sola "
                        "línea");
    }
}

void revisar_monto_ilegible(const Contexto& c, std::size_t f, Hallazgos& h) {
    for (const Ubicada& m : c.montos) {
        const ValorCelda v = c.celda(f, m);
        if (!texto_ilegible_como_monto(v)) continue;
        h.agregar(f, m.nombre, v, Gravedad::rechazo,
                  "El importe " + std::string(recortar(v.como_texto())) +
                      " no se puede leer como número y el registro escribiría 0.00: escriba el "
                      "importe como número, sin separador de miles ni símbolo: 1180.00");
    }
}

void revisar_normalizacion(const Contexto& c, std::size_t f, Hallazgos& h) {
    std::string buffer;
    for (const ColumnaEscrita& col : c.escritas) {
        // The currency's own rule says what its blanks do.
        if (c.moneda && col.indice == c.moneda->indice) continue;
        const ValorCelda v = c.hoja.celda(f, col.indice);
        if (v.es(ValorCelda::Tipo::texto)) {
            const std::string_view escrito = texto_escrito(*col.campo, v, col.normalizada, buffer);
            const std::string_view tecleado = recortar(v.como_texto());
            // A text that breaks the register has a rule of its own.
            if (escrito == tecleado || escrito.find_first_of("|\r\n") != std::string_view::npos) continue;
            h.agregar(f, col.nombre, v, Gravedad::revisar,
                      recortar(escrito) == tecleado
                          ? std::string("El registro escribirá el texto con los espacios que tiene "
                                        "al principio o al final: bórrelos")
                          : "El registro escribirá " + std::string(escrito) + " en lugar de " +
                                std::string(tecleado) + ": revise si así es correcto");
            continue;
        }
        // A number of a column that also has empty cells reads as a real number, whose
        // text keeps its ".0" where the field does not normalise it.
        if (!v.es(ValorCelda::Tipo::real) || col.normalizada || col.campo->normalizado) continue;
        const std::string escrito = texto_celda(v);
        if (!escrito.ends_with(".0")) continue;
        const std::string tecleado = valor_tal_cual(v);
        h.agregar(f, col.nombre, v, Gravedad::revisar,
                  "El registro escribirá " + escrito + " en lugar de " + tecleado +
                      ": escriba el valor como texto (con un apóstrofo delante: '" + tecleado + ")");
    }
}

}  // namespace kestravo
