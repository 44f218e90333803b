#pragma once

// What the fuzz targets share: the bytes of one input as a file the readers open by path,
// without touching the disk (a memory file reached by its /proc path).

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

class ArchivoEnMemoria {
public:
    explicit ArchivoEnMemoria(std::string_view bytes) : fd_(::memfd_create("entrada", MFD_CLOEXEC)) {
        std::size_t escritos = 0;
        while (fd_ >= 0 && escritos < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + escritos, bytes.size() - escritos);
            if (n <= 0) break;
            escritos += static_cast<std::size_t>(n);
        }
    }
    ~ArchivoEnMemoria() {
        if (fd_ >= 0) ::close(fd_);
    }
    ArchivoEnMemoria(const ArchivoEnMemoria&) = delete;
    ArchivoEnMemoria& operator=(const ArchivoEnMemoria&) = delete;
    std::string ruta() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};
