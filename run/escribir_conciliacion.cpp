/*
 * Builds the reconciliation workbook with libxlsxwriter under a temporary name that
 * escribir_libro_por_nombre supplies. One pass turns the findings into rows, choosing a number or
 * text cell by column, and another sets both sides' totals next to each other. Both sheets share
 * the formats made first, which belong to the workbook and last until cerrar_libro.
 */
#include "run/escribir_conciliacion.h"

#include <xlsxwriter.h>

#include <array>
#include <string>
#include <string_view>

#include "conciliacion/columnas_de_hallazgo.h"
#include "conciliacion/resumen_lado_a_lado.h"
#include "run/libro_por_nombre.h"
#include "sheet/base/fallo.h"

namespace kestravo {

namespace {

struct Formatos {
    lxw_format* encabezado;
    lxw_format* monto;
};

void texto(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, std::string_view t,
           lxw_format* formato = nullptr) {
    // Without a format an empty text leaves no cell at all; with one, the call goes on so that the
    // formatting is kept.
    if (t.empty() && formato == nullptr) return;
    // The library needs a terminated string, which a string_view does not promise.
    const std::string c(t);
    worksheet_write_string(hoja, fila, columna, c.c_str(), formato);
}

void escribir_hallazgos(lxw_worksheet* hoja, const Conciliacion& c, const Formatos& f) {
    for (std::size_t i = 0; i < kEncabezadosDeHallazgo.size(); ++i) {
        texto(hoja, 0, static_cast<lxw_col_t>(i), kEncabezadosDeHallazgo[i], f.encabezado);
    }
    worksheet_freeze_panes(hoja, 1, 0);
    lxw_row_t fila = 1;
    for (const Hallazgo& h : c.hallazgos) {
        // A worksheet holds 1,048,576 rows; the findings past them are in the JSON lines.
        if (fila >= LXW_ROW_MAX - 1) break;
        for (std::size_t i = 0; i < kEncabezadosDeHallazgo.size(); ++i) {
            const auto columna = static_cast<ColumnaDeHallazgo>(i);
            const auto columna_hoja = static_cast<lxw_col_t>(i);
            // Columns with a numeric value become number cells, so the sheet can sort and filter
            // them as numbers; the rest go as text.
            if (const auto n = numero_de_columna(h, columna)) {
                worksheet_write_number(hoja, fila, columna_hoja, static_cast<double>(*n), nullptr);
            } else {
                texto(hoja, fila, columna_hoja, texto_de_columna(h, columna));
            }
        }
        ++fila;
    }
    // fila is one past the last row written: three findings give rows 0 to 3, and none leaves the
    // filter on the header alone.
    worksheet_autofilter(hoja, 0, 0, fila - 1, static_cast<lxw_col_t>(kEncabezadosDeHallazgo.size() - 1));
    worksheet_set_column(hoja, 1, 1, 30, nullptr);
    worksheet_set_column(hoja, 11, 11, 80, nullptr);
}

void escribir_resumen(lxw_worksheet* hoja, const Conciliacion& c, const Formatos& f) {
    constexpr std::array<std::string_view, 9> kEncabezados = {
        "Tipo CP", "Libro: documentos", "Libro: base", "Libro: IGV", "Libro: total",
        "Propuesta: documentos", "Propuesta: base", "Propuesta: IGV", "Propuesta: total"};
    for (std::size_t i = 0; i < kEncabezados.size(); ++i) {
        texto(hoja, 0, static_cast<lxw_col_t>(i), kEncabezados[i], f.encabezado);
    }
    worksheet_freeze_panes(hoja, 1, 0);
    lxw_row_t fila = 1;
    // Either side may be null, for a type that side lacks; its four cells are then written as
    // zeros, not left blank.
    const auto escribir = [&](std::string_view tipo, const TotalDeTipo* l, const TotalDeTipo* p) {
        texto(hoja, fila, 0, tipo);
        for (int lado = 0; lado < 2; ++lado) {
            const TotalDeTipo* t = lado == 0 ? l : p;
            // Each side takes four columns after the type: the workbook's 1 to 4, the proposal's 5
            // to 8.
            const lxw_col_t desde = static_cast<lxw_col_t>(1 + 4 * lado);
            worksheet_write_number(hoja, fila, desde, t ? static_cast<double>(t->documentos) : 0, nullptr);
            // Amounts are whole cents, divided by 100 only when written: 12345 shows as 123.45.
            const std::int64_t montos[3] = {t ? t->base : 0, t ? t->igv : 0, t ? t->total : 0};
            for (int i = 0; i < 3; ++i) {
                worksheet_write_number(hoja, fila, static_cast<lxw_col_t>(desde + 1 + i),
                                       static_cast<double>(montos[i]) / 100.0, f.monto);
            }
        }
        ++fila;
    };
    for (const TotalesLadoALado& t : totales_lado_a_lado(c)) escribir(t.tipo_cp, t.libro, t.propuesta);
    // Leaves an empty row between the totals and the count of matches.
    ++fila;
    texto(hoja, fila, 0, "Coinciden");
    worksheet_write_number(hoja, fila, 1, static_cast<double>(c.coinciden), nullptr);
    worksheet_set_column(hoja, 0, 8, 18, nullptr);
}

}  // namespace

void escribir_conciliacion(const Conciliacion& conciliacion, const std::string& ruta) {
    escribir_libro_por_nombre(ruta, [&](const std::string& temporal) {
        lxw_workbook* libro = workbook_new(temporal.c_str());
        if (libro == nullptr) throw Fallo(TipoFallo::error_lectura, "no hay memoria suficiente");
        Formatos f{workbook_add_format(libro), workbook_add_format(libro)};
        format_set_bold(f.encabezado);
        format_set_num_format(f.monto, "0.00");
        escribir_hallazgos(workbook_add_worksheet(libro, "Conciliación"), conciliacion, f);
        escribir_resumen(workbook_add_worksheet(libro, "Resumen"), conciliacion, f);
        // Closing is what writes the file, so it comes after both sheets are filled; it gets the
        // final path, not the temporary one.
        cerrar_libro(libro, ruta);
    });
}

}  // namespace kestravo
