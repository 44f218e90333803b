#pragma once

#include <optional>
#include <string>

namespace kestravo::test {

// Sets the process's time zone (the TZ variable, in its POSIX form such as "PET5") for as
// long as it lives, then puts back the one before.
class ZonaHoraria {
public:
    explicit ZonaHoraria(const std::string& tz);
    ~ZonaHoraria();
    ZonaHoraria(const ZonaHoraria&) = delete;
    ZonaHoraria& operator=(const ZonaHoraria&) = delete;

private:
    std::optional<std::string> previa_;
};

}  // namespace kestravo::test
