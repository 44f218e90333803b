/*
 * Saves, replaces and restores TZ through the POSIX environment calls.
 */
#include <cstdlib>
#include <ctime>

#include "support/zona_horaria.h"

namespace kestravo::test {

ZonaHoraria::ZonaHoraria(const std::string& tz) {
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    if (const char* actual = std::getenv("TZ")) previa_ = actual;
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
}

ZonaHoraria::~ZonaHoraria() {
    if (previa_) {
        ::setenv("TZ", previa_->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace kestravo::test
