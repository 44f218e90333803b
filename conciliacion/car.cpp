/*
 * Builds a CAR by appending four fixed-width fields in order, and picks whose number identifies
 * the issuer of a purchase.
 */
#include "conciliacion/car.h"

namespace kestravo {

namespace {

void agregar_ajustado(std::string& destino, std::string_view parte, std::size_t ancho) {
    // Testing the length first keeps the subtraction below from wrapping around: F0012 at width 4
    // leaves 0012.
    if (parte.size() >= ancho) {
        destino.append(parte.substr(parte.size() - ancho));
        return;
    }
    destino.append(ancho - parte.size(), '0');
    destino.append(parte);
}

}  // namespace

std::string codigo_car(std::string_view emisor, std::string_view tipo_cp, std::string_view serie,
                       std::string_view numero) {
    std::string car;
    car.reserve(27);
    agregar_ajustado(car, emisor, 11);
    agregar_ajustado(car, tipo_cp, 2);
    agregar_ajustado(car, serie, 4);
    agregar_ajustado(car, numero, 10);
    return car;
}

std::string_view emisor_de_compra(std::string_view tipo_cp, std::string_view proveedor,
                                  std::string_view contribuyente) {
    // The range compares text, so without the length test a code such as 500 would fall between 50
    // and 54.
    const bool propio = tipo_cp == "46" || (tipo_cp >= "50" && tipo_cp <= "54" && tipo_cp.size() == 2);
    return propio ? contribuyente : proveedor;
}

}  // namespace kestravo
