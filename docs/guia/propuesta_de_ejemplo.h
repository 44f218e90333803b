#pragma once

// SUNAT's proposals of the guide's examples, written as SIRE exports them: a header line
// with SUNAT's column names, then one line per document, fields separated by "|", lines
// ended by CR LF, in UTF-8.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo::guia {

// Which proposal: the sales one and the purchases one have headers of their own.
enum class RegistroDePropuesta { ventas, compras };

// One document of a proposal: its values by the name of their column in SUNAT's header.
// The columns it does not name stay empty.
using LineaDePropuesta = std::map<std::string_view, std::string>;

// The proposal as one text file. A column name the header lacks is a mistake of the
// examples: it throws.
void escribir_propuesta_txt(const std::filesystem::path& ruta, RegistroDePropuesta registro,
                            const std::vector<LineaDePropuesta>& lineas);

// The proposal as a ZIP holding it as the one text part `parte`.
void escribir_propuesta_zip(const std::filesystem::path& ruta, std::string_view parte,
                            RegistroDePropuesta registro,
                            const std::vector<LineaDePropuesta>& lineas);

}  // namespace kestravo::guia
