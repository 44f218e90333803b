#include "sheet/asentar_tipos.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "sheet/base/numeros.h"
#include "sheet/parallel/helper_threads.h"
#include "sheet/renderizado.h"

namespace kestravo {

namespace {

using Tipo = ValorCelda::Tipo;

// The whole number a stored number equals, when it is whole and fits 64 bits.
std::optional<std::int64_t> entero_exacto(double x) {
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0) || std::trunc(x) != x) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(x);
}

// A stored number with its own kind: whole when its value is whole.
ValorCelda numero(double x) {
    const auto n = entero_exacto(x);
    return n ? ValorCelda::entero(*n) : ValorCelda::real(x);
}

double real(std::uint64_t payload) { return std::bit_cast<double>(payload); }

// A uniform column is settled through its one value: every cell gets what its first gets.
void poner(CellColumn& c, std::size_t i, const ValorCelda& v, TextStore::Id id = 0) {
    if (c.uniform()) {
        c.fill(v.tipo(), payload_de(v, id));
    } else {
        c.set(i, v.tipo(), payload_de(v, id));
    }
}

// The cells that settling must visit: one for a uniform column, however long. A sheet
// formatted out to XFD has thousands of uniform columns, each as long as the sheet.
std::size_t distintas(const CellColumn& c) {
    return c.uniform() ? std::min<std::size_t>(c.size(), 1) : c.size();
}

std::string nombre_de_encabezado(const HeaderCell& celda, std::size_t posicion) {
    switch (celda.kind) {
        case HeaderCell::Kind::blank: return "Unnamed: " + std::to_string(posicion);
        case HeaderCell::Kind::error: return celda.error_text;
        case HeaderCell::Kind::value: break;
    }
    const ValorCelda& v = celda.valor;
    return texto_celda(v.es(Tipo::real) ? numero(v.como_real()) : v);
}

void como_texto(CellColumn& c, TextStore& textos) {
    std::string texto;
    for (std::size_t i = 0; i < distintas(c); ++i) {
        const ValorCelda v = valor_de(c.kind(i), c.payload(i), textos);
        if (v.es(Tipo::vacio) || v.es(Tipo::texto)) continue;
        texto.clear();
        agregar_texto_celda(texto, v.es(Tipo::real) ? numero(v.como_real()) : v);
        poner(c, i, ValorCelda::texto(texto), textos.agregar(texto));
    }
}

void asentar_columna(CellColumn& c, const TextStore& textos) {
    bool numerica = true;
    bool todos_enteros = true;
    bool hay_vacios = false;
    for (std::size_t i = 0; i < distintas(c) && numerica; ++i) {
        switch (c.kind(i)) {
            case Tipo::vacio: hay_vacios = true; break;
            case Tipo::real:
                if (!entero_exacto(real(c.payload(i)))) todos_enteros = false;
                break;
            case Tipo::texto: {
                const auto n = numero_de_texto(textos.texto(static_cast<TextStore::Id>(c.payload(i))));
                if (!n) numerica = false;
                else if (!n->es(Tipo::entero)) todos_enteros = false;
                break;
            }
            default: numerica = false; break;
        }
    }
    const bool enteros = numerica && todos_enteros && !hay_vacios;
    for (std::size_t i = 0; i < distintas(c); ++i) {
        const Tipo tipo = c.kind(i);
        if (tipo != Tipo::real && !(tipo == Tipo::texto && numerica)) continue;
        // A number cell goes through its whole number like a numeric text does, so that a
        // stored negative zero, which is the whole number 0, turns into 0.0 among reals and
        // not into -0.0; only a text that reads «-0.0» keeps the sign.
        const ValorCelda n =
            tipo == Tipo::real
                ? numero(real(c.payload(i)))
                : *numero_de_texto(textos.texto(static_cast<TextStore::Id>(c.payload(i))));
        if (tipo == Tipo::real && n.es(Tipo::real)) continue;  // stays as it is stored
        if (!numerica || enteros || n.es(Tipo::real)) {
            poner(c, i, n);
        } else {
            poner(c, i, ValorCelda::real(static_cast<double>(n.como_entero())));
        }
    }
}

}  // namespace

std::vector<std::string> nombres_unicos(std::vector<std::string> nombres) {
    std::unordered_map<std::string, std::size_t> vistos;
    for (std::string& nombre : nombres) {
        std::size_t cuenta = vistos[nombre];
        while (cuenta > 0) {
            vistos[nombre] = cuenta + 1;
            nombre += "." + std::to_string(cuenta);
            cuenta = vistos[nombre];
        }
        vistos[nombre] = cuenta + 1;
    }
    return nombres;
}

Hoja asentar_hoja(SheetGrid grid, TextStore textos,
                  const std::vector<std::string>& columnas_como_texto) {
    if (grid.rows == 0) return Hoja({}, {}, 0, std::move(textos));
    const std::size_t ancho = grid.width;
    const std::size_t filas = grid.rows - 1;

    std::vector<std::string> nombres;
    nombres.reserve(ancho);
    for (std::size_t i = 0; i < ancho; ++i) {
        nombres.push_back(nombre_de_encabezado(i < grid.header.size() ? grid.header[i] : HeaderCell{}, i));
    }
    nombres = nombres_unicos(std::move(nombres));

    grid.columns.resize(ancho);
    std::vector<std::size_t> por_valor;  // the columns settled by their values
    for (std::size_t i = 0; i < ancho; ++i) {
        CellColumn& c = grid.columns[i];
        c.resize(filas);
        const bool texto = std::find(columnas_como_texto.begin(), columnas_como_texto.end(),
                                     nombres[i]) != columnas_como_texto.end();
        if (texto) {
            como_texto(c, textos);  // here: it adds to the text store
        } else {
            por_valor.push_back(i);
        }
    }
    // Each touches its own column and only reads the texts: half of them on the other core.
    run_in_ranges(por_valor.size(), 2, [&](std::size_t desde, std::size_t hasta, std::size_t) {
        for (std::size_t k = desde; k < hasta; ++k) asentar_columna(grid.columns[por_valor[k]], textos);
    });
    return Hoja(std::move(nombres), std::move(grid.columns), filas, std::move(textos),
                std::move(grid.arena));
}

}  // namespace kestravo
