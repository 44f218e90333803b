#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/conciliar.h"
#include "conciliacion/documento.h"
#include "registers/lineas_txt.h"

namespace kestravo {

// The workbook's documents as its register writes them: each record line, as the
// conversion hands it over, becomes the document it describes, so that what is compared
// is what would be uploaded. Lines without TIPO CP and number (an empty row, a totals row)
// describe no document.
class DocumentosDelLibro : public DestinoDeLineas {
public:
    // `ruc`: the taxpayer, the issuer of every sale and of its own declarations.
    DocumentosDelLibro(RegistroConciliado registro, std::string ruc);

    void agregar(std::string_view lineas, std::size_t cantidad) override;

    // Marks the documents whose amounts the register writes as 0.00 by its credit-note
    // adjustment: `anota_en_cero` of a data row's 0-based index.
    void marcar_en_cero(const std::function<bool(std::size_t)>& anota_en_cero);

    // Room for the documents of `filas` data rows, taken at once.
    void reservar(std::size_t filas) { documentos_.reserve(filas); }

    // The documents in sheet order.
    std::span<const Documento> documentos() const { return documentos_; }

private:
    RegistroConciliado registro_;
    std::string ruc_;
    std::size_t filas_ = 0;  // lines seen so far
    std::vector<Documento> documentos_;
};

}  // namespace kestravo
