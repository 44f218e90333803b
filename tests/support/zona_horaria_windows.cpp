/*
 * Swaps TZ and later restores it through the Microsoft C runtime.
 */
#include <cstdlib>
#include <ctime>

#include "support/zona_horaria.h"

namespace kestravo::test {

ZonaHoraria::ZonaHoraria(const std::string& tz) {
    if (const char* actual = std::getenv("TZ")) previa_ = actual;
    _putenv_s("TZ", tz.c_str());
    // Makes the runtime reread TZ for later local-time conversions.
    _tzset();
}

ZonaHoraria::~ZonaHoraria() {
    _putenv_s("TZ", previa_ ? previa_->c_str() : "");  // an empty value removes it
    _tzset();
}

}  // namespace kestravo::test
