/*
 * Loads or counts the first worksheet of a workbook. Both entries run leer_cuadricula, which
 * checks the file format, opens the package, reads the workbook part, then the styles and shared
 * strings it names, and last the worksheet, which is read with all of these at hand. Loading then
 * hands the grid and its text store together to asentar_hoja, while counting uses only the row
 * total.
 */
#include "sheet/leer_hoja.h"

#include "sheet/asentar_tipos.h"
#include "sheet/base/fallo.h"
#include "sheet/parts/shared_strings.h"
#include "sheet/parts/styles.h"
#include "sheet/parts/workbook_parts.h"
#include "sheet/parts/worksheet_reader.h"
#include "sheet/zip/formato_archivo.h"
#include "sheet/zip/zip_package.h"

namespace kestravo {

namespace {

constexpr std::string_view kWorkbookPart = "xl/workbook.xml";

// Returns normally only for a package; the other two formats throw different failure kinds, so the
// user learns whether to convert the file or choose another.
void exigir_paquete_de_excel(const std::string& ruta) {
    switch (reconocer_formato(ruta)) {
        case FormatoArchivo::paquete: return;
        case FormatoArchivo::antiguo:
            throw Fallo(TipoFallo::error_lectura,
                        "El archivo '" + ruta +
                            "' es un libro de Excel antiguo (.xls) o protegido con contraseña; "
                            "solo se pueden leer libros .xlsx sin contraseña. Guárdelo como "
                            "\"Libro de Excel (.xlsx)\" e inténtelo de nuevo.");
        case FormatoArchivo::invalido:
            throw Fallo(TipoFallo::valor_invalido,
                        "El archivo '" + ruta + "' no es un libro de Excel (.xlsx).");
    }
}

SheetGrid leer_cuadricula(const std::string& ruta, const ReadOptions& opciones, TextStore& textos,
                          bool solo_contar) {
    exigir_paquete_de_excel(ruta);
    const ZipPackage paquete(ruta, ruta);
    // An archive can hold anything, so this part is what tells a workbook from other compressed
    // files.
    if (!paquete.has_part(kWorkbookPart)) {
        throw Fallo(TipoFallo::error_lectura,
                    "El archivo '" + ruta + "' es un archivo comprimido, pero no un libro de Excel "
                    "(.xlsx): no contiene xl/workbook.xml.");
    }
    // A chunk size of 0 is raised to 1, so every read asks for at least one byte.
    const std::size_t bloque = opciones.chunk_size == 0 ? 1 : opciones.chunk_size;
    const WorkbookInfo libro = read_workbook(paquete, bloque, ruta);
    const DateFormats fechas =
        DateFormats::read(paquete, libro.styles ? &*libro.styles : nullptr, bloque, ruta);
    // Counting needs no string contents, so it asks for flags only.
    const SharedStrings compartidos = SharedStrings::read(
        paquete, libro.shared_strings ? &*libro.shared_strings : nullptr, bloque, ruta, textos,
        solo_contar ? SharedStrings::Mode::flags_only : SharedStrings::Mode::texts);
    const WorksheetContext contexto{compartidos, fechas, libro.date1904, textos, solo_contar};
    return read_worksheet(paquete, libro.first_worksheet, {bloque, opciones.row_run_size}, ruta,
                          contexto);
}

}  // namespace

Hoja leer_hoja(const std::string& ruta, const std::vector<std::string>& columnas_como_texto,
               ReadOptions opciones) {
    TextStore textos;
    SheetGrid cuadricula = leer_cuadricula(ruta, opciones, textos, false);
    return asentar_hoja(std::move(cuadricula), std::move(textos), columnas_como_texto);
}

std::size_t contar_filas(const std::string& ruta, ReadOptions opciones) {
    TextStore textos;
    const SheetGrid cuadricula = leer_cuadricula(ruta, opciones, textos, true);
    // The first row is the header and is not counted: 101 rows give 100, and 1 gives 0. Zero is
    // handled apart because the unsigned subtraction would wrap.
    return cuadricula.rows == 0 ? 0 : cuadricula.rows - 1;
}

}  // namespace kestravo
