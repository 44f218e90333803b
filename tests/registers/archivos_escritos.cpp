/*
 * Reads a ZIP archive back through libzip, entry by entry, into pairs of name and contents held in
 * memory, so that a test can compare a whole archive with one expected list.
 */
#include "registers/archivos_escritos.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "platform/rutas.h"

namespace kestravo::test {

std::vector<std::pair<std::string, std::string>> entradas_zip(const std::filesystem::path& ruta) {
    int error = 0;
    // ZIP_CHECKCONS adds consistency checks to the open, so a malformed archive can fail here.
    zip_t* zip = zip_open(plataforma::texto_de_ruta(ruta).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip == nullptr) {
        ADD_FAILURE() << "no se pudo abrir " << ruta << " (libzip " << error << ")";
        return {};
    }
    std::vector<std::pair<std::string, std::string>> entradas;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        std::string bytes(st.size, '\0');
        if (zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        // The name is copied into the pair because libzip's string does not outlive zip_close.
        entradas.emplace_back(st.name, std::move(bytes));
    }
    zip_close(zip);
    return entradas;
}

}  // namespace kestravo::test
