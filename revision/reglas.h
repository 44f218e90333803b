#pragma once

#include "revision/perfil.h"

namespace kestravo {

// The checks the registers' rule tables are made of. Each skips what the sheet lacks a
// column for, and adds what it finds under its table id.

// Identity documents.
void revisar_ruc_contribuyente(const Contexto& c, Hallazgos& h);
void revisar_ruc_contraparte(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_dni(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_documento_identidad(const Contexto& c, std::size_t f, Hallazgos& h);

// The voucher: what identifies it and its dates.
void revisar_requeridos(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_fechas_invalidas(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_fecha_en_periodo(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_vencimiento(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_serie(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_referencia(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_duplicado(const Contexto& c, std::size_t f, Hallazgos& h);

// Amounts.
void revisar_igv(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_total(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_moneda(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_renta_neta(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_retencion(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_boleta_sin_cliente(const Contexto& c, std::size_t f, Hallazgos& h);

}  // namespace kestravo
