// Writes a purchases workbook of any size, the same for the same seed:
//   generar_compras SALIDA.xlsx FILAS [SEMILLA] [--periodo AAAAMM] [--con-observaciones]
// By default the data are plausible (dates in the period, valid RUC check digits, IGV at 18 %,
// totals that add up, no document twice), so that the benchmark measures a workbook the
// pre-upload review has little to say about; --con-observaciones gives every row a supplier
// RUC with a wrong check digit and an IGV of 28 %, for the review with something on each row.
#include <xlsxwriter.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::array<const char*, 21> kEncabezados = {
    "FECHA EMISION", "FECHA VTO", "TIPO CP", "SERIE CP", "DUA", "NUMERO CP", "TIPO DOC.",
    "NUMERO DOC.", "RAZON SOCIAL", "BASE IMPONIBLE", "IGV", "VALOR ADQ. NO GRAV.", "OTROS",
    "IMPORTE TOTAL", "NUMERO DETRACCION", "FECHA EMISION DETRACCION", "TIPO CAMBIO",
    "FECHA REF. CP", "TIPO REF. CP", "SERIE REF.", "NUMERO REF."};

struct Periodo {
    int anio = 2026;
    int mes = 3;
    int dias = 31;
};

bool leer_periodo(const char* texto, Periodo& periodo) {
    if (std::strlen(texto) != 6 || std::strspn(texto, "0123456789") != 6) return false;
    const int valor = std::atoi(texto);
    periodo.anio = valor / 100;
    periodo.mes = valor % 100;
    if (periodo.mes < 1 || periodo.mes > 12) return false;
    static const int dias_mes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto =
        (periodo.anio % 4 == 0 && periodo.anio % 100 != 0) || periodo.anio % 400 == 0;
    periodo.dias = dias_mes[periodo.mes - 1] + (periodo.mes == 2 && bisiesto ? 1 : 0);
    return true;
}

// Modulo 11 with SUNAT's weights; `ruc` holds at least the first ten digits.
char digito_ruc(const char* ruc) {
    static const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += (ruc[i] - '0') * pesos[i];
    const int digito = 11 - suma % 11;
    return static_cast<char>('0' + digito % 10);  // 10 gives 0 and 11 gives 1
}

struct Proveedor {
    std::string ruc;
    std::string razon_social;
};

// A company buys again and again from the same suppliers, each with one RUC and one name:
// one in five a person with business (RUC 10: the DNI inside), the others companies (RUC 20).
std::vector<Proveedor> proveedores(std::mt19937_64& azar, std::size_t cantidad) {
    const std::array<const char*, 12> nombres = {"Distribuidora", "Comercial", "Inversiones",
                                                 "Servicios", "Ferretería", "Panadería",
                                                 "Importaciones", "Constructora", "Farmacéutica",
                                                 "Agroindustrias", "Transportes", "Tecnología"};
    const std::array<const char*, 12> apellidos = {"Núñez", "Peña", "Ibáñez", "Muñoz", "Gómez",
                                                   "Pérez", "Quispe", "Huamán", "Ramírez",
                                                   "Chávez", "Mamani", "Céspedes"};
    const std::array<const char*, 8> pila = {"María", "José", "Rosa", "Julián",
                                             "Inés",  "Raúl", "Sofía", "Andrés"};
    const std::array<const char*, 4> formas = {"S.A.C.", "E.I.R.L.", "S.A.", "S.R.L."};
    std::vector<Proveedor> r;
    r.reserve(cantidad);
    char ruc[12];
    for (std::size_t i = 0; i < cantidad; ++i) {
        const bool persona = azar() % 5 == 0;
        std::snprintf(ruc, sizeof ruc, "%s%08llu0", persona ? "10" : "20",
                      static_cast<unsigned long long>(10000000 + azar() % 90000000));
        ruc[10] = digito_ruc(ruc);
        // The serial keeps every name distinct, as in a real supplier list.
        std::string razon =
            persona ? std::string(apellidos[azar() % apellidos.size()]) + " " +
                          apellidos[azar() % apellidos.size()] + " " +
                          pila[azar() % pila.size()] + " " + std::to_string(i)
                    : std::string(nombres[azar() % nombres.size()]) + " " +
                          apellidos[azar() % apellidos.size()] + " & Hijos " +
                          std::to_string(i) + " " + formas[azar() % formas.size()];
        r.push_back({ruc, std::move(razon)});
    }
    return r;
}

