#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sheet/zip/zip_package.h"

namespace kestravo {

// What the workbook part and its relationships say about where things are.
struct WorkbookInfo {
    std::string first_worksheet;  // part name of the first worksheet in workbook order
    bool date1904 = false;        // the 1904 date system
    std::optional<std::string> styles;
    std::optional<std::string> shared_strings;
};

// Reads xl/workbook.xml and its relationships. A workbook without worksheets, or whose
// relationship points outside the package, is an error_lectura Fallo.
WorkbookInfo read_workbook(const ZipPackage& package, std::size_t chunk_size,
                           const std::string& shown_path);

// `target` of a relationship of a part in `base_dir` ("xl/"), as a package part name;
// nullopt when it leaves the package.
std::optional<std::string> resolve_target(std::string_view base_dir, std::string_view target);

}  // namespace kestravo
