#pragma once

// Proposal files as SUNAT's "exportar propuesta" gives them, and the reading of them both
// whole and one byte at a time, for the reader's tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/propuesta.h"
#include "support/xlsx_builder.h"

namespace kestravo::test {

// The headers as SUNAT writes them (the purchases one with its double blank).
inline const std::string kEncabezadoVentas =
    "Ruc|Razon Social|Periodo|CAR SUNAT|Fecha de emisión|Fecha Vcto/Pago|Tipo CP/Doc.|"
    "Serie del CDP|Nro CP o Doc. Nro Inicial (Rango)|Nro Final (Rango)|Tipo Doc Identidad|"
    "Nro Doc Identidad|Apellidos Nombres/ Razón Social|Valor Facturado Exportación|BI Gravada|"
    "Dscto BI|IGV / IPM|Dscto IGV / IPM|Mto Exonerado|Mto Inafecto|ISC|BI Grav IVAP|IVAP|"
    "ICBPER|Otros Tributos|Total CP|Moneda|Tipo Cambio|Fecha Emisión Doc Modificado|"
    "Tipo CP Modificado|Serie CP Modificado|Nro CP Modificado|ID Proyecto Operadores Atribución|"
    "Tipo de Nota|Est. Comp|Valor FOB Embarcado|Valor OP Gratuitas|Tipo Operación|DAM / CP|CLU";

inline const std::string kEncabezadoCompras =
    "RUC|Apellidos y Nombres o Razón social|Periodo|CAR SUNAT|Fecha de emisión|Fecha Vcto/Pago|"
    "Tipo CP/Doc.|Serie del CDP|Año|Nro CP o Doc. Nro Inicial (Rango)|Nro Final (Rango)|"
    "Tipo Doc Identidad|Nro Doc Identidad|Apellidos Nombres/ Razón  Social|BI Gravado DG|"
    "IGV / IPM DG|BI Gravado DGNG|IGV / IPM DGNG|BI Gravado DNG|IGV / IPM DNG|Valor Adq. NG|ISC|"
    "ICBPER|Otros Trib/ Cargos|Total CP|Moneda|Tipo de Cambio|Fecha Emisión Doc Modificado|"
    "Tipo CP Modificado|Serie CP Modificado|COD. DAM O DSI|Nro CP Modificado|Clasif de Bss y Sss|"
    "ID Proyecto Operadores|PorcPart|IMB|CAR Orig/ Ind E o I|Detracción|Tipo de Nota|Est. Comp.|"
    "Incal";

// An invoice in soles, and a voided credit note in dollars with a discount and a one-digit
// type: amounts unpadded, with two decimals and negative.
inline const std::string kFacturaVenta =
    "20000000003|EMPRESA DEMO S.A.C.|202603|2000000000301E0010000000146|05/03/2026||01|E001|146||"
    "6|20100070970|CLIENTE UNO S.A.|0|100|0|18|0|0|0|0|0|0|0|0|118|PEN|1.000|||||||1|0|0|0101||";
inline const std::string kNotaVenta =
    "20000000003|EMPRESA DEMO S.A.C.|202603|2000000000307FC010000000029|12/03/2026||7|FC01|29||"
    "6|20601234561|COMERCIAL DOS E.I.R.L.|0|-24.58|-9985.36|-4.42|0.00|0|0|0|0|0|0|0|-29|USD|"
    "3.712|01/02/2026|01|F001|88||01|2|0|0|0101||";

// An invoice whose base and IGV are split among two columns, and a voided receipt in
// dollars; names with «Ñ», «É» and «é».
inline const std::string kFacturaCompra =
    "20000000003|EMPRESA DEMO S.A.C.|202603|2010007097001F0010000004521|02/03/2026||01|F001||4521||"
    "6|20100070970|PROVEEDOR MUÑOZ & HIJOS S.A.C.|1000|180|200.50|36.09|0|0|0|0|0|0|1416.59|PEN|"
    "1.000|||||||1||||||1|";
inline const std::string kBoletaCompra =
    "20000000003|EMPRESA DEMO S.A.C.|202603|1045678901203B0010000000077|15/03/2026||3|B001||77||"
    "6|10456789012|JOSÉ Pérez|50.00|9.00|0|0|0|0|5.50|0|0.30|0|64.80|USD|3.705|||||||||||||2|";

// The documents of the lines above as `describir` gives them, as lines 2 and 3 of part 0.
inline const std::string kFacturaVentaLeida =
    "0:2 car=2000000000301E0010000000146 ruc=20000000003 periodo=202603 fecha=2026-03-05 "
    "«05/03/2026» tipo=«01» 01 serie=E001 numero=146 doc=20100070970 "
    "nombre=«CLIENTE UNO S.A.» base=10000 igv=1800 total=11800 moneda=PEN cambio=1000 activo";
inline const std::string kNotaVentaLeida =
    "0:3 car=2000000000307FC010000000029 ruc=20000000003 periodo=202603 fecha=2026-03-12 "
    "«12/03/2026» tipo=«7» 07 serie=FC01 numero=29 doc=20601234561 "
    "nombre=«COMERCIAL DOS E.I.R.L.» base=-1000994 igv=-442 total=-2900 moneda=USD cambio=3712 "
    "anulado";
inline const std::string kFacturaCompraLeida =
    "0:2 car=2010007097001F0010000004521 ruc=20000000003 periodo=202603 fecha=2026-03-02 "
    "«02/03/2026» tipo=«01» 01 serie=F001 numero=4521 doc=20100070970 "
    "nombre=«PROVEEDOR MUÑOZ & HIJOS S.A.C.» base=120050 igv=21609 total=141659 moneda=PEN "
    "cambio=1000 activo";
inline const std::string kBoletaCompraLeida =
    "0:3 car=1045678901203B0010000000077 ruc=20000000003 periodo=202603 fecha=2026-03-15 "
    "«15/03/2026» tipo=«3» 03 serie=B001 numero=77 doc=10456789012 nombre=«JOSÉ Pérez» "
    "base=5000 igv=900 total=6480 moneda=USD cambio=3705 anulado";

inline std::string propuesta_de_ventas() {
    return kEncabezadoVentas + "\n" + kFacturaVenta + "\n" + kNotaVenta + "\n";
}
inline std::string propuesta_de_compras() {
    return kEncabezadoCompras + "\n" + kFacturaCompra + "\n" + kBoletaCompra + "\n";
}

// A document on one line: part and line, then every value the matching reads.
inline std::string describir(const DocumentoPropuesta& d) {
    std::ostringstream s;
    const auto dos = [](unsigned n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); };
    s << d.parte << ':' << d.linea << " car=" << d.car_sunat() << " ruc=" << d.ruc()
      << " periodo=" << d.periodo() << " fecha=" << static_cast<int>(d.fecha_emision.year()) << '-'
      << dos(static_cast<unsigned>(d.fecha_emision.month())) << '-'
      << dos(static_cast<unsigned>(d.fecha_emision.day())) << " «" << d.fecha_emision_texto()
      << "» tipo=«" << d.tipo_cp() << "» " << d.tipo_cp_normalizado() << " serie=" << d.serie()
      << " numero=" << d.numero() << " doc=" << d.numero_doc_identidad() << " nombre=«"
      << d.razon_social() << "» base=" << d.base << " igv=" << d.igv << " total=" << d.total
      << " moneda=" << d.moneda() << " cambio="
      << (d.tipo_cambio ? std::to_string(*d.tipo_cambio) : "-") << (d.anulado ? " anulado" : " activo");
    return s.str();
}

