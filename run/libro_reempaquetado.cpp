/*
 * Reads one part out of a finished workbook, which is a ZIP archive, and rebuilds the workbook
 * with that part replaced by a stream deflated elsewhere. The other entries go across still
 * compressed, so their cost is a copy. libzip only records the entries as they are added; the
 * bytes move at `zip_close`, so the original archive and the sources must stay alive until then.
 */
#include "run/libro_reempaquetado.h"

#include <zip.h>

#include <memory>

#include "run/destino_zip.h"
#include "run/fallo_de_escritura.h"
#include "run/fuente_comprimida.h"

namespace kestravo {

namespace {

// Discarding closes an archive without writing any change, which suits both the one only read and
// a new one abandoned by an exception.
struct Descartar {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archivo = std::unique_ptr<zip_t, Descartar>;

struct Cerrar {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

Archivo abrir(const std::string& libro, const std::string& ruta) {
    int codigo = 0;
    Archivo archivo(zip_open(libro.c_str(), ZIP_RDONLY, &codigo));
    if (!archivo) {
        // A failed `zip_open` leaves no archive to ask for its error, only a code, so the error is
        // built from it.
        zip_error_t error;
        zip_error_init_with_code(&error, codigo);
        const std::string razon = razon_de_libzip(&error);
        zip_error_fini(&error);
        throw fallo_de_escritura(ruta, razon);
    }
    return archivo;
}

}  // namespace

std::string leer_parte(const std::string& libro, std::string_view parte, const std::string& ruta) {
    const Archivo archivo = abrir(libro, ruta);
    const std::string nombre(parte);
    zip_stat_t st;
    std::unique_ptr<zip_file_t, Cerrar> entrada;
    // The size must be known before reading, since it sets the length of the string to fill.
    if (zip_stat(archivo.get(), nombre.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0) {
        entrada.reset(zip_fopen(archivo.get(), nombre.c_str(), 0));
    }
    if (!entrada) throw fallo_de_escritura(ruta, razon_de_libzip(zip_get_error(archivo.get())));
    std::string contenido(st.size, '\0');
    // A count below the size is a failure too, so a part cut short is never returned.
    if (zip_fread(entrada.get(), contenido.data(), contenido.size()) != static_cast<zip_int64_t>(st.size)) {
        throw fallo_de_escritura(ruta, razon_de_libzip(zip_file_get_error(entrada.get())));
    }
    return contenido;
}

void reempaquetar(const std::string& origen, std::string_view parte, const Comprimido& contenido,
                  plataforma::ArchivoDeSalida& salida, const std::string& ruta) {
    const Archivo fuente = abrir(origen, ruta);
    // Both read by libzip when the new archive is closed, so they are made before it.
    FuenteComprimida comprimida(contenido);
    DestinoZip destino(salida);
    Archivo nuevo(destino.abrir(ruta));
    const auto fallar = [&] { return destino.fallo(ruta, zip_get_error(nuevo.get())); };
    const zip_int64_t partes = zip_get_num_entries(fuente.get(), 0);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(partes); ++i) {
        zip_stat_t st;
        if (zip_stat_index(fuente.get(), i, ZIP_FL_ENC_RAW, &st) != 0) {
            throw fallo_de_escritura(ruta, razon_de_libzip(zip_get_error(fuente.get())));
        }
        const bool es_la_parte = std::string_view(st.name) == parte;
        // From byte 0 to the end: the stored bytes, copied without inflating them.
        zip_source_t* datos = es_la_parte ? comprimida.para(nuevo.get())
                                          : zip_source_zip(nuevo.get(), fuente.get(), i, 0, 0, -1);
        if (datos == nullptr) throw fallar();
        const zip_int64_t indice = zip_file_add(nuevo.get(), st.name, datos, 0);
        if (indice < 0) {
            // libzip takes ownership of the source only when the add succeeds; until then it is
            // ours to free.
            zip_source_free(datos);
            throw fallar();
        }
        // A new entry would otherwise get the current time instead of the original's.
        if ((st.valid & ZIP_STAT_MTIME) != 0 &&
            zip_file_set_mtime(nuevo.get(), static_cast<zip_uint64_t>(indice), st.mtime, 0) != 0) {
            throw fallar();
        }
    }
    // A failed close leaves the archive open, so `nuevo` still owns it and discards it; only a
    // successful one frees it, and discarding it again would be a double free.
    if (zip_close(nuevo.get()) != 0) throw fallar();
    static_cast<void>(nuevo.release());  // closed: nothing left to discard
}

}  // namespace kestravo
