/*
 * Converts paths between UTF-8 text and std::filesystem::path, and builds folder, joining and
 * comparison operations on that pair. Each takes UTF-8, works on the path form so that the
 * system's rules apply, and does not throw away a root.
 */
#include "platform/rutas.h"

namespace kestravo::plataforma {

namespace {

// "/" everywhere, and "\" too where it is the system's separator.
bool es_separador(char c) {
    return c == '/' || c == static_cast<char>(std::filesystem::path::preferred_separator);
}

}  // namespace

std::filesystem::path ruta_del_sistema(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string texto_de_ruta(const std::filesystem::path& ruta) {
    const std::u8string u8 = ruta.u8string();
    return std::string(u8.begin(), u8.end());
}

std::string carpeta_de(std::string_view ruta) {
    const std::filesystem::path p = ruta_del_sistema(ruta);
    if (!p.has_relative_path()) return texto_de_ruta(p);  // a root alone, or nothing
    std::filesystem::path carpeta = p.parent_path();
    // "a//b" gives "a/" here: separators that end a folder go, unless the folder is a root.
    std::string texto = texto_de_ruta(carpeta);
    // For "/a" the folder and its root are both "/", so `raiz` is 1 and the loop below leaves the
    // separator alone.
    const std::size_t raiz = texto_de_ruta(carpeta.root_path()).size();
    while (texto.size() > raiz && es_separador(texto.back())) texto.pop_back();
    return texto;
}

std::string unir(std::string_view carpeta, std::string_view nombre) {
    if (carpeta.empty()) return std::string(nombre);
    return texto_de_ruta(ruta_del_sistema(carpeta) / ruta_del_sistema(nombre));
}

bool mismo_archivo(std::string_view a, std::string_view b) {
    const std::filesystem::path ra = ruta_del_sistema(a);
    const std::filesystem::path rb = ruta_del_sistema(b);
    std::error_code ec;
    // `equivalent` asks the file system, so links are seen through; for files that are not there
    // it returns false and the paths are compared instead.
    if (std::filesystem::equivalent(ra, rb, ec)) return true;
    const std::filesystem::path absoluta_a = std::filesystem::absolute(ra, ec).lexically_normal();
    // Without an absolute form, only identical texts count as the same file.
    if (ec) return a == b;
    const std::filesystem::path absoluta_b = std::filesystem::absolute(rb, ec).lexically_normal();
    if (ec) return a == b;
    return absoluta_a == absoluta_b;
}

}  // namespace kestravo::plataforma
