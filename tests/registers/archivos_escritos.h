#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kestravo::test {

// What a run left on disk, read back for the tests.

// The bytes of the file at `ruta`; empty when it cannot be read.
inline std::string leer_archivo(const std::filesystem::path& ruta) {
    std::ifstream in(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the entries of `carpeta`, sorted.
inline std::vector<std::string> archivos_en(const std::filesystem::path& carpeta) {
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
        nombres.push_back(e.path().filename().string());
    }
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// Every entry of the ZIP archive at `ruta` as (name, inflated bytes), in archive order;
// records a test failure and returns nothing when libzip cannot open it. Defined in
// archivos_escritos.cpp, which the libzip-linked test binary holds.
std::vector<std::pair<std::string, std::string>> entradas_zip(const std::filesystem::path& ruta);

}  // namespace kestravo::test
