/*
 * Streams a worksheet part through a cell reader into a grid builder and returns the filled grid.
 * A nonzero row run size sends the inflated bytes through ParallelRows; otherwise parse_part
 * drives the reader on the calling thread. XML and cell errors from both routes are handled in one
 * place.
 */
#include "sheet/parts/worksheet_reader.h"

#include "sheet/base/fallo.h"
#include "sheet/parts/part_reader.h"
#include "sheet/parts/worksheet_cells.h"
#include "sheet/parts/worksheet_runs.h"
#include "sheet/xml/fast_xml_tokenizer.h"

namespace kestravo {

SheetGrid read_worksheet(const ZipPackage& package, const std::string& part,
                         const WorksheetReadOptions& options, const std::string& shown_path,
                         const WorksheetContext& context) {
    SheetGrid grid;
    const auto read = [&](auto&& parse) {
        // A second attempt after an encoding error must not inherit cells or arena blocks from the
        // first.
        grid = SheetGrid{};
        GridBuilder builder(context, grid);
        CellReader<GridBuilder> reader(context, builder);
        parse(reader, builder);
        // Content last in row 5 and stored blanks in row 9 give 5 rows, with row 9's width
        // ignored.
        builder.finish();
    };
    const auto on_one_thread = [&] {
        read([&](CellReader<GridBuilder>& reader, GridBuilder&) {
            parse_part(package, part, options.chunk_size, reader, shown_path);
        });
    };
    // Encloses the inner handler too, so errors thrown by the single-thread retry are also
    // translated below.
    try {
        if (options.row_run_size == 0) {
            on_one_thread();
        } else {
            try {
                read([&](CellReader<GridBuilder>& reader, GridBuilder& builder) {
                    ParallelRows rows(context, reader, builder, options.chunk_size, options.row_run_size);
                    package.read_part(part, options.chunk_size,
                                      [&](const char* data, std::size_t size) { rows.take(data, size); });
                    // Waits for runs still queued, so it must precede builder.finish().
                    rows.finish();
                });
            } catch (const XmlEncodingError&) {
                // Raised before any event, for a part not in UTF-8: parse_part reads it with
                // expat, on one thread.
                on_one_thread();
            }
        }
    } catch (const XmlError& e) {
        fail_damaged_part(part, shown_path, e);
    } catch (const CellError& e) {
        throw Fallo(TipoFallo::error_lectura,
                    "La hoja del libro '" + shown_path + "' no se puede leer: " + e.what() + ".");
    }
    return grid;
}

}  // namespace kestravo
