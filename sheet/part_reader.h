#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sheet/xml_tokenizer.h"
#include "sheet/zip_package.h"

namespace kestravo {

// Streams one XML part of the package through `handler` as it is inflated. Malformed
// XML or a refused declaration becomes an error_lectura Fallo naming the part.
void parse_part(const ZipPackage& package, std::string_view part, std::size_t chunk_size,
                XmlHandler& handler, const std::string& shown_path);

}  // namespace kestravo
