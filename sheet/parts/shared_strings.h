#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sheet/store/cell_storage.h"
#include "sheet/zip/zip_package.h"

namespace kestravo {

// The workbook's shared texts, each stored once. Rich-text runs are joined; phonetic
// runs are not part of the text.
class SharedStrings {
public:
    enum class Mode { texts, flags_only };

    // Reads the part into `store` (ids from the store's current size on, in part order);
    // with flags_only nothing is stored, only whether each text is blank or missing.
    static SharedStrings read(const ZipPackage& package, const std::string* part,
                              std::size_t chunk_size, const std::string& shown_path,
                              TextStore& store, Mode mode);

    std::size_t size() const { return flags_.size(); }
    bool is_blank(std::size_t i) const { return flags_[i] & kBlank; }
    bool is_missing(std::size_t i) const { return flags_[i] & kMissing; }
    TextStore::Id id(std::size_t i) const { return static_cast<TextStore::Id>(first_id_ + i); }

private:
    static constexpr std::uint8_t kBlank = 1;    // the empty text: a blank cell
    static constexpr std::uint8_t kMissing = 2;  // one of the missing-value texts

    std::vector<std::uint8_t> flags_;
    std::size_t first_id_ = 0;
};

}  // namespace kestravo
