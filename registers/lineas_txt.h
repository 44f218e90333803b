#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/memoria.h"

namespace kestravo {

// The record lines of a register in the bytes the TXT file holds: each line followed by
// CR LF, in sheet order. Lines are built in place, field by field, so the file can be
// written from this buffer without another copy.
class LineasTxt {
public:
    // Starts a new record line; fields are then appended with `campo`.
    void empezar_linea() {
        unir();  // a line added after taken ones goes after them
        inicio_linea_ = contenido_.size();
        campos_ = 0;
    }
    // Appends the "|" before every field but the first and returns the buffer to render
    // the field into.
    std::string& campo() {
        if (campos_++ > 0) contenido_.push_back('|');
        return contenido_;
    }
    void terminar_linea() {
        contenido_.append("\r\n");
        ++cantidad_;
    }
    // Drops the line being built (a refused row).
    void descartar_linea() { contenido_.resize(inicio_linea_); }

    void reservar(std::size_t bytes) {
        contenido_.reserve(bytes);
        // Reserved, not yet written: the register's hundreds of megabytes take large pages.
        plataforma::preferir_paginas_grandes(contenido_.data(), contenido_.capacity());
    }
    // Takes the lines of `otras` to follow these. They are joined to these bytes only when
    // the content is first read, which the job does once the sheet has been freed: the two
    // halves of a large register never sit in memory beside a second copy and the sheet.
    void agregar(LineasTxt&& otras) {
        otras.unir();
        if (pendiente_.empty()) {
            pendiente_ = std::move(otras.contenido_);
        } else {
            pendiente_ += otras.contenido_;
        }
        cantidad_ += otras.cantidad_;
    }

    std::size_t cantidad() const { return cantidad_; }
    const std::string& contenido() const {
        unir();
        return contenido_;
    }
    std::size_t tamano() const { return contenido_.size() + pendiente_.size(); }

    // The record line `i` without its line end; for tests and diagnostics (linear scan).
    std::string_view linea(std::size_t i) const;

private:
    void unir() const {
        if (pendiente_.empty()) return;
        contenido_ += pendiente_;
        std::string().swap(pendiente_);
    }

    // Joining is not a change anyone can see: the content read is the same either way.
    mutable std::string contenido_;
    mutable std::string pendiente_;
    std::size_t inicio_linea_ = 0;
    std::size_t campos_ = 0;
    std::size_t cantidad_ = 0;
};

}  // namespace kestravo
