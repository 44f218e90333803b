/*
 * Reads the same workbook whole and in tiny pieces and records a test failure wherever the results
 * differ. The first read uses the default options and is the reference for the others; its sheet,
 * count or failure is what the caller gets back. Cell values are compared as text that names both
 * kind and payload, so a change of kind shows up as well as a change of value.
 */
#include "support/load_both_ways.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "sheet/leer_hoja.h"

namespace kestravo::test {

namespace {

constexpr ReadOptions kOneByte{.chunk_size = 1};
// Each row (or the few that end in the same 7 bytes) read as a run of its own on a helper
// thread.
constexpr ReadOptions kRowByRow{.chunk_size = 7, .row_run_size = 1};
// The reads every loaded workbook is read again with, and how a failure names them.
constexpr std::pair<ReadOptions, const char*> kOtrasLecturas[] = {{kOneByte, "leído byte a byte"},
                                                                  {kRowByRow, "leído fila a fila"}};

std::string quoted(std::string_view text) {
    std::string out = "\"";
    // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and pass the `< 0x20` test. Here they are copied unchanged, while a tab becomes `\x09`.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string date_time(FechaHora f) {
    using namespace std::chrono;
    // Rounding down rather than towards zero keeps the time of day from being negative before
    // 1970: one microsecond before the epoch gives 1969-12-31 23:59:59.999999.
    const auto day = floor<days>(f);
    const year_month_day ymd{day};
    const hh_mm_ss<microseconds> t{f - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld.%06ld",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long>(t.hours().count()),
                  static_cast<long>(t.minutes().count()), static_cast<long>(t.seconds().count()),
                  static_cast<long>(t.subseconds().count()));
    return text;
}

}  // namespace

std::string describe(const ValorCelda& v) {
    switch (v.tipo()) {
        case ValorCelda::Tipo::vacio: return "vacio";
        case ValorCelda::Tipo::texto: return "texto " + quoted(v.como_texto());
        case ValorCelda::Tipo::entero: return "entero " + std::to_string(v.como_entero());
        case ValorCelda::Tipo::real: {
            char text[40];
            // Seventeen significant digits tell apart any two doubles of different value, so 0.1
            // prints as 0.10000000000000001. The sign of zero survives too, as "real -0".
            std::snprintf(text, sizeof text, "real %.17g", v.como_real());
            return text;
        }
        case ValorCelda::Tipo::fecha: return "fecha " + date_time(v.como_fecha());
        case ValorCelda::Tipo::booleano:
            return v.como_booleano() ? "booleano true" : "booleano false";
    }
    return "?";
}

std::vector<std::vector<std::string>> describe_rows(const Hoja& hoja) {
    // The rows are created up front, so a sheet with rows but no columns still yields one empty
    // list per row.
    std::vector<std::vector<std::string>> rows(hoja.num_filas());
    for (std::size_t i = 0; i < hoja.num_filas(); ++i) {
        for (std::size_t j = 0; j < hoja.num_columnas(); ++j) {
            rows[i].push_back(describe(hoja.celda(i, j)));
        }
    }
    return rows;
}

std::vector<std::vector<std::string>> describe_rows(
    const std::vector<std::vector<ValorCelda>>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : rows) {
        auto& described = out.emplace_back();
        for (const ValorCelda& v : row) described.push_back(describe(v));
    }
    return out;
}

// A Fallo from any of the three counts is not caught here and reaches the caller.
std::size_t count_both_ways(const std::filesystem::path& path) {
    const std::size_t whole = contar_filas(path.string());
    const std::size_t by_byte = contar_filas(path.string(), kOneByte);
    EXPECT_EQ(whole, by_byte) << "contar_filas depende del tamaño de bloque: " << path;
    EXPECT_EQ(whole, contar_filas(path.string(), kRowByRow)) << "contar_filas fila a fila: " << path;
    return whole;
}

Hoja load_both_ways(const std::filesystem::path& path,
                    const std::vector<std::string>& columnas_como_texto) {
    // This read stands outside the try blocks, so its Fallo escapes before anything is compared;
    // later ones become test failures.
    Hoja whole = leer_hoja(path.string(), columnas_como_texto);
    for (const auto& [opciones, como] : kOtrasLecturas) {
        // Catching inside the loop lets the second way of reading run even when the first one
        // fails.
        try {
            const Hoja otra = leer_hoja(path.string(), columnas_como_texto, opciones);
            EXPECT_EQ(whole.columnas(), otra.columnas()) << como << ": " << path;
            EXPECT_EQ(describe_rows(whole), describe_rows(otra)) << como << ": " << path;
        } catch (const Fallo& f) {
            ADD_FAILURE() << como << " falla y entero no: " << f.descripcion();
        }
    }
    // The count is compared with the loaded sheet too, since all the counts could agree with each
    // other and still be wrong.
    try {
        EXPECT_EQ(count_both_ways(path), whole.num_filas()) << "contar_filas no coincide: " << path;
    } catch (const Fallo& f) {
        ADD_FAILURE() << "contar_filas falla y leer_hoja no: " << f.descripcion();
    }
    return whole;
}

std::optional<Fallo> failure_both_ways(const std::filesystem::path& path) {
    // Stays empty when the first read succeeds, which is also what the caller then receives.
    std::optional<Fallo> whole;
    try {
        leer_hoja(path.string(), {});
        ADD_FAILURE() << "leer_hoja no falló: " << path;
    } catch (const Fallo& f) {
        whole = f;
    }
    for (const auto& [opciones, como] : kOtrasLecturas) {
        try {
            leer_hoja(path.string(), {}, opciones);
            ADD_FAILURE() << como << ", leer_hoja no falló: " << path;
        } catch (const Fallo& f) {
            // With no reference failure there is nothing to compare; the missing failure was
            // already recorded above.
            if (whole) {
                EXPECT_EQ(f.tipo(), whole->tipo()) << como << ": " << f.descripcion();
                EXPECT_EQ(f.descripcion(), whole->descripcion()) << como;
            }
        }
    }
    // The default options are included here because no count has been made yet; each one is held
    // against the failure of leer_hoja, by kind only.
    for (const ReadOptions opciones : {ReadOptions{}, kOneByte, kRowByRow}) {
        try {
            contar_filas(path.string(), opciones);
            ADD_FAILURE() << "contar_filas no falló (bloque " << opciones.chunk_size
                          << "): " << path;
        } catch (const Fallo& f) {
            if (whole) {
                EXPECT_EQ(f.tipo(), whole->tipo())
                    << "contar_filas (bloque " << opciones.chunk_size << "): " << f.descripcion();
            }
        }
    }
    return whole;
}

}  // namespace kestravo::test
