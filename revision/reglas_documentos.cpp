#include <algorithm>
#include <initializer_list>
#include <string>

#include "revision/digito_verificador.h"
#include "revision/reglas.h"

namespace kestravo {

namespace {

bool digitos(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool alfanumerico(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// A wrong check digit is seldom the digit that was mistyped: the RUC is to be checked
// where it comes from before the digit its first ten would need is of any use.
std::string digito_que_no_cuadra(std::string_view ruc, int esperado) {
    return "El RUC " + std::string(ruc) +
           " no es válido: revíselo en el comprobante o en la Consulta RUC de SUNAT. Si sus "
           "diez primeros dígitos estuvieran bien, el último sería " +
           std::to_string(esperado);
}

// What is wrong with `ruc` as a RUC; nothing when it is a valid one.
std::optional<std::string> falla_de_ruc(const std::string& ruc) {
    if (ruc.empty()) return "Falta el número de RUC (TIPO DOC. 6)";
    const auto nombre = [&] { return "El RUC " + ruc + " no es válido: "; };
    if (ruc.size() != 11 || !digitos(ruc)) return nombre() + "debe tener 11 dígitos";
    static constexpr std::string_view kPrefijos[] = {"10", "15", "16", "17", "20"};
    if (std::none_of(std::begin(kPrefijos), std::end(kPrefijos),
                     [&](std::string_view p) { return ruc.starts_with(p); })) {
        return nombre() + "debe empezar con 10, 15, 16, 17 o 20";
    }
    const int esperado = *digito_verificador_ruc(ruc);
    if (ruc[10] - '0' != esperado) return digito_que_no_cuadra(ruc, esperado);
    return std::nullopt;
}

// SUNAT's codes of identity documents; "-" for a customer without one.
constexpr std::string_view kCodigosDeDocumento[] = {"0", "1", "4", "6", "7", "A", "B",
                                                     "C", "D", "E", "F", "G", "-"};

bool es_codigo_de_documento(std::string_view tipo) {
    return std::find(std::begin(kCodigosDeDocumento), std::end(kCodigosDeDocumento), tipo) !=
           std::end(kCodigosDeDocumento);
}

// TIPO DOC. holds something that is no code, with a document number beside it.
bool tipo_documento_sin_codigo(const Contexto& c, std::size_t f) {
    const std::string& tipo = c.tipo_documento(f);
    return c.numero_doc && !tipo.empty() && !es_codigo_de_documento(tipo) &&
           lleno(c.celda(f, *c.numero_doc));
}

// NUMERO DOC. of row `f` when its TIPO DOC. is one of `tipos`.
std::optional<ValorCelda> documento(const Contexto& c, std::size_t f,
                                    std::initializer_list<std::string_view> tipos) {
    if (!c.tipo_doc || !c.numero_doc) return std::nullopt;
    const std::string& t = c.tipo_documento(f);
    if (std::find(tipos.begin(), tipos.end(), t) == tipos.end()) return std::nullopt;
    return c.celda(f, *c.numero_doc);
}

}  // namespace

void revisar_ruc_contribuyente(const Contexto& c, Hallazgos& h) {
    const auto esperado = digito_verificador_ruc(c.ruc);
    if (!esperado || c.ruc.size() != 11 || c.ruc[10] - '0' == *esperado) return;
    h.agregar_contribuyente("RUC", c.ruc, Gravedad::rechazo,
                            digito_que_no_cuadra(c.ruc, *esperado));
}

void revisar_ruc_contraparte(const Contexto& c, std::size_t f, Hallazgos& h) {
    const auto v = documento(c, f, {"6"});
    if (!v) return;
    if (const auto falla = falla_de_ruc(texto_limpio(*v))) {
        h.agregar(f, c.numero_doc->nombre, *v, Gravedad::rechazo, *falla);
    }
}

void revisar_dni(const Contexto& c, std::size_t f, Hallazgos& h) {
    const auto v = documento(c, f, {"1"});
    if (!v) return;
    const std::string n = texto_limpio(*v);
    if (n.size() == 8 && digitos(n)) return;
    std::string mensaje;
    if (n.empty()) {
        mensaje = "Falta el número de DNI (TIPO DOC. 1)";
    } else if (n.size() == 7 && digitos(n)) {
        // A DNI typed as a number loses its leading zero.
        mensaje = "El DNI " + n +
                  " tiene 7 dígitos: si empieza con 0, Excel le quitó ese cero al tomarlo como "
                  "número; escríbalo como texto, con sus 8 dígitos (0" + n + ")";
    } else {
        mensaje = "El DNI " + n + " no es válido: debe tener exactamente 8 dígitos";
    }
    h.agregar(f, c.numero_doc->nombre, *v, Gravedad::rechazo, mensaje);
}

void revisar_documento_identidad(const Contexto& c, std::size_t f, Hallazgos& h) {
    const auto v = documento(c, f, {"4", "7"});
    if (!v) return;
    const std::string n = texto_limpio(*v);
    if (!n.empty() && n.size() <= 12 && alfanumerico(n)) return;
    h.agregar(f, c.numero_doc->nombre, *v, Gravedad::revisar,
              n.empty() ? "Falta el número del documento de identidad"
                        : "El documento " + n +
                              " no parece válido: debe tener de 1 a 12 letras o dígitos");
}

void revisar_tipo_documento(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.tipo_doc || !tipo_documento_sin_codigo(c, f)) return;
    h.agregar(f, c.tipo_doc->nombre, c.celda(f, *c.tipo_doc), Gravedad::rechazo,
              "El tipo de documento " + c.tipo_documento(f) +
                  " no es un código de SUNAT: escriba el código, como 1 para DNI, 6 para RUC, 4 "
                  "para carné de extranjería, 7 para pasaporte o 0 para otro documento");
}

void revisar_factura_sin_ruc(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.tipo_doc || c.tipo(f) != "01") return;
    const std::string& tipo = c.tipo_documento(f);
    // An export invoice's customer abroad has no RUC.
    if (tipo == "6" || c.monto_en(f, c.exportacion) != 0) return;
    // What is no code at all is told by its own rule, whose fix comes first.
    if (tipo_documento_sin_codigo(c, f)) return;
    const std::string_view quien = c.operacion == Operacion::venta ? "cliente" : "proveedor";
    const std::string columna(c.tipo_doc->nombre);
    h.agregar(f, c.tipo_doc->nombre, c.celda(f, *c.tipo_doc), Gravedad::revisar,
              "La factura (tipo 01) no tiene el RUC del " + std::string(quien) + ": " +
                  (tipo.empty() ? columna + " está vacío" : columna + " es " + tipo) +
                  " y en una factura es 6, con el RUC en " +
                  std::string(c.numero_doc ? c.numero_doc->nombre : "NUMERO DOC.") +
                  "; si no tiene RUC, el comprobante no puede ser una factura: revise " +
                  std::string(c.tipo_cp->nombre));
}

}  // namespace kestravo
