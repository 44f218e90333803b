#include "run/escribir_revision.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "platform/archivo_de_salida.h"
#include "platform/rutas.h"
#include "run/compresor_en_piezas.h"
#include "run/escritura.h"
#include "run/fallo_de_escritura.h"
#include "run/filas_de_hoja.h"
#include "run/libro_por_nombre.h"
#include "run/libro_reempaquetado.h"
#include "sheet/base/fallo.h"
#include "sheet/parallel/helper_threads.h"

namespace kestravo {

namespace {

constexpr lxw_row_t kFilasDeDatos = 1'048'575;  // a worksheet's rows below its header

// The library names worksheets by their order, and the observations come first.
constexpr std::string_view kHojaDeObservaciones = "xl/worksheets/sheet1.xml";

// XML of the observations' rows handed to the compressor at a time, and as often the stop
// is looked at and the texts written so far are freed.
constexpr std::size_t kTanda = 256 * 1024;

// The observations the sheet holds: all, or when they do not fit, as many as leave a row
// to say how many more there are.
std::size_t caben(const Revision& revision) {
    const std::size_t total = revision.observaciones.size();
    return total <= kFilasDeDatos ? total : kFilasDeDatos - 1;
}

// A file of ours, removed when it goes.
class Temporal {
public:
    explicit Temporal(std::filesystem::path ruta) : ruta_(std::move(ruta)) {}
    ~Temporal() {
        std::error_code ec;
        std::filesystem::remove(ruta_, ec);  // nothing more can be done about one left behind
    }
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;

