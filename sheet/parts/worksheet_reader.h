#pragma once

// The worksheet part read into its grid, on one thread or with runs of rows on helper
// threads, to the same grid and the same failures.

#include <cstddef>
#include <string>

#include "sheet/parts/worksheet_grid.h"
#include "sheet/zip/zip_package.h"

namespace kestravo {

struct WorksheetReadOptions {
    std::size_t chunk_size;    // bytes inflated at a time
    std::size_t row_run_size;  // bytes of whole rows read at a time on a helper thread; 0: none
};

// Streams the worksheet part into a grid. A cell reference beyond XFD or row 1048576, a
// shared-text index out of range or an unreadable number is an error_lectura Fallo.
SheetGrid read_worksheet(const ZipPackage& package, const std::string& part,
                         const WorksheetReadOptions& options, const std::string& shown_path,
                         const WorksheetContext& context);

}  // namespace kestravo
