#pragma once

// The loader's entry: the first worksheet of a workbook read into a Hoja, or its rows
// counted. Its layers are the folders beside this file: zip/, xml/, parts/, store/.

#include <cstddef>
#include <string>
#include <vector>

#include "sheet/hoja.h"

namespace kestravo {

// How the worksheet part is fed to the XML tokenizer. Tests shrink the chunk to one byte
// so every token boundary is exercised.
struct ReadOptions {
    std::size_t chunk_size = 256 * 1024;
    // The worksheet's rows are read this many bytes at a time on helper threads (tests
    // make runs of a row or two); 0 reads them all on one thread.
    std::size_t row_run_size = 256 << 10;
};

// Loads the first worksheet of the workbook at `ruta` (as typed). The columns named in
// `columnas_como_texto` are read as text; a listed name the sheet lacks is ignored.
// Fails with a Fallo: valor_invalido, archivo_no_encontrado or error_lectura.
Hoja leer_hoja(const std::string& ruta, const std::vector<std::string>& columnas_como_texto,
               ReadOptions opciones = {});

// The number of data rows `leer_hoja` gives for the same file; fails as it does.
std::size_t contar_filas(const std::string& ruta, ReadOptions opciones = {});

}  // namespace kestravo
