#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sheet/base/fallo.h"
#include "sheet/base/valor_celda.h"
#include "sheet/hoja.h"

namespace kestravo::test {

// A value as "kind payload" ("entero 12", "real 5 (5.0)", "texto \"0012\""), exact enough
// to tell 5 from 5.0 and 0.0 from -0.0; used to compare and report cell values.
std::string describe(const ValorCelda& v);

// Every row of `hoja` as described values.
std::vector<std::vector<std::string>> describe_rows(const Hoja& hoja);
// The same for rows given as values in a test.
std::vector<std::vector<std::string>> describe_rows(
    const std::vector<std::vector<ValorCelda>>& rows);

// Loads the workbook at `path` with the default chunk size and again one byte at a time,
// and checks that both give the same columns and values and that contar_filas, both ways,
// gives the same number of rows. Returns the first load. A Fallo escapes.
Hoja load_both_ways(const std::filesystem::path& path,
                    const std::vector<std::string>& columnas_como_texto = {});

// Loads `path` both ways expecting a failure: both loads must fail with the same kind and
// description, and contar_filas both ways with the same kind. Returns the failure of the
// first load, or nothing (after recording a test failure) when it did not fail.
std::optional<Fallo> failure_both_ways(const std::filesystem::path& path);

// contar_filas both ways, checked to agree.
std::size_t count_both_ways(const std::filesystem::path& path);

}  // namespace kestravo::test
