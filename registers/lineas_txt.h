#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestravo {

// Where a register's record lines go: whole lines, in sheet order, a block at a time.
class DestinoDeLineas {
public:
    virtual ~DestinoDeLineas() = default;
    // `lineas` holds `cantidad` lines, each followed by CR LF.
    virtual void agregar(std::string_view lineas, std::size_t cantidad) = 0;
};

// Record lines in the bytes the TXT file holds: each line followed by CR LF, in sheet
// order. Lines are built in place, field by field, so they can be written from this buffer
// without another copy.
class LineasTxt : public DestinoDeLineas {
public:
    // Starts a new record line; fields are then appended with `campo`.
    void empezar_linea() {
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

    void reservar(std::size_t bytes) { contenido_.reserve(bytes); }
    // Empties the lines, keeping the memory for the next ones.
    void vaciar() {
        contenido_.clear();
        cantidad_ = 0;
    }
    void agregar(std::string_view lineas, std::size_t cantidad) override {
        contenido_.append(lineas);
        cantidad_ += cantidad;
    }

    std::size_t cantidad() const { return cantidad_; }
    const std::string& contenido() const { return contenido_; }
    std::size_t tamano() const { return contenido_.size(); }

    // The record line `i` without its line end; for tests and diagnostics (linear scan).
    std::string_view linea(std::size_t i) const;

private:
    std::string contenido_;
    std::size_t inicio_linea_ = 0;
    std::size_t campos_ = 0;
    std::size_t cantidad_ = 0;
};

}  // namespace kestravo
