#pragma once

// What the readers of ZIP archives share about libzip: the owner of an opened entry and the
// words our messages give its errors.

#include <zip.h>

#include <string>

namespace kestravo {

struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The reason of a libzip error as a user reads it: the archive's own faults in Spanish, a
// system error as the system describes it.
std::string zip_reason(zip_error_t* error);

}  // namespace kestravo
