#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace kestravo::plataforma {

// An output written under a temporary name beside its destination and put in its place only
// once it is complete, so a failed write never leaves half a file where a good one was.
//
// It keeps the promises of a direct write: a destination that a direct open for writing
// would refuse (read-only, or held open by another program on Windows) is refused here too,
// before anything is written; an existing destination keeps its mode (its attributes on
// Windows), a new one gets what any new file gets; a symbolic link is written through, not
// replaced. Until `confirmar` succeeds, the destructor removes the temporary file.
//
// Every failure is an ErrorDeSistema with the system's reason.
class ArchivoDeSalida {
public:
    explicit ArchivoDeSalida(std::string_view destino);  // UTF-8
    ~ArchivoDeSalida();
    ArchivoDeSalida(const ArchivoDeSalida&) = delete;
    ArchivoDeSalida& operator=(const ArchivoDeSalida&) = delete;

    void escribir(std::string_view bytes);
    // The next `escribir` writes from byte `posicion` on (at most the bytes written so far):
    // for a format whose header is written again once what follows it is known.
    void ir_a(std::uint64_t posicion);
    // The temporary file's modification time, which the destination takes over.
    std::time_t hora_de_modificacion() const;
    // Closes the temporary file, reporting a failed close (often the first sign of a failed
    // write). A library that writes by name may then write the file at `ruta_temporal`.
    void cerrar();
    const std::string& ruta_temporal() const { return temporal_; }  // UTF-8
    // Closes if needed and puts the temporary file in the destination's place.
    void confirmar();

private:
    std::string destino_;   // the file a direct write would reach, links followed
    std::string temporal_;
    bool existia_ = false;  // the destination existed when the write began
    std::uint32_t atributos_ = 0;  // then its mode (POSIX) or its attributes (Windows)
    std::intptr_t manejador_ = -1;
    // POSIX: the temporary file's folder, opened before the file is created in it and held
    // open, so that the file is removed from it even when the folder is moved or renamed
    // while the output is written (Windows refuses to move a folder that holds an open file).
    std::intptr_t carpeta_ = -1;
};

}  // namespace kestravo::plataforma
