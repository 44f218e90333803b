#include "run/registro_en_disco.h"

#include "run/fallo_de_escritura.h"

namespace kestravo {

void RegistroEnDisco::abrir() {
    if (!archivo_) archivo_.emplace(ruta_);
}

void RegistroEnDisco::agregar(std::string_view lineas, std::size_t) {
    if (fallo_) return;
    try {
        abrir();
        archivo_->escribir(lineas);
    } catch (const plataforma::ErrorDeSistema& e) {
        fallo_ = fallo_de_escritura(ruta_, e);
        return;
    }
    compresor_.agregar(lineas);
}

RegistroEnDisco::Terminado RegistroEnDisco::terminar() {
    if (fallo_) throw *fallo_;
    try {
        abrir();  // a register without lines is an empty file
        Comprimido comprimido = compresor_.terminar();
        const std::time_t hora = archivo_->hora_de_modificacion();
        archivo_->confirmar();  // the destination keeps the time the archive entry takes
        return {hora, std::move(comprimido)};
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta_, e);
    }
}

}  // namespace kestravo