double soles(std::int64_t centimos) { return static_cast<double>(centimos) / 100.0; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> posicionales;
    Periodo periodo;
    bool con_observaciones = false;
    bool opcion_desconocida = false;
    for (int i = 1; i < argc && !opcion_desconocida; ++i) {
        if (std::strcmp(argv[i], "--con-observaciones") == 0) {
            con_observaciones = true;
        } else if (std::strcmp(argv[i], "--periodo") == 0 && i + 1 < argc) {
            if (!leer_periodo(argv[++i], periodo)) {
                std::fprintf(stderr, "Periodo inválido '%s': se espera AAAAMM.\n", argv[i]);
                return 2;
            }
        } else if (std::strncmp(argv[i], "--", 2) != 0) {
            posicionales.push_back(argv[i]);
        } else {
            opcion_desconocida = true;
        }
    }
    if (opcion_desconocida || posicionales.size() < 2 || posicionales.size() > 3) {
        std::fprintf(stderr,
                     "Uso: generar_compras SALIDA.xlsx FILAS [SEMILLA] [--periodo AAAAMM] "
                     "[--con-observaciones]\n");
        return 2;
    }
    const long filas = std::atol(posicionales[1]);
    std::mt19937_64 azar(posicionales.size() > 2 ? std::strtoull(posicionales[2], nullptr, 10)
                                                 : 20240105u);

    lxw_workbook* libro = workbook_new(posicionales[0]);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    lxw_format* fmt_fecha = workbook_add_format(libro);
    format_set_num_format(fmt_fecha, "dd/mm/yyyy");
    lxw_format* fmt_monto = workbook_add_format(libro);
    format_set_num_format(fmt_monto, "#,##0.00");

    for (lxw_col_t c = 0; c < kEncabezados.size(); ++c) {
        worksheet_write_string(hoja, 0, c, kEncabezados[c], nullptr);
    }
    const auto lista = proveedores(azar, 20000);
    const std::array<const char*, 4> series_factura = {"F001", "F002", "E001", "FA01"};
    const std::array<const char*, 3> series_boleta = {"B001", "B002", "EB01"};
    const auto dia_del_periodo = [&](int dia) {
        return lxw_datetime{periodo.anio, periodo.mes, dia, 0, 0, 0};
    };
    char texto[64];
    for (long i = 1; i <= filas; ++i) {
        const auto r = static_cast<lxw_row_t>(i);
        const int dia = 1 + static_cast<int>(azar() % static_cast<unsigned>(periodo.dias));
        lxw_datetime emision = dia_del_periodo(dia);
        if (azar() % 10 == 0) {
            std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", emision.day, emision.month,
                          emision.year);
            worksheet_write_string(hoja, r, 0, texto, nullptr);
        } else {
            worksheet_write_datetime(hoja, r, 0, &emision, fmt_fecha);
        }
        if (azar() % 2 == 0) {
            const int hasta_fin = periodo.dias - dia;
            lxw_datetime vencimiento =
                dia_del_periodo(dia + static_cast<int>(azar() % (hasta_fin + 1)));
            worksheet_write_datetime(hoja, r, 1, &vencimiento, fmt_fecha);
        }

        // Credit notes carry the reference fields and their amounts negative, as SUNAT's
        // registers carry them.
        const bool nota_credito = azar() % 40 == 0;
        const bool boleta = !nota_credito && azar() % 8 == 0;
        worksheet_write_number(hoja, r, 2, nota_credito ? 7 : boleta ? 3 : 1, nullptr);
        worksheet_write_string(hoja, r, 3,
                               boleta ? series_boleta[azar() % series_boleta.size()]
                                      : series_factura[azar() % series_factura.size()],
                               nullptr);
        // i times a number prime to 10^7 is a different NUMERO CP for every row a sheet
        // can hold, so no two rows are the same document.
        const std::int64_t numero = 1 + static_cast<std::int64_t>(i) * 3141593 % 10000000;
        worksheet_write_number(hoja, r, 5, static_cast<double>(numero), nullptr);

        const Proveedor& proveedor = lista[azar() % lista.size()];
        worksheet_write_number(hoja, r, 6, 6, nullptr);
        std::memcpy(texto, proveedor.ruc.c_str(), proveedor.ruc.size() + 1);
        if (con_observaciones) {
            texto[10] = static_cast<char>('0' + (texto[10] - '0' + 1 + azar() % 9) % 10);
        }
        worksheet_write_string(hoja, r, 7, texto, nullptr);
        worksheet_write_string(hoja, r, 8, proveedor.razon_social.c_str(), nullptr);

        // In céntimos, so that the total is the exact sum of its parts.
        std::int64_t base = 10000 + static_cast<std::int64_t>(azar() % 9990000);
        // A half céntimo would round either way depending on who checks it.
        if (base * 18 % 100 == 50) ++base;
        std::int64_t igv = (base * (con_observaciones ? 28 : 18) + 50) / 100;
        std::int64_t no_gravado = azar() % 20 == 0 ? 1250 : 0;
        if (nota_credito) {
            base = -base;
            igv = -igv;
            no_gravado = -no_gravado;
        }
        const std::int64_t otros = 0;
        worksheet_write_number(hoja, r, 9, soles(base), fmt_monto);
        worksheet_write_number(hoja, r, 10, soles(igv), fmt_monto);
        worksheet_write_number(hoja, r, 11, soles(no_gravado), fmt_monto);
        worksheet_write_number(hoja, r, 12, soles(otros), fmt_monto);
        worksheet_write_number(hoja, r, 13, soles(base + igv + no_gravado + otros), fmt_monto);
        if (azar() % 25 == 0) worksheet_write_number(hoja, r, 16, 3.75, nullptr);
        if (nota_credito) {
            lxw_datetime referencia = dia_del_periodo(1 + static_cast<int>(azar() % dia));
            worksheet_write_datetime(hoja, r, 17, &referencia, fmt_fecha);
            worksheet_write_number(hoja, r, 18, 1, nullptr);
            worksheet_write_string(hoja, r, 19, series_factura[azar() % series_factura.size()],
                                   nullptr);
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
