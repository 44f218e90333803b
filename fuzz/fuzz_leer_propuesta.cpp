// libFuzzer target: any bytes given as SUNAT's proposal must be read or refused with a
// FalloPropuesta; never crash, hang, leak or exhaust memory. The first byte chooses how the
// rest reaches the reader: as the file itself, as the one part of a ZIP, as that ZIP behind a
// split-archive marker, or cut in two parts of a ZIP; so mutations reach the line reader
// also through the archive, whose checksums would otherwise stop them. What is read must
// hold together: documents in part and line order, their texts within the line's bounds.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/decodificacion.h"
#include "conciliacion/propuesta.h"
#include "fuzz/archivo_en_memoria.h"

namespace {

// A ZIP of `partes`, Deflate-compressed, built in memory; empty if libzip fails.
std::string zip_de(const std::vector<std::string_view>& partes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (memoria == nullptr) return {};
    zip_source_keep(memoria);
    std::string bytes;
    zip_t* z = zip_open_from_source(memoria, ZIP_TRUNCATE, nullptr);
    bool listo = z != nullptr;
    for (std::size_t i = 0; listo && i < partes.size(); ++i) {
        zip_source_t* s = zip_source_buffer(z, partes[i].data(), partes[i].size(), 0);
        const std::string nombre = "parte" + std::to_string(i + 1) + ".txt";
        listo = s != nullptr && zip_file_add(z, nombre.c_str(), s, 0) >= 0;
        if (!listo && s != nullptr) zip_source_free(s);
    }
    if (z != nullptr && (!listo || zip_close(z) != 0)) {
        zip_discard(z);
        listo = false;
    }
    if (listo && zip_source_open(memoria) == 0) {
        char trozo[4096];
        for (zip_int64_t n; (n = zip_source_read(memoria, trozo, sizeof trozo)) > 0;) {
            bytes.append(trozo, static_cast<std::size_t>(n));
        }
        zip_source_close(memoria);
    }
    zip_source_free(memoria);
    return bytes;
}

void comprobar(const kestravo::Propuesta& p) {
    const kestravo::DocumentoPropuesta* anterior = nullptr;
    for (const kestravo::DocumentoPropuesta& d : p.documentos) {
        if (d.parte >= p.partes.size() || d.linea < 2) __builtin_trap();
        if (anterior && (d.parte < anterior->parte || (d.parte == anterior->parte && d.linea <= anterior->linea))) {
            __builtin_trap();
        }
        if (!d.fecha_emision.ok() || d.fecha_emision_texto().size() != 10) __builtin_trap();
        // Every text is decoded: UTF-8 whatever the bytes were.
        for (std::size_t t = 0; t < kestravo::DocumentoPropuesta::kTextos; ++t) {
            if (!kestravo::es_utf8(d.texto(static_cast<kestravo::DocumentoPropuesta::Texto>(t)))) __builtin_trap();
        }
        anterior = &d;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    if (tamano == 0) return 0;
    const std::string_view resto(reinterpret_cast<const char*>(datos) + 1, tamano - 1);
    std::string contenido;
    switch (datos[0] % 4) {
        case 0: contenido = resto; break;
        case 1: contenido = zip_de({resto}); break;
        case 2: contenido = std::string("PK\x07\x08", 4) + zip_de({resto}); break;
        default: {
            const std::size_t mitad = resto.find('\n', resto.size() / 2);
            const std::size_t corte = mitad == std::string_view::npos ? resto.size() : mitad + 1;
            contenido = zip_de({resto.substr(0, corte), resto.substr(corte)});
        }
    }
    const ArchivoEnMemoria archivo(contenido);
    const std::vector<std::string> rutas = {archivo.ruta()};
    try {
        const kestravo::Propuesta entera = kestravo::leer_propuesta(rutas);
        comprobar(entera);
        // Fed a few bytes at a time the reader must come to the same documents.
        const kestravo::Propuesta de_a_poco = kestravo::leer_propuesta(rutas, {.trozo = 7});
        if (entera.documentos.size() != de_a_poco.documentos.size()) __builtin_trap();
        for (std::size_t i = 0; i < entera.documentos.size(); ++i) {
            const auto& a = entera.documentos[i];
            const auto& b = de_a_poco.documentos[i];
            if (a.linea != b.linea || a.total != b.total || a.car_sunat() != b.car_sunat() ||
                a.razon_social() != b.razon_social()) {
                __builtin_trap();
            }
        }
    } catch (const kestravo::FalloPropuesta&) {
    }
    return 0;
}
