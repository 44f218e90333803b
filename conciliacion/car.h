#pragma once

#include <string>
#include <string_view>

namespace kestravo {

// SUNAT's "código de anotación de registro": the issuer's document number (11), the
// document type (2), the series (4) and the number (10), each left-filled with zeros and
// cut to its rightmost characters when longer. «20000000003», «01», «E001», «146» give
// «2000000000301E0010000000146».
std::string codigo_car(std::string_view emisor, std::string_view tipo_cp, std::string_view serie,
                       std::string_view numero);

// The issuer of a purchase: the supplier, except on the documents the taxpayer issues to
// itself (customs declarations, tax-payment forms: types 46 and 50 to 54).
std::string_view emisor_de_compra(std::string_view tipo_cp, std::string_view proveedor,
                                  std::string_view contribuyente);

}  // namespace kestravo
