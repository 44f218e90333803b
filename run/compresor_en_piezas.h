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
#include "sheet/parallel/helper_threads.h"

struct libdeflate_compressor;
struct isal_zstream;

namespace kestravo {

// How the pieces are deflated.
enum class Compresion : std::uint8_t {
    // libdeflate at zlib's default level: the register's archive. libdeflate ends a stream
    // only with a last block, so each piece is walked through to chain it to the next.
    normal,
    // ISA-L's fastest level, for a large part that is mostly markup: on the report's sheet
    // a quarter larger than the normal compression (a seventh larger than zlib's default)
    // in a ninth of its time, and each piece ends on a byte of its own, to be joined to the
    // next as it is.
    rapida,
};

// Deflates a content given a part at a time: every `tamano_pieza` bytes become a piece
// deflated on a helper thread (at most `hilos` at once) while the next ones come, and the
// pieces are chained into one Deflate stream. The stream depends on the content, the piece
// size and the compression only, not on how the content was handed over nor on the threads.
class CompresorEnPiezas {
public:
    CompresorEnPiezas(std::size_t tamano_pieza, std::size_t hilos,
                      Compresion compresion = Compresion::normal);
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
    struct LiberarFlujo {
        void operator()(isal_zstream* f) const;
    };
    // What deflating a piece needs besides its bytes, kept from piece to piece: the
    // compressor holds 650 KiB of tables (ISA-L's, 80 KiB and its 280 KiB level buffer),
    // and the stream is written to `salida` before its exact size is copied to the pieces'
    // memory.
    struct Taller {
        std::unique_ptr<libdeflate_compressor, LiberarCompresor> compresor;
        std::unique_ptr<isal_zstream, LiberarFlujo> flujo;
        std::unique_ptr<std::uint8_t[]> nivel;
        std::unique_ptr<char[]> salida;
        std::size_t capacidad = 0;
    };

    Taller taller_libre();
    Pieza deflactar(Taller& taller, const std::string& entrada, bool ultima);
    std::size_t con_libdeflate(Taller& taller, const std::string& entrada, bool ultima);
    std::size_t con_isal(Taller& taller, const std::string& entrada, bool ultima);

    void lanzar(bool ultima);
    void recoger_primera();

    const std::size_t tamano_pieza_;
    const Compresion compresion_;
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
