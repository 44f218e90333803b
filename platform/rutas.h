#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestravo::plataforma {

// Paths travel through the program as UTF-8 text. These turn them into the system's own
// form and back: on Windows a path of narrow characters would go through the ANSI code
// page and garble «Año Ñandú».
std::filesystem::path ruta_del_sistema(std::string_view utf8);
std::string texto_de_ruta(const std::filesystem::path& ruta);

// The folder part of a path as typed, by the system's rules: a root ("/", "C:\",
// "\\servidor\recurso") stays in it, separators that end it go, a bare file name gives
// the empty text.
std::string carpeta_de(std::string_view ruta);

// `carpeta` joined with `nombre` by the system's rules; an empty `carpeta` gives `nombre`.
std::string unir(std::string_view carpeta, std::string_view nombre);

// Whether `a` and `b` name one file: also when reached by other names (a link, «..», the
// case of a Windows name); for a file not there, whether the two are one path once made
// absolute.
bool mismo_archivo(std::string_view a, std::string_view b);

}  // namespace kestravo::plataforma
