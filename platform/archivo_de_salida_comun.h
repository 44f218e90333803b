#pragma once

#include <string>
#include <string_view>

// Shared by the two systems' ArchivoDeSalida; not for use elsewhere.
namespace kestravo::plataforma::detalle {

// The file a direct write to `destino` reaches: symbolic links followed, a dangling one to
// the file it names.
std::string destino_real(std::string_view destino);

// A fresh name beside `destino` for its temporary file.
std::string nombre_temporal(const std::string& destino);

// Attempts at a free temporary name before giving up.
inline constexpr int kIntentos = 100;

}  // namespace kestravo::plataforma::detalle
