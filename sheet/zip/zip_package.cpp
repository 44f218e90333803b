/*
 * Opens a ZIP archive through libzip, indexes its entries by normalized name, and streams single
 * entries to a callback. The constructor fills the index once, and lookups normalize the requested
 * name with the same function, so a change to it affects both sides. Unencrypted Deflate entries
 * are fetched compressed and inflated here, while others come already decoded from libzip. On both
 * paths one read callback applies the checks and is handed to read_ahead, which may run it on a
 * helper thread while the sink runs on the calling thread.
 */
#include "sheet/zip/zip_package.h"

#include <zip.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "sheet/base/fallo.h"
#include "sheet/zip/inflater.h"
#include "sheet/zip/libzip_helpers.h"
#include "sheet/zip/read_ahead.h"

namespace kestravo {

std::string ZipPackage::normalize(std::string_view name) {
    std::string n;
    n.reserve(name.size());
    for (char c : name) {
        if (c == '\\') c = '/';
        // Only ASCII capitals are folded, by range and without the locale, so the bytes of a UTF-8
        // name's other letters pass unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        n.push_back(c);
    }
    // Runs after the separators are unified, so a leading backslash goes too: "\XL\Book.xml"
    // becomes "/xl/book.xml" and then "xl/book.xml". An empty name, or one of slashes only, gives
    // the empty string.
    const auto first = n.find_first_not_of('/');
    return first == std::string::npos ? std::string() : n.substr(first);
}

ZipPackage::ZipPackage(const std::string& path, const std::string& shown_path)
    : shown_path_(shown_path) {
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive_ == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // Taken before zip_error_fini, which releases the message text that the error object owns.
        const std::string reason = zip_reason(&error);
        const bool vanished = code == ZIP_ER_NOENT;
        zip_error_fini(&error);
        if (vanished) {
            throw Fallo(TipoFallo::archivo_no_encontrado,
                        "No se encontró el archivo '" + shown_path_ + "'.");
        }
        throw Fallo(TipoFallo::error_lectura,
                    "No se pudo abrir el libro '" + shown_path_ + "': " + reason + ".");
    }
    const zip_int64_t entries = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name == nullptr) continue;
        // emplace leaves an existing key alone: with "A.xml" at index 0 and "a.xml" at index 3,
        // "a.xml" stays mapped to 0.
        index_.emplace(normalize(name), static_cast<std::uint64_t>(i));  // first one wins
    }
}

ZipPackage::~ZipPackage() {
    if (archive_ != nullptr) zip_discard(archive_);
}

std::optional<std::uint64_t> ZipPackage::find(std::string_view name) const {
    const auto it = index_.find(normalize(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

void ZipPackage::read_part(std::string_view name, std::size_t chunk_size,
                           const std::function<void(const char*, std::size_t)>& sink) const {
    const auto where = [&] {
        return "la parte '" + std::string(name) + "' del libro '" + shown_path_ + "'";
    };
    const auto index = find(name);
    if (!index) {
        throw Fallo(TipoFallo::error_lectura, "Falta " + where() + ".");
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A failed stat is not an error at this point: has() then answers false for whatever is asked,
    // and the entry is left to libzip's decoding.
    const bool known = zip_stat_index(archive_, *index, 0, &stat) == 0;
    const auto has = [&](zip_uint64_t fields) { return known && (stat.valid & fields) == fields; };
    // A plain Deflate entry is inflated here rather than by the archive library, which
    // inflates with zlib; anything else (stored, encrypted, another method) is left to it,
    // with its own checks and refusals.
    const bool inflate_here = has(ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC) &&
                              stat.comp_method == ZIP_CM_DEFLATE &&
                              stat.encryption_method == ZIP_EM_NONE;
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(archive_, *index, inflate_here ? ZIP_FL_COMPRESSED : 0));
    if (!file) {
        throw Fallo(TipoFallo::error_lectura,
                    "No se pudo leer " + where() + ": " + zip_reason(zip_get_error(archive_)) + ".");
    }
    const auto fread = [&](char* buffer, std::size_t capacity) {
        const zip_int64_t n = zip_fread(file.get(), buffer, capacity);
        if (n < 0) {
            throw Fallo(TipoFallo::error_lectura, "No se pudo leer " + where() + ": " +
                                                      zip_reason(zip_file_get_error(file.get())) +
                                                      ".");
        }
        return static_cast<std::size_t>(n);
    };
    // What the archive library would have said had it inflated the entry.
    const auto fail = [&](int code) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_reason(&error);
        zip_error_fini(&error);
        throw Fallo(TipoFallo::error_lectura, "No se pudo leer " + where() + ": " + reason + ".");
    };
    std::optional<Inflater> inflater;
    if (inflate_here) inflater.emplace(fread);
    // The declared size is the one bound known before inflating: a part that inflates past
    // it is damaged or hostile (a small file posing as gigabytes), and is refused.
    const bool declared = has(ZIP_STAT_SIZE);
    std::uint64_t delivered = 0;
    const auto read = [&](char* buffer, std::size_t capacity) {
        std::size_t n = 0;
        try {
            n = inflater ? inflater->read(buffer, capacity) : fread(buffer, capacity);
        } catch (const InflateError& e) {
            fail(e.kind == InflateError::Kind::cut ? ZIP_ER_EOF : ZIP_ER_COMPRESSED_DATA);
        }
        delivered += n;
        // Checked before the piece is returned, so the one that crosses the limit never reaches
        // the sink. With 1000 bytes declared and reads of 600, the second makes 1200 and throws.
        if (declared && delivered > stat.size) {
            throw Fallo(TipoFallo::error_lectura,
                        "No se pudo leer " + where() + ": ocupa más de lo que declara el archivo ZIP.");
        }
        // The checksum is complete only at the end, when the sink already has the data; a sink's
        // result therefore counts only once read_part returns normally.
        if (n == 0 && inflater && inflater->crc() != stat.crc) fail(ZIP_ER_CRC);
        return n;
    };
    // The callbacks refer to this frame's locals (file, inflater, delivered), so no read may
    // outlive this call.
    read_ahead(chunk_size, read, sink);
}

}  // namespace kestravo
