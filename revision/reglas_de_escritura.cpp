// What the conversion would not carry as the user typed it: a text that breaks the
// register, an amount it cannot read, a column it does not know, a row it would write
// although it holds no document, a sheet it refuses, a text it writes otherwise.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "revision/reglas.h"
#include "sheet/base/espacios.h"
#include "sheet/renderizado.h"

namespace kestravo {

namespace {

// The amount a text like «1,180.00», «S/ 100» or «1.180,00» was meant to be: its digits,
// its sign and, where one of «,» and «.» ends it with one or two digits, its decimal mark;
// the other marks read as thousands separators and the rest as symbols.
std::optional<std::string> importe_quiso_decir(std::string_view texto) {
    std::string limpio;
    for (const char c : texto) {
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') limpio += c;
        else if (c == '-' && limpio.empty()) limpio += c;
    }
    const std::size_t marca = limpio.find_last_of(".,");
    const bool decimal = marca != std::string::npos && limpio.size() - marca - 1 >= 1 &&
                         limpio.size() - marca - 1 <= 2;
    std::string numero;
    for (std::size_t i = 0; i < limpio.size(); ++i) {
        if (limpio[i] != '.' && limpio[i] != ',') numero += limpio[i];
        else if (decimal && i == marca) numero += '.';
    }
    double valor = 0;
    const auto [fin, ec] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (ec != std::errc() || fin != numero.data() + numero.size()) return std::nullopt;
    return texto_de_monto(valor);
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
    for (const auto& [encabezado, parecida] : c.desconocidas) {
        std::string mensaje = "La columna " + std::string(encabezado) + " no es de la plantilla de " +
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
                         "comprobantes que convertir. Solo se lee la primera hoja del libro: si "
                         "los datos están en otra, muévalos a la primera");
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
        const std::string_view tecleado = recortar(v.como_texto());
        const auto sugerido = importe_quiso_decir(tecleado);
        h.agregar(f, m.nombre, v, Gravedad::rechazo,
                  "El importe " + std::string(tecleado) +
                      " no se puede leer como número y el registro escribiría 0.00: escriba el "
                      "importe como número, sin separador de miles ni símbolo" +
                      (sugerido ? ": " + *sugerido : std::string(" (como 1180.00)")));
    }
}

void revisar_codigo_ilegible(const Contexto& c, std::size_t f, Hallazgos& h) {
    for (const ColumnaEscrita& col : c.columnas_de_codigo) {
        const ValorCelda v = c.hoja.celda(f, col.indice);
        if (!lleno(v) || (v.es(ValorCelda::Tipo::texto) && recortar(v.como_texto()) == "-")) continue;
        if (!safe_int_str(v, col.campo->ancho).empty()) continue;
        std::string mensaje = "El registro dejaría vacío " + std::string(col.nombre) + ": " +
                              valor_tal_cual(v) + " no es un número entero";
        // The letter O typed for a zero («O1»): the commonest slip in a code.
        std::string con_ceros = texto_limpio(v);
        std::replace(con_ceros.begin(), con_ceros.end(), 'O', '0');
        std::replace(con_ceros.begin(), con_ceros.end(), 'o', '0');
        const bool letra_o = !con_ceros.empty() && con_ceros != texto_limpio(v) &&
                             std::all_of(con_ceros.begin(), con_ceros.end(),
                                         [](char d) { return d >= '0' && d <= '9'; });
        mensaje += letra_o ? "; ¿escribió la letra O en lugar de un cero? Escriba " + con_ceros
                           : "; escriba el código con dígitos";
        h.agregar(f, col.nombre, v, Gravedad::rechazo, mensaje);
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
        // The cell may have been typed as text: what it held is lost, so the message says
        // why the column reads so rather than what to type.
        h.agregar(f, col.nombre, v, Gravedad::revisar,
                  "El registro escribirá " + escrito + " en lugar de " + valor_tal_cual(v) +
                      ": la columna tiene celdas vacías y todos sus demás valores son números "
                      "(también los escritos como texto), así que se leen con decimales y sin "
                      "ceros a la izquierda; compruebe este dato en el registro");
    }
}

}  // namespace kestravo
