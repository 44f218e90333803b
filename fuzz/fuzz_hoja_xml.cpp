// libFuzzer target: the bytes are the worksheet XML of an otherwise ordinary workbook
// (shared strings, date styles), so mutations reach the cell reader directly instead of
// dying in the ZIP layer.
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"

namespace {

constexpr std::string_view kTipos =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>)";
constexpr std::string_view kLibro =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr/><sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// rId1 must match the r:id of the sheet in the workbook part. Targets are relative to xl/, so
// worksheets/sheet1.xml is the entry that receives the fuzzed bytes.
constexpr std::string_view kRelaciones =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
// A cell picks its format by position in cellXfs: s="1" gives the dd/mm/yyyy date format, s="0"
// and s="2" give number formats without dates.
constexpr std::string_view kEstilos =
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="4"/></cellXfs></styleSheet>)";
// Cells refer to these by index from 0: the header the reader is asked for, a text with leading
// zeros, a rich text run and an empty string. A mutated cell with t="s" and 0 can thus form the
// header row.
constexpr std::string_view kTextos =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>NUMERO DOC.</t></si><si><t>0012</t></si><si><r><t>NA</t></r></si><si><t></t></si></sst>)";

// The last argument of 0 leaves the bytes with the caller, and libzip reads them only on close, so
// they must stay alive until then. The constants do, and so does the fuzzer's input during its
// call.
bool agregar(zip_t* z, const char* nombre, const void* datos, std::size_t tamano) {
    zip_source_t* s = zip_source_buffer(z, datos, tamano, 0);
    if (s == nullptr) return false;
    if (zip_file_add(z, nombre, s, ZIP_FL_OVERWRITE) < 0) {
        // The archive takes the source only when the add succeeds.
        zip_source_free(s);
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    // libzip writes an archive beside its final name and renames it, so it needs a real
    // folder; memory-backed where there is one.
    static const std::string ruta = [] {
        // The process id keeps fuzzing jobs running in parallel from overwriting each other's
        // workbook. The path is worked out once per process, and each input then replaces the same
        // file.
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(base) + "/kestravo-fuzz-" + std::to_string(::getpid()) + ".xlsx";
    }();
    int error = 0;
    zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The chain stops at the first failure, including a failed open, so nothing is added to a null
    // archive.
    bool listo = z != nullptr && agregar(z, "[Content_Types].xml", kTipos.data(), kTipos.size()) &&
                 agregar(z, "xl/workbook.xml", kLibro.data(), kLibro.size()) &&
                 agregar(z, "xl/_rels/workbook.xml.rels", kRelaciones.data(), kRelaciones.size()) &&
                 agregar(z, "xl/styles.xml", kEstilos.data(), kEstilos.size()) &&
                 agregar(z, "xl/sharedStrings.xml", kTextos.data(), kTextos.size()) &&
                 agregar(z, "xl/worksheets/sheet1.xml", datos, tamano);
    if (z != nullptr) {
        // Closing is what writes the file. It is skipped when a part is missing, and since a
        // failed close leaves the handle open, both cases end in a discard and the reader is not
        // run.
        if (!listo || zip_close(z) != 0) {
            zip_discard(z);
            listo = false;
        }
    }
    if (listo) {
        try {
            const kestravo::Hoja hoja = kestravo::leer_hoja(ruta, {"NUMERO DOC."});
            // The full read and the row count must agree on any sheet that loads; a difference
            // traps so that libFuzzer records the input. A Fallo is an accepted refusal, while any
            // other exception escapes and counts as a crash.
            if (kestravo::contar_filas(ruta) != hoja.num_filas()) __builtin_trap();
        } catch (const kestravo::Fallo&) {
        }
    }
    return 0;
}
