#pragma once

#include <filesystem>

namespace kestravo::test {

// Where the build put the things the tests use. Kept out of the compile lines, which must
// not name the checkout's folder, so that a compiler cache shared by clones in different
// folders still hits.
std::filesystem::path carpeta_de_datos();     // tests/data in the source tree
std::filesystem::path convertidor_compilado();  // the kestravo-convert of this build
std::filesystem::path carpeta_de_la_guia();     // docs/guia in the source tree: its pages

}  // namespace kestravo::test
