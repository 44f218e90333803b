#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "run/escritura.h"
#include "sheet/helper_threads.h"

struct libdeflate_compressor;

namespace kestravo {

// Deflates a content given a part at a time: every `tamano_pieza` bytes become a piece
// deflated on a helper thread (at most `hilos` at once) while the next ones come, and the
// pieces are chained into one Deflate stream. The stream depends on the content and the
// piece size only, not on how the content was handed over nor on the threads.
class CompresorEnPiezas {
public:
    CompresorEnPiezas(std::size_t tamano_pieza, std::size_t hilos);
    ~CompresorEnPiezas();
    CompresorEnPiezas(const CompresorEnPiezas&) = delete;
    CompresorEnPiezas& operator=(const CompresorEnPiezas&) = delete;

    void agregar(std::string_view datos);
    // The whole content deflated, with its CRC and size.
    Comprimido terminar();

private:
    using Pieza = Comprimido::Pieza;
    struct LiberarCompresor {
        void operator()(libdeflate_compressor* c) const;
    };
    // What deflating a piece needs besides its bytes, kept from piece to piece: the
    // compressor holds 650 KiB of tables, and the stream is written to `salida` before its
    // exact size is copied to the pieces' memory.
    struct Taller {
        std::unique_ptr<libdeflate_compressor, LiberarCompresor> compresor;
        std::unique_ptr<char[]> salida;
        std::size_t capacidad = 0;
    };

    Taller taller_libre();
    Pieza deflactar(Taller& taller, const std::string& entrada, bool ultima);

    void lanzar(bool ultima);
    void recoger_primera();

    const std::size_t tamano_pieza_;
    const std::size_t en_vuelo_;
    std::string pendiente_;
    std::uint32_t crc_ = 0;
    std::uint64_t tamano_original_ = 0;
    // A piece deflated, and the bytes it was deflated from, whose memory the next piece's
    // bytes take over (fresh memory costs a page fault per page, dear in some virtual
    // machines), with the workshop it was deflated in.
    struct Hecha {
        Pieza pieza;
        std::string entrada;
        Taller taller;
    };
    std::deque<std::future<Hecha>> lanzadas_;
    std::deque<Pieza> hechas_;
    std::vector<std::string> libres_;
    std::vector<Taller> talleres_;
    std::shared_ptr<BlockArena> memoria_ = std::make_shared<BlockArena>();
    HelperThreads hilos_;  // last: the pieces under way are waited for before the rest goes
};

}  // namespace kestravo
