/*
 * Reads a ZIP back through libzip so that tests can check each entry, and also loads the same file
 * as raw bytes, because the DOS time fields are wanted exactly as stored. Problems are recorded as
 * test failures, and what was gathered so far is returned. The two DOS functions pack a
 * modification time the same way, giving the values to compare the raw fields with.
 */
#include "run/zip_leido.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "platform/rutas.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

namespace kestravo::test {

namespace {

// Low byte first: 0x34 0x12 gives 0x1234. The casts to unsigned char keep bytes from 0x80 up from
// sign-extending into the high half. Both `at` and `at + 1` must lie inside the string.
std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::tm local(std::int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    return *std::localtime(&tt);  // the tests read archives one at a time
}

}  // namespace

ZipLeido leer_zip(const std::filesystem::path& ruta) {
    ZipLeido leido;
    int codigo = 0;
    // ZIP_CHECKCONS makes the open itself fail on an inconsistent archive. zip_discard closes
    // without writing anything back.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archivo(
        zip_open(plataforma::texto_de_ruta(ruta).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo), &zip_discard);
    if (!archivo) {
        ADD_FAILURE() << "libzip no abre " << ruta << " (código " << codigo << ")";
        return leido;
    }
    int largo_comentario = 0;
    leido.con_comentario =
        zip_get_archive_comment(archivo.get(), &largo_comentario, 0) != nullptr &&
        largo_comentario > 0;

    std::ifstream in(ruta, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const zip_int64_t n = zip_get_num_entries(archivo.get(), 0);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(n); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archivo.get(), i, 0, &st) != 0) {
            ADD_FAILURE() << "zip_stat_index " << i;
            continue;
        }
        EntradaZip e;
        e.nombre = st.name;
        e.metodo = st.comp_method;
        e.cifrado = st.encryption_method;
        e.hora = st.mtime;
        // Declared inside the loop, so each entry is closed before the archive it belongs to.
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(zip_fopen_index(archivo.get(), i, 0),
                                                             &zip_fclose);
        if (!f) {
            ADD_FAILURE() << "zip_fopen_index " << i << ": " << zip_strerror(archivo.get());
            continue;
        }
        e.contenido.resize(st.size);
        const zip_int64_t leidos = zip_fread(f.get(), e.contenido.data(), st.size);
        char sobra;
        // Reading past the end makes libzip check the CRC.
        if (leidos != static_cast<zip_int64_t>(st.size) || zip_fread(f.get(), &sobra, 1) != 0) {
            ADD_FAILURE() << "zip_fread " << i << ": " << zip_file_strerror(f.get());
        }
        // The local header of the first entry starts the file: signature, version, flags,
        // method, then time and date.
        if (i == 0 && bytes.size() >= 30 && bytes.compare(0, 4, "PK\x03\x04") == 0) {
            // Offset 10 is past the 4-byte signature and three 2-byte fields. Entries after the
            // first keep 0 in both DOS fields.
            e.hora_dos = le16(bytes, 10);
            e.fecha_dos = le16(bytes, 12);
        }
        leido.entradas.push_back(std::move(e));
    }
    return leido;
}

std::uint16_t hora_dos_local(std::int64_t t) {
    const std::tm c = local(t);
    // Five bits of hours, six of minutes, five of two-second units: 10:30:05 gives 20480 + 960 + 2
    // = 21442.
    return static_cast<std::uint16_t>(c.tm_hour << 11 | c.tm_min << 5 | c.tm_sec / 2);
}

std::uint16_t fecha_dos_local(std::int64_t t) {
    const std::tm c = local(t);
    // tm_year counts from 1900 and the DOS year from 1980; tm_mon starts at 0 and the DOS month at
    // 1. 5 January 2024 gives 44 << 9 | 1 << 5 | 5 = 22565. Seven bits of year reach 2107.
    return static_cast<std::uint16_t>((c.tm_year - 80) << 9 | (c.tm_mon + 1) << 5 | c.tm_mday);
}

}  // namespace kestravo::test
