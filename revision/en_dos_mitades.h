#pragma once

#include <cstddef>
#include <future>
#include <system_error>

namespace kestravo {

// Runs `trabajo(desde, hasta, mitad)` for the second half of `filas` rows on another core
// (mitad 1) and for the first half here (mitad 0); both here, one after the other, when no
// thread can be started. The review only reads the sheet, so its passes over the rows split
// this way, each half writing to its own results.
template <class Trabajo>
void en_dos_mitades(std::size_t filas, const Trabajo& trabajo) {
    const std::size_t mitad = filas / 2;
    std::future<void> otro_nucleo;
    try {
        otro_nucleo = std::async(std::launch::async, [&] { trabajo(mitad, filas, 1); });
    } catch (const std::system_error&) {
        trabajo(mitad, filas, 1);
    }
    trabajo(0, mitad, 0);
    if (otro_nucleo.valid()) otro_nucleo.get();
}

}  // namespace kestravo
