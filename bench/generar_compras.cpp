// Writes a realistic purchases workbook of any size, the same for the same seed:
//   generar_compras SALIDA.xlsx FILAS [SEMILLA]
// Dates are date cells (some typed as dd/mm/yyyy texts), document numbers 11-digit texts,
// business names accented shared strings, amounts with two decimals, a few exchange rates.
#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::array<const char*, 21> kEncabezados = {
    "FECHA EMISION", "FECHA VTO", "TIPO CP", "SERIE CP", "DUA", "NUMERO CP", "TIPO DOC.",
    "NUMERO DOC.", "RAZON SOCIAL", "BASE IMPONIBLE", "IGV", "VALOR ADQ. NO GRAV.", "OTROS",
    "IMPORTE TOTAL", "NUMERO DETRACCION", "FECHA EMISION DETRACCION", "TIPO CAMBIO",
    "FECHA REF. CP", "TIPO REF. CP", "SERIE REF.", "NUMERO REF."};

std::vector<std::string> razones_sociales(std::mt19937_64& azar, std::size_t cantidad) {
    const std::array<const char*, 12> nombres = {"Distribuidora", "Comercial", "Inversiones",
                                                 "Servicios", "Ferretería", "Panadería",
                                                 "Importaciones", "Constructora", "Farmacéutica",
                                                 "Agroindustrias", "Transportes", "Tecnología"};
    const std::array<const char*, 12> apellidos = {"Núñez", "Peña", "Ibáñez", "Muñoz", "Gómez",
                                                   "Pérez", "Quispe", "Huamán", "Ramírez",
                                                   "Chávez", "Mamani", "Céspedes"};
    const std::array<const char*, 4> formas = {"S.A.C.", "E.I.R.L.", "S.A.", "S.R.L."};
    std::vector<std::string> r;
    for (std::size_t i = 0; i < cantidad; ++i) {
        r.push_back(std::string(nombres[azar() % nombres.size()]) + " " +
                    apellidos[azar() % apellidos.size()] + " & Hijos " + std::to_string(i) + " " +
                    formas[azar() % formas.size()]);
    }
    return r;
}

lxw_datetime fecha(int serial_dia) {
    // Days from 1 January 2024, within a year.
    static const int dias_mes[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int mes = 0;
    int d = serial_dia % 366;
    while (d >= dias_mes[mes]) d -= dias_mes[mes++];
    return lxw_datetime{2024, mes + 1, d + 1, 0, 0, 0};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Uso: generar_compras SALIDA.xlsx FILAS [SEMILLA]\n");
        return 2;
    }
    const long filas = std::atol(argv[2]);
    std::mt19937_64 azar(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20240105u);

    lxw_workbook* libro = workbook_new(argv[1]);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    lxw_format* fmt_fecha = workbook_add_format(libro);
    format_set_num_format(fmt_fecha, "dd/mm/yyyy");
    lxw_format* fmt_monto = workbook_add_format(libro);
    format_set_num_format(fmt_monto, "#,##0.00");

    for (lxw_col_t c = 0; c < kEncabezados.size(); ++c) {
        worksheet_write_string(hoja, 0, c, kEncabezados[c], nullptr);
    }
    const auto razones = razones_sociales(azar, 20000);
    const std::array<const char*, 4> series = {"F001", "F002", "E001", "FA01"};
    char texto[64];
    for (long i = 1; i <= filas; ++i) {
        const auto r = static_cast<lxw_row_t>(i);
        const int dia = static_cast<int>(azar() % 366);
        if (azar() % 10 == 0) {
            const lxw_datetime f = fecha(dia);
            std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", f.day, f.month, f.year);
            worksheet_write_string(hoja, r, 0, texto, nullptr);
        } else {
            lxw_datetime f = fecha(dia);
            worksheet_write_datetime(hoja, r, 0, &f, fmt_fecha);
        }
        if (azar() % 2 == 0) {
            lxw_datetime f = fecha(dia + 30);
            worksheet_write_datetime(hoja, r, 1, &f, fmt_fecha);
        }
        worksheet_write_number(hoja, r, 2, azar() % 8 == 0 ? 3 : 1, nullptr);
        worksheet_write_string(hoja, r, 3, series[azar() % series.size()], nullptr);
        worksheet_write_number(hoja, r, 5, static_cast<double>(1 + azar() % 999999), nullptr);
        worksheet_write_number(hoja, r, 6, 6, nullptr);
        std::snprintf(texto, sizeof texto, "20%09llu",
                      static_cast<unsigned long long>(azar() % 1000000000ULL));
        worksheet_write_string(hoja, r, 7, texto, nullptr);
        worksheet_write_string(hoja, r, 8, razones[azar() % razones.size()].c_str(), nullptr);
        const double base = static_cast<double>(azar() % 10000000) / 100.0;
        const double igv = static_cast<double>(static_cast<long long>(base * 18.0 + 0.5)) / 100.0;
        worksheet_write_number(hoja, r, 9, base, fmt_monto);
        worksheet_write_number(hoja, r, 10, igv, fmt_monto);
        worksheet_write_number(hoja, r, 11, azar() % 20 == 0 ? 12.5 : 0.0, fmt_monto);
        worksheet_write_number(hoja, r, 12, 0.0, fmt_monto);
        worksheet_write_number(hoja, r, 13, base + igv, fmt_monto);
        if (azar() % 25 == 0) worksheet_write_number(hoja, r, 16, 3.75, nullptr);
        if (azar() % 40 == 0) {
            lxw_datetime f = fecha(dia > 10 ? dia - 10 : 0);
            worksheet_write_datetime(hoja, r, 17, &f, fmt_fecha);
            worksheet_write_number(hoja, r, 18, 1, nullptr);
            worksheet_write_string(hoja, r, 19, "F001", nullptr);
            worksheet_write_number(hoja, r, 20, static_cast<double>(1 + azar() % 9999), nullptr);
        }
    }
    const lxw_error error = workbook_close(libro);
    if (error != LXW_NO_ERROR) {
        std::fprintf(stderr, "No se pudo escribir el libro: %s\n", lxw_strerror(error));
        return 1;
    }
    return 0;
}