    std::string texto() const { return plataforma::texto_de_ruta(ruta_); }

private:
    std::filesystem::path ruta_;
};

// The writer wants terminated texts: each column copies its cell into a buffer of its own,
// reused row after row rather than allocated a million times.
class Celda {
public:
    const char* operator()(std::string_view texto) {
        buffer_.assign(texto_para_celda(texto));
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

// The sheet of observations, whose rows from observation `desde` on are written by the
// library (those before it are left to a faster writer).
void observaciones(lxw_workbook* libro, const Revision& revision, const Formatos& f,
                   std::size_t desde) {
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
    const std::size_t en_hoja = caben(revision);
    Celda columna, valor, regla, gravedad, mensaje;
    for (std::size_t i = desde; i < en_hoja; ++i) {
        const Observacion& o = revision.observaciones[i];
        const auto fila = static_cast<lxw_row_t>(i + 1);
        worksheet_write_number(hoja, fila, 0, static_cast<double>(o.fila), nullptr);
        worksheet_write_string(hoja, fila, 1, columna(o.columna), nullptr);
        worksheet_write_string(hoja, fila, 2, valor(o.valor), nullptr);
        worksheet_write_string(hoja, fila, 3, regla(o.regla), nullptr);
        worksheet_write_string(hoja, fila, 4, gravedad(nombre_gravedad(o.gravedad)), nullptr);
        worksheet_write_string(hoja, fila, 5, mensaje(o.mensaje), nullptr);
    }
    if (en_hoja < total) {
        const std::string aviso = std::to_string(total - en_hoja) +
                                  " observaciones más no caben en esta hoja: "
                                  "la revisión en la línea de comandos las da todas.";
        worksheet_write_string(hoja, static_cast<lxw_row_t>(en_hoja + 1), 5, aviso.c_str(), f.total);
    }
    worksheet_autofilter(hoja, 0, 0, static_cast<lxw_row_t>(std::max<std::size_t>(en_hoja, 1)), 5);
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
        worksheet_write_string(hoja, fila, 0, std::string(texto_para_celda(t.tipo_cp)).c_str(), texto);
        worksheet_write_number(hoja, fila, 1, static_cast<double>(t.documentos), texto);
        worksheet_write_number(hoja, fila, 2, static_cast<double>(t.base) / 100.0, monto);
        worksheet_write_number(hoja, fila, 3, static_cast<double>(t.igv) / 100.0, monto);
        worksheet_write_number(hoja, fila, 4, static_cast<double>(t.total) / 100.0, monto);
        ++fila;
    }
}

// The workbook itself, written by the library at `temporal` (a name it opens itself), the
// observations before `desde` left out.
void escribir_libro(const Revision& revision, const std::string& temporal,
                    const std::string& ruta, std::size_t desde = 0) {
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
    observaciones(libro, revision, f, desde);
    resumen(libro, revision, f);
    cerrar_libro(libro, ruta);
}

// A new name in the system's temporary folder, for a workbook the library writes by name:
// the user's folder may be renamed or taken away meanwhile, and a file the library left
// in it could then not be removed.
Temporal temporal_del_sistema(const std::string& ruta) {
    std::error_code ec;
    const std::filesystem::path carpeta = std::filesystem::temp_directory_path(ec);
    if (ec) throw fallo_de_escritura(ruta, "no hay carpeta temporal: " + ec.message());
    std::random_device azar;
    const std::uint64_t sufijo = (std::uint64_t{azar()} << 32) ^ azar();
    char nombre[48];
    std::snprintf(nombre, sizeof nombre, "kestravo-revision-%016llx.xlsx",
                  static_cast<unsigned long long>(sufijo));
    return Temporal(carpeta / nombre);
}

// The sheet of observations whole and deflated: `hoja`, the library's XML of it, with the
// rows of observations [0, hasta) after its header row, as the library would have written
// them. The texts of the observations go as they are written; nothing when `parar` is
// requested first.
std::optional<Comprimido> hoja_completa(Revision& revision, std::size_t hasta, std::string_view hoja,
                                        const std::string& ruta, std::stop_token parar) {
    constexpr std::string_view kFinDeFila = "</row>";
    const std::size_t fin_encabezado = hoja.find(kFinDeFila);
    if (fin_encabezado == std::string_view::npos) {
        throw fallo_de_escritura(ruta, "la hoja de observaciones no tiene encabezado");
    }
    const std::size_t corte = fin_encabezado + kFinDeFila.size();
    // Some 440 bytes of XML a row, most of what the report costs: deflated the fastest way,
    // on every core.
    CompresorEnPiezas compresor(kPiezaDeflate, core_count(),
                                Compresion::rapida);
    compresor.agregar(hoja.substr(0, corte));
    FilasDeHoja filas;
    for (std::size_t i = 0; i < hasta; ++i) {
        const Observacion& o = revision.observaciones[i];
        filas.empezar_fila(i + 1);
        filas.numero(0, o.fila);
        filas.texto(1, o.columna);
        filas.texto(2, o.valor);
        filas.texto(3, o.regla);
        filas.texto(4, nombre_gravedad(o.gravedad));
        filas.texto(5, o.mensaje);
        filas.terminar_fila();
        if (filas.xml().size() < kTanda && i + 1 < hasta) continue;
        compresor.agregar(filas.xml());
        filas.vaciar();
        // A million observations are text the register's conversion needs room for: what is
        // written goes back as the writer goes.
        revision.textos.liberar_antes_de(o.mensaje);
        if (parar.stop_requested()) return std::nullopt;
    }
    compresor.agregar(hoja.substr(corte));
    return compresor.terminar();
}

}  // namespace

RevisionPreparada::RevisionPreparada(std::unique_ptr<plataforma::ArchivoDeSalida> archivo,
                                     std::string ruta)
    : archivo_(std::move(archivo)), ruta_(std::move(ruta)) {}

RevisionPreparada::~RevisionPreparada() = default;

void RevisionPreparada::confirmar() {
    try {
        archivo_->confirmar();
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta_, e);
    }
}

std::unique_ptr<RevisionPreparada> preparar_revision(Revision revision, const std::string& ruta,
                                                     std::stop_token parar) {
    // Beside its destination, as the TXT is: a destination a direct write would refuse is
    // refused before anything is written, and the file is taken away even if its folder is
    // moved meanwhile.
    std::unique_ptr<plataforma::ArchivoDeSalida> archivo;
    try {
        archivo = std::make_unique<plataforma::ArchivoDeSalida>(ruta);
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta, e);
    }
    // The library writes the workbook but the rows of observations before the sheet's last
    // (the last observation, or the one that says how many more there are), so that the
    // sheet's extent and filter are its own; the rows it leaves out are put in between.
    const std::size_t en_hoja = caben(revision);
    const std::size_t aparte = en_hoja == revision.observaciones.size() && en_hoja > 0 ? en_hoja - 1 : en_hoja;
    const Temporal marco = temporal_del_sistema(ruta);
    escribir_libro(revision, marco.texto(), ruta, aparte);
    std::optional<Comprimido> hoja =
        hoja_completa(revision, aparte, leer_parte(marco.texto(), kHojaDeObservaciones, ruta), ruta, parar);
    if (!hoja) return nullptr;
    reempaquetar(marco.texto(), kHojaDeObservaciones, *hoja, *archivo, ruta);
    return std::make_unique<RevisionPreparada>(std::move(archivo), ruta);
}

void escribir_revision(const Revision& revision, const std::string& ruta) {
    escribir_libro_por_nombre(
        ruta, [&](const std::string& temporal) { escribir_libro(revision, temporal, ruta); });
}

}  // namespace kestravo
