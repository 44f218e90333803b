#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestravo {

// A text of a document that is nearly always short (a type, a series, a date): up to N
// bytes are held inside it, so that a million documents keep their texts without a block
// of text each side has to keep alive. A longer one, which only an odd file brings, is
// copied to the heap and owned by the text.
template <std::size_t N>
class TextoBreve {
public:
    TextoBreve() = default;
    TextoBreve(std::string_view texto) { fijar(texto); }
    template <class T>
        requires(std::convertible_to<const T&, std::string_view> && !std::same_as<T, TextoBreve>)
    TextoBreve(const T& texto) : TextoBreve(std::string_view(texto)) {}

    TextoBreve(const TextoBreve& otro) { fijar(otro.vista()); }
    TextoBreve(TextoBreve&& otro) noexcept : largo_(otro.largo_) {
        std::memcpy(bytes_, otro.bytes_, N);
        otro.largo_ = 0;
    }
    TextoBreve& operator=(const TextoBreve& otro) {
        if (this != &otro) {
            TextoBreve copia(otro);
            *this = std::move(copia);
        }
        return *this;
    }
    TextoBreve& operator=(TextoBreve&& otro) noexcept {
        if (this != &otro) {
            liberar();
            std::memcpy(bytes_, otro.bytes_, N);
            largo_ = otro.largo_;
            otro.largo_ = 0;
        }
        return *this;
    }
    ~TextoBreve() { liberar(); }

    std::string_view vista() const {
        if (largo_ != kFuera) return {bytes_, largo_};
        const char* fuera = puntero();
        std::size_t largo;
        std::memcpy(&largo, fuera, sizeof largo);
        return {fuera + sizeof largo, largo};
    }
    operator std::string_view() const { return vista(); }
    bool empty() const { return largo_ == 0; }
    std::size_t size() const { return vista().size(); }

    friend bool operator==(const TextoBreve& a, std::string_view b) { return a.vista() == b; }

private:
    // The length that marks a text kept outside: its pointer is in the bytes, and where it
    // points, its length and then its bytes.
    static constexpr std::uint8_t kFuera = 0xFF;
    static_assert(N >= sizeof(char*) && N < kFuera, "room for the pointer to a long text");

    void fijar(std::string_view texto) {
        if (texto.size() <= N) {
            if (!texto.empty()) std::memcpy(bytes_, texto.data(), texto.size());
            largo_ = static_cast<std::uint8_t>(texto.size());
            return;
        }
        const std::size_t largo = texto.size();
        char* fuera = new char[sizeof largo + largo];
        std::memcpy(fuera, &largo, sizeof largo);
        texto.copy(fuera + sizeof largo, largo);
        std::memcpy(bytes_, &fuera, sizeof fuera);
        largo_ = kFuera;
    }
    char* puntero() const {
        char* p;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    void liberar() {
        if (largo_ == kFuera) delete[] puntero();
        largo_ = 0;
    }

    char bytes_[N]{};
    std::uint8_t largo_ = 0;
};

}  // namespace kestravo
