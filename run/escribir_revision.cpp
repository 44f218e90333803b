#include "run/escribir_revision.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archivo_de_salida.h"
#include "platform/rutas.h"
#include "run/fallo_de_escritura.h"
#include "run/libro_por_nombre.h"
#include "sheet/fallo.h"

namespace kestravo {

namespace {

constexpr lxw_row_t kFilasDeDatos = 1'048'575;  // a worksheet's rows below its header
constexpr std::size_t kLargoDeCelda = 32'767;   // bytes the writer accepts in one cell

// A text the writer takes whole: cut before a character that would not fit.
std::string para_celda(std::string_view texto) {
    if (texto.size() <= kLargoDeCelda) return std::string(texto);
    std::size_t fin = kLargoDeCelda;
    while (fin > 0 && (static_cast<unsigned char>(texto[fin]) & 0xC0) == 0x80) --fin;
    return std::string(texto.substr(0, fin));
}

// The writer wants terminated texts: each column copies its cell into a buffer of its own,
// reused row after row rather than allocated a million times.
class Celda {
public:
    const char* operator()(std::string_view texto) {
        if (texto.size() > kLargoDeCelda) {
            buffer_ = para_celda(texto);
        } else {
            buffer_.assign(texto);
        }
        return buffer_.c_str();
    }

private:
    std::string buffer_;
};

struct Formatos {
    lxw_format* encabezado;
    lxw_format* monto;
    lxw_format* total;
    lxw_format* monto_total;
};

void encabezados(lxw_worksheet* hoja, std::span<const std::string_view> nombres, lxw_format* f) {
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        worksheet_write_string(hoja, 0, static_cast<lxw_col_t>(i), std::string(nombres[i]).c_str(), f);
    }
    worksheet_freeze_panes(hoja, 1, 0);
}

// Told of each observation once it is written.
using Escrita = std::function<void(std::size_t)>;

void observaciones(lxw_workbook* libro, const Revision& revision, const Formatos& f,
                   const Escrita& escrita, std::stop_token parar) {
    constexpr std::array<std::string_view, 6> kEncabezados = {"Fila",  "Columna",  "Valor",
                                                              "Regla", "Gravedad", "Mensaje"};
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Observaciones");
    worksheet_set_column(hoja, 0, 0, 8, nullptr);
    worksheet_set_column(hoja, 1, 1, 24, nullptr);
    worksheet_set_column(hoja, 2, 2, 20, nullptr);
    worksheet_set_column(hoja, 3, 3, 22, nullptr);
    worksheet_set_column(hoja, 4, 4, 10, nullptr);
    worksheet_set_column(hoja, 5, 5, 90, nullptr);
    encabezados(hoja, kEncabezados, f.encabezado);

    const std::size_t total = revision.observaciones.size();
    const std::size_t caben = total <= kFilasDeDatos ? total : kFilasDeDatos - 1;
    lxw_row_t fila = 1;
    Celda columna, valor, regla, gravedad, mensaje;
    for (std::size_t i = 0; i < caben; ++i, ++fila) {
        const Observacion& o = revision.observaciones[i];
        worksheet_write_number(hoja, fila, 0, static_cast<double>(o.fila), nullptr);
        worksheet_write_string(hoja, fila, 1, columna(o.columna), nullptr);
        worksheet_write_string(hoja, fila, 2, valor(o.valor), nullptr);
        worksheet_write_string(hoja, fila, 3, regla(o.regla), nullptr);
        worksheet_write_string(hoja, fila, 4, gravedad(nombre_gravedad(o.gravedad)), nullptr);
        worksheet_write_string(hoja, fila, 5, mensaje(o.mensaje), nullptr);
        if (escrita) escrita(i);
        if (i % 4096 == 0 && parar.stop_requested()) return;
    }
    if (caben < total) {
        const std::string aviso = std::to_string(total - caben) +
                                  " observaciones más no caben en esta hoja: "
                                  "la revisión en la línea de comandos las da todas.";
        worksheet_write_string(hoja, fila, 5, aviso.c_str(), f.total);
    }
    worksheet_autofilter(hoja, 0, 0, static_cast<lxw_row_t>(std::max<std::size_t>(caben, 1)), 5);
}

void resumen(lxw_workbook* libro, const Revision& revision, const Formatos& f) {
    constexpr std::array<std::string_view, 5> kEncabezados = {
        "TIPO CP", "Documentos", "Base (S/)", "IGV (S/)", "Total (S/)"};
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Resumen");
    worksheet_set_column(hoja, 0, 1, 12, nullptr);
    worksheet_set_column(hoja, 2, 4, 18, nullptr);
    encabezados(hoja, kEncabezados, f.encabezado);
    lxw_row_t fila = 1;
    for (const TotalPorTipo& t : revision.resumen) {
        const bool general = &t == &revision.resumen.back();
        lxw_format* texto = general ? f.total : nullptr;
        lxw_format* monto = general ? f.monto_total : f.monto;
        worksheet_write_string(hoja, fila, 0, para_celda(t.tipo_cp).c_str(), texto);
        worksheet_write_number(hoja, fila, 1, static_cast<double>(t.documentos), texto);
        worksheet_write_number(hoja, fila, 2, static_cast<double>(t.base) / 100.0, monto);
        worksheet_write_number(hoja, fila, 3, static_cast<double>(t.igv) / 100.0, monto);
        worksheet_write_number(hoja, fila, 4, static_cast<double>(t.total) / 100.0, monto);
        ++fila;
    }
}

// The workbook itself, written by the library at `temporal` (a name it opens itself).
void escribir_libro(const Revision& revision, const std::string& temporal,
                    const std::string& ruta, const Escrita& escrita = {},
                    std::stop_token parar = {}) {
    // Rows go to disk as they are written, beside the workbook: a million observations never
    // sit in memory.
    std::string carpeta = plataforma::carpeta_de(temporal);
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = carpeta.empty() ? nullptr : carpeta.data();
    lxw_workbook* libro = workbook_new_opt(temporal.c_str(), &opciones);
    if (libro == nullptr) throw Fallo(TipoFallo::error_lectura, "no hay memoria suficiente");
    Formatos f{workbook_add_format(libro), workbook_add_format(libro), workbook_add_format(libro),
               workbook_add_format(libro)};
    format_set_bold(f.encabezado);
    format_set_num_format(f.monto, "#,##0.00");
    format_set_bold(f.total);
    format_set_bold(f.monto_total);
    format_set_num_format(f.monto_total, "#,##0.00");
    observaciones(libro, revision, f, escrita, parar);
    resumen(libro, revision, f);
    cerrar_libro(libro, ruta);
}

}  // namespace

