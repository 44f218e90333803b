#pragma once

#include <string>

namespace kestravo {

// A file created under a temporary name beside `destino` and renamed over it only once it
// is complete, so a failed write never leaves half a file in place of a good one. Until
// `confirmar` succeeds, the destructor removes the temporary file.
class ArchivoTemporal {
public:
    // Creates the temporary file; a failure is a Fallo naming `destino`
    // (archivo_no_encontrado when its folder does not exist).
    explicit ArchivoTemporal(std::string destino);
    ~ArchivoTemporal();
    ArchivoTemporal(const ArchivoTemporal&) = delete;
    ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;

    int fd() const { return fd_; }
    const std::string& ruta() const { return temporal_; }

    // Closes the descriptor, reporting a failed close (often the first sign of a failed
    // write) as a Fallo.
    void cerrar();
    // Closes if needed and renames the file over the destination.
    void confirmar();

    // Raises the Fallo for system error `codigo` while writing the destination.
    [[noreturn]] void fallar(int codigo) const;

private:
    std::string destino_;
    std::string temporal_;
    int fd_ = -1;
};

}  // namespace kestravo
