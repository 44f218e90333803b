// libFuzzer target: any bytes given as a workbook must load, or fail with a Fallo; never
// crash, hang, leak or exhaust memory. Whatever loads goes through the pre-upload review
// of every register, which must take any sheet.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/archivo_en_memoria.h"
#include "revision/perfiles.h"
#include "revision/revision.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    const ArchivoEnMemoria archivo({reinterpret_cast<const char*>(datos), tamano});
    try {
        const kestravo::Hoja hoja = kestravo::leer_hoja(archivo.ruta(), {"NUMERO DOC."});
        const std::size_t filas = kestravo::contar_filas(archivo.ruta());
        if (filas != hoja.num_filas()) __builtin_trap();  // the two readings must agree
        for (const auto* perfil : {&kestravo::revision_compras(), &kestravo::revision_ventas(),
                                   &kestravo::revision_no_domiciliado()}) {
            const kestravo::Revision r = kestravo::revisar(hoja, *perfil, "20123456786", "202603");
            // Every row is counted once in the grand total, but the rows without a document,
            // each observed once instead.
            std::size_t vacias = 0;
            for (const kestravo::Observacion& o : r.observaciones) vacias += o.regla == "fila-vacia";
            if (r.resumen.empty() || r.resumen.back().documentos + vacias != hoja.num_filas()) {
                __builtin_trap();
            }
        }
    } catch (const kestravo::Fallo&) {
    }
    return 0;
}
