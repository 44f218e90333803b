#pragma once

#include <cstddef>
#include <future>
#include <system_error>

namespace kestravo {

// Runs `trabajo(desde, hasta, mitad)` for the second half of `n` items (rows, columns) on
// another core (mitad 1) and for the first half here (mitad 0); both here, one after the
// other, when no thread can be started. For passes whose halves share nothing they write:
// the review only reads the sheet and writes each half's results apart; settling a column
// touches that column alone.
template <class Trabajo>
void en_dos_mitades(std::size_t n, const Trabajo& trabajo) {
    const std::size_t mitad = n / 2;
    std::future<void> otro_nucleo;
    try {
        otro_nucleo = std::async(std::launch::async, [&] { trabajo(mitad, n, 1); });
    } catch (const std::system_error&) {
    }
    // A failure of the first half is the one reported, as when the halves run in order.
    trabajo(0, mitad, 0);
    if (otro_nucleo.valid()) {
        otro_nucleo.get();
    } else {
        trabajo(mitad, n, 1);
    }
}

}  // namespace kestravo
