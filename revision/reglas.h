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
void revisar_tipo_documento(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_factura_sin_ruc(const Contexto& c, std::size_t f, Hallazgos& h);

// The voucher: what identifies it and its dates.
void revisar_requeridos(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_fechas_invalidas(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_fecha_en_periodo(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_fecha_posterior_al_periodo(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_vencimiento(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_serie(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_numero(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_duplicado(const Contexto& c, std::size_t f, Hallazgos& h);

// Credit and debit notes.
void revisar_referencia(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_signo_nota(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_nota_otro_periodo(const Contexto& c, std::size_t f, Hallazgos& h);

// Amounts.
void revisar_igv(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_total(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_moneda(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_renta_neta(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_retencion(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_boleta_sin_cliente(const Contexto& c, std::size_t f, Hallazgos& h);

// What the conversion would not carry as typed.
void revisar_columnas_desconocidas(const Contexto& c, Hallazgos& h);
void revisar_sin_filas(const Contexto& c, Hallazgos& h);
void revisar_fila_vacia(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_barra(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_monto_ilegible(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_codigo_ilegible(const Contexto& c, std::size_t f, Hallazgos& h);
void revisar_normalizacion(const Contexto& c, std::size_t f, Hallazgos& h);

// Each rule once, its id with its check: the registers' tables list these.
inline constexpr Regla kRucContribuyente = una_vez("ruc-contribuyente", revisar_ruc_contribuyente);
inline constexpr Regla kRucContraparte = por_fila("ruc-contraparte", revisar_ruc_contraparte);
inline constexpr Regla kDni = por_fila("dni", revisar_dni);
inline constexpr Regla kDocumentoIdentidad = por_fila("documento-identidad", revisar_documento_identidad);
inline constexpr Regla kTipoDocumento = por_fila("tipo-documento", revisar_tipo_documento);
inline constexpr Regla kFacturaSinRuc = por_fila("factura-sin-ruc", revisar_factura_sin_ruc);
inline constexpr Regla kRequerido = por_fila("requerido", revisar_requeridos);
inline constexpr Regla kFechaInvalida = por_fila("fecha-invalida", revisar_fechas_invalidas);
inline constexpr Regla kFechaFueraDePeriodo = por_fila("fecha-fuera-de-periodo", revisar_fecha_en_periodo);
// A non-domiciled purchase is recorded in the period its foreign invoice and the tax paid
// on it are, however old the invoice: only a date after the period is out of place.
inline constexpr Regla kFechaPosteriorAlPeriodo =
    por_fila("fecha-fuera-de-periodo", revisar_fecha_posterior_al_periodo);
inline constexpr Regla kVencimiento = por_fila("vencimiento", revisar_vencimiento);
inline constexpr Regla kSerie = por_fila("serie", revisar_serie);
inline constexpr Regla kNumero = por_fila("numero", revisar_numero);
inline constexpr Regla kReferencia = por_fila("referencia", revisar_referencia);
inline constexpr Regla kDuplicado = por_fila("duplicado", revisar_duplicado);
inline constexpr Regla kSignoNota = por_fila("signo-nota", revisar_signo_nota);
inline constexpr Regla kNotaOtroPeriodo = por_fila("nota-otro-periodo", revisar_nota_otro_periodo);
inline constexpr Regla kIgv = por_fila("igv", revisar_igv);
inline constexpr Regla kTotal = por_fila("total", revisar_total);
inline constexpr Regla kMoneda = por_fila("moneda", revisar_moneda);
inline constexpr Regla kRentaNeta = por_fila("renta-neta", revisar_renta_neta);
inline constexpr Regla kRetencion = por_fila("retencion", revisar_retencion);
inline constexpr Regla kBoletaSinCliente = por_fila("boleta-sin-cliente", revisar_boleta_sin_cliente);
inline constexpr Regla kColumnaDesconocida = una_vez("columna-desconocida", revisar_columnas_desconocidas);
inline constexpr Regla kSinFilas = una_vez("sin-filas", revisar_sin_filas);
// Listed first in every table: on a row it finds, no other rule looks further.
inline constexpr Regla kFilaVacia = por_fila("fila-vacia", revisar_fila_vacia);
inline constexpr Regla kBarra = por_fila("barra", revisar_barra);
inline constexpr Regla kMontoIlegible = por_fila("monto-ilegible", revisar_monto_ilegible);
inline constexpr Regla kCodigoIlegible = por_fila("codigo-ilegible", revisar_codigo_ilegible);
inline constexpr Regla kNormalizacion = por_fila("normalizacion", revisar_normalizacion);

}  // namespace kestravo
