/*
 * Turns example documents into the text of a sales or purchases proposal and writes it either as a
 * plain file or as the single entry of a ZIP. Both writers build the whole text in memory first,
 * through the same helpers, so the two outputs carry identical bytes for the same input. The
 * chosen register picks a header, and that header fixes the order, number and accepted names of
 * the fields in each line. Failures leave as exceptions.
 */
#include "propuesta_de_ejemplo.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <stdexcept>

namespace kestravo::guia {

namespace {

// The headers as SIRE writes them, column by column (the purchases one with its double
// blank in the counterpart's name).
constexpr std::array<std::string_view, 40> kVentas = {
    "Ruc", "Razon Social", "Periodo", "CAR SUNAT", "Fecha de emisión", "Fecha Vcto/Pago",
    "Tipo CP/Doc.", "Serie del CDP", "Nro CP o Doc. Nro Inicial (Rango)", "Nro Final (Rango)",
    "Tipo Doc Identidad", "Nro Doc Identidad", "Apellidos Nombres/ Razón Social",
    "Valor Facturado Exportación", "BI Gravada", "Dscto BI", "IGV / IPM", "Dscto IGV / IPM",
    "Mto Exonerado", "Mto Inafecto", "ISC", "BI Grav IVAP", "IVAP", "ICBPER", "Otros Tributos",
    "Total CP", "Moneda", "Tipo Cambio", "Fecha Emisión Doc Modificado", "Tipo CP Modificado",
    "Serie CP Modificado", "Nro CP Modificado", "ID Proyecto Operadores Atribución",
    "Tipo de Nota", "Est. Comp", "Valor FOB Embarcado", "Valor OP Gratuitas", "Tipo Operación",
    "DAM / CP", "CLU",
};

// The names also serve as lookup keys and differ between registers: "Tipo de Cambio" here is "Tipo
// Cambio" in sales, so a line made for one can be refused by the other. Keep the array size equal
// to the number of names; a larger one compiles and adds empty columns at the end.
constexpr std::array<std::string_view, 41> kCompras = {
    "RUC", "Apellidos y Nombres o Razón social", "Periodo", "CAR SUNAT", "Fecha de emisión",
    "Fecha Vcto/Pago", "Tipo CP/Doc.", "Serie del CDP", "Año",
    "Nro CP o Doc. Nro Inicial (Rango)", "Nro Final (Rango)", "Tipo Doc Identidad",
    "Nro Doc Identidad", "Apellidos Nombres/ Razón  Social", "BI Gravado DG", "IGV / IPM DG",
    "BI Gravado DGNG", "IGV / IPM DGNG", "BI Gravado DNG", "IGV / IPM DNG", "Valor Adq. NG",
    "ISC", "ICBPER", "Otros Trib/ Cargos", "Total CP", "Moneda", "Tipo de Cambio",
    "Fecha Emisión Doc Modificado", "Tipo CP Modificado", "Serie CP Modificado",
    "COD. DAM O DSI", "Nro CP Modificado", "Clasif de Bss y Sss", "ID Proyecto Operadores",
    "PorcPart", "IMB", "CAR Orig/ Ind E o I", "Detracción", "Tipo de Nota", "Est. Comp.",
    "Incal",
};

std::span<const std::string_view> encabezado(RegistroDePropuesta registro) {
    if (registro == RegistroDePropuesta::ventas) return kVentas;
    return kCompras;
}

// Names are checked first because the joining loop walks the header and would silently drop a
// value under an unknown name. Values go in unescaped, so they must hold no "|" or line break.
std::string unir(std::span<const std::string_view> columnas, const LineaDePropuesta& valores) {
    for (const auto& [columna, valor] : valores) {
        if (std::find(columnas.begin(), columnas.end(), columna) == columnas.end()) {
            throw std::logic_error("la propuesta no tiene la columna '" + std::string(columna) + "'");
        }
    }
    std::string linea;
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        if (i > 0) linea += '|';
        // An absent column still gets its separator: a sales line with only Ruc=A and Periodo=B
        // starts "A||B" and goes on with 37 more bars, keeping 40 fields.
        if (const auto v = valores.find(columnas[i]); v != valores.end()) linea += v->second;
    }
    return linea + "\r\n";
}

std::string texto_de(RegistroDePropuesta registro, const std::vector<LineaDePropuesta>& lineas) {
    const std::span<const std::string_view> columnas = encabezado(registro);
    std::string texto;
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        if (i > 0) texto += '|';
        texto += columnas[i];
    }
    texto += "\r\n";
    for (const LineaDePropuesta& l : lineas) texto += unir(columnas, l);
    return texto;
}

// Drops the archive without writing it, which is what each exception thrown before a successful
// close needs.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

void escribir_propuesta_txt(const std::filesystem::path& ruta, RegistroDePropuesta registro,
                            const std::vector<LineaDePropuesta>& lineas) {
    // Built before the file is opened, so an unknown column throws while an existing file is still
    // intact.
    const std::string texto = texto_de(registro, lineas);
    // Binary mode keeps a platform that translates line ends from turning CR LF into CR CR LF.
    std::ofstream salida(ruta, std::ios::binary);
    salida.write(texto.data(), static_cast<std::streamsize>(texto.size()));
    if (!salida) throw std::runtime_error("no se pudo escribir " + ruta.string());
}

void escribir_propuesta_zip(const std::filesystem::path& ruta, std::string_view parte,
                            RegistroDePropuesta registro,
                            const std::vector<LineaDePropuesta>& lineas) {
    const std::string texto = texto_de(registro, lineas);
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(
        zip_open(ruta.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) throw std::runtime_error("no se pudo crear " + ruta.string());
    // libzip reads the buffer when the archive is closed, and frees it then.
    void* copia = std::malloc(texto.size());
    if (copia == nullptr) throw std::bad_alloc();
    std::memcpy(copia, texto.data(), texto.size());
    zip_source_t* fuente = zip_source_buffer(zip.get(), copia, texto.size(), 1);
    // The source takes over the buffer only when it is created, so here it is still ours to free.
    if (fuente == nullptr) {
        std::free(copia);
        throw std::runtime_error("no se pudo preparar " + std::string(parte));
    }
    // Once added, the source belongs to the archive; if adding fails, freeing the source also
    // frees the buffer.
    if (zip_file_add(zip.get(), std::string(parte).c_str(), fuente, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(fuente);
        throw std::runtime_error("no se pudo agregar " + std::string(parte));
    }
    // A failed close leaves the archive open, so its error text can still be read before the
    // unwinding discards it.
    if (zip_close(zip.get()) != 0) {
        throw std::runtime_error(ruta.string() + ": " + zip_strerror(zip.get()));
    }
    // The successful close already freed the handle; releasing it keeps the deleter from
    // discarding it again.
    zip.release();
}

}  // namespace kestravo::guia
