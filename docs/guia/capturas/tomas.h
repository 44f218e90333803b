#pragma once

#include <QString>
#include <span>
#include <string_view>

namespace kestravo::guia {

class Estudio;

// One picture of the guide and how it is taken: with the guide's example data, through the
// windows' own members, as capturas.txt describes it.
struct Toma {
    std::string_view nombre;  // the file under img/, as capturas.txt names it
    void (*tomar)(Estudio& estudio, const QString& nombre);
};

std::span<const Toma> tomas();

}  // namespace kestravo::guia