inline std::vector<std::string> describir(const Propuesta& p) {
    std::vector<std::string> documentos;
    for (const DocumentoPropuesta& d : p.documentos) documentos.push_back(describir(d));
    return documentos;
}

inline void escribir_bytes(const std::filesystem::path& ruta, std::string_view bytes) {
    std::ofstream salida(ruta, std::ios::binary);
    salida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string leer_bytes(const std::filesystem::path& ruta) {
    std::ifstream entrada(ruta, std::ios::binary);
    std::ostringstream s;
    s << entrada.rdbuf();
    return s.str();
}

// The bytes of a ZIP holding `partes` (name → bytes, in name order), written with libzip.
inline std::string zip_de(const std::filesystem::path& carpeta, const std::map<std::string, std::string>& partes,
                          bool sin_comprimir = false) {
    const std::filesystem::path ruta = carpeta / "zip_de_prueba.zip";
    write_zip(ruta, partes, sin_comprimir);
    std::string bytes = leer_bytes(ruta);
    std::filesystem::remove(ruta);
    return bytes;
}

// `texto` (UTF-8 within Latin-1) in Windows-1252.
inline std::string en_windows_1252(std::string_view texto) {
    std::string bytes;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const auto b = static_cast<unsigned char>(texto[i]);
        if ((b == 0xC2 || b == 0xC3) && i + 1 < texto.size()) {
            bytes.push_back(static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(texto[++i]) & 0x3F)));
        } else {
            bytes.push_back(texto[i]);
        }
    }
    return bytes;
}

inline std::vector<std::string> como_textos(const std::vector<std::filesystem::path>& rutas) {
    std::vector<std::string> textos;
    for (const auto& r : rutas) textos.push_back(r.string());
    return textos;
}

// Reads the files whole and one byte at a time; both must give the same register, parts
// and documents. A FalloPropuesta escapes.
inline Propuesta leer_de_dos_maneras(const std::vector<std::filesystem::path>& rutas) {
    const std::vector<std::string> textos = como_textos(rutas);
    Propuesta entera = leer_propuesta(textos);
    const Propuesta de_a_uno = leer_propuesta(textos, {.trozo = 1});
    EXPECT_EQ(entera.registro, de_a_uno.registro);
    EXPECT_EQ(entera.partes.size(), de_a_uno.partes.size());
    EXPECT_EQ(describir(entera), describir(de_a_uno));
    return entera;
}

// The failure of reading the files, whole and one byte at a time, which must agree.
inline std::optional<FalloPropuesta> fallo_de_dos_maneras(const std::vector<std::filesystem::path>& rutas) {
    const std::vector<std::string> textos = como_textos(rutas);
    std::optional<FalloPropuesta> fallos[2];
    for (const std::size_t trozo : {std::size_t{1} << 20, std::size_t{1}}) {
        try {
            leer_propuesta(textos, {.trozo = trozo});
            ADD_FAILURE() << "se leyó sin fallar, de a " << trozo << " bytes";
        } catch (const FalloPropuesta& f) {
            fallos[trozo == 1].emplace(f);
        }
    }
    if (!fallos[0] || !fallos[1]) return std::nullopt;
    EXPECT_EQ(fallos[0]->motivo(), fallos[1]->motivo());
    EXPECT_EQ(fallos[0]->descripcion(), fallos[1]->descripcion());
    return fallos[0];
}

}  // namespace kestravo::test
