#pragma once

// The workbook's styles, read for one thing: which cell styles show a number as a date.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/zip/zip_package.h"

namespace kestravo {

// Whether a number format code shows a date or a time: its first section holds a
// d, m, y, h or s outside quoted text, escapes, fill/space pairs and bracketed parts
// (colours, conditions, locales); elapsed-time brackets such as [h] count as time.
bool es_formato_fecha(std::string_view codigo);

// For every cell style (the `s` of a cell) whether its number format is a date or time.
class DateFormats {
public:
    DateFormats() = default;
    // Reads the styles part; an absent part means no date formats.
    static DateFormats read(const ZipPackage& package, const std::string* part,
                            std::size_t chunk_size, const std::string& shown_path);

    bool is_date(std::size_t style) const {
        return style < date_styles_.size() && date_styles_[style];
    }

private:
    std::vector<bool> date_styles_;
};

}  // namespace kestravo