RevisionPreparada::~RevisionPreparada() {
    std::error_code ec;
    std::filesystem::remove(temporal_, ec);  // nothing more can be done about one left behind
}

void RevisionPreparada::confirmar() {
    try {
        plataforma::ArchivoDeSalida archivo(ruta_);
        std::ifstream leido(temporal_, std::ios::binary);
        std::vector<char> bloque(1 << 20);
        while (leido) {
            leido.read(bloque.data(), static_cast<std::streamsize>(bloque.size()));
            archivo.escribir({bloque.data(), static_cast<std::size_t>(leido.gcount())});
        }
        if (!leido.eof()) {
            throw Fallo(TipoFallo::error_lectura,
                        "No se pudo leer la revisión preparada en '" +
                            plataforma::texto_de_ruta(temporal_) + "'.");
        }
        archivo.confirmar();
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta_, e);
    }
}

std::unique_ptr<RevisionPreparada> preparar_revision(Revision revision, const std::string& ruta,
                                                     std::stop_token parar) {
    // Written in the system's temporary folder, not beside the register: the user's folder
    // may be renamed or taken away while the register is converted, and a temporary file in
    // it could then not be removed.
    std::error_code ec;
    const std::filesystem::path carpeta = std::filesystem::temp_directory_path(ec);
    if (ec) throw fallo_de_escritura(ruta, "no hay carpeta temporal: " + ec.message());
    std::random_device azar;
    const std::uint64_t sufijo = (std::uint64_t{azar()} << 32) ^ azar();
    char nombre[48];
    std::snprintf(nombre, sizeof nombre, "kestravo-revision-%016llx.xlsx",
                  static_cast<unsigned long long>(sufijo));
    auto preparada = std::make_unique<RevisionPreparada>(carpeta / nombre, ruta);
    // A million observations are text the register's conversion needs room for: what is
    // written goes back as the writer goes.
    const auto liberar = [&](std::size_t i) {
        revision.textos.liberar_antes_de(revision.observaciones[i].mensaje);
    };
    escribir_libro(revision, plataforma::texto_de_ruta(carpeta / nombre), ruta, liberar, parar);
    if (parar.stop_requested()) return nullptr;
    return preparada;
}

void escribir_revision(const Revision& revision, const std::string& ruta) {
    escribir_libro_por_nombre(
        ruta, [&](const std::string& temporal) { escribir_libro(revision, temporal, ruta); });
}

}  // namespace kestravo
