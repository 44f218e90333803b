#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sheet/base/valor_celda.h"
#include "sheet/parts/shared_strings.h"
#include "sheet/parts/styles.h"
#include "sheet/store/cell_storage.h"
#include "sheet/zip/zip_package.h"

namespace kestravo {

// A cell of row 1, kept apart because it names a column instead of holding data.
struct HeaderCell {
    enum class Kind { blank, error, value };
    Kind kind = Kind::blank;
    ValorCelda valor;        // numbers as reals; whole-ness is settled when naming
    std::string error_text;  // for Kind::error
};

// The worksheet as stored, before kinds are settled. Data cells are reals for every
// number, the empty value for blank, error and missing-value cells; a column may be
// shorter than the row count, its tail being blank.
struct SheetGrid {
    std::vector<HeaderCell> header;
    std::vector<CellColumn> columns;  // index 0 is the first data row (row 2)
    std::size_t rows = 0;             // rows kept, row 1 included: the last row with content
    std::size_t width = 0;            // widest kept row, from column A to its last stored cell
    // Where the long columns take their blocks; it goes with them into the sheet.
    std::shared_ptr<BlockArena> arena = std::make_shared<BlockArena>();
};

struct WorksheetContext {
    const SharedStrings& shared_strings;
    const DateFormats& date_formats;
    bool date1904;
    TextStore& store;
    bool count_only;  // track rows only; store no cell
};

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
