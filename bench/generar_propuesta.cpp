// Writes SUNAT's purchases proposal of a workbook, as "exportar propuesta" gives it, from
// what the register would carry, with a few planted differences: the reconciliation's
// benchmark input.
//   kestravo_generar_propuesta LIBRO.xlsx RUC PERIODO SALIDA.txt
// One line in 100,000 is left out of the proposal (a document only in the workbook) and one
// in 100,000 carries an IGV 5.00 higher (a difference).

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/car.h"
#include "registers/lineas_txt.h"
#include "run/datos_proceso.h"
#include "run/sellar_hoja.h"
#include "run/tipos_registro.h"

namespace {

using namespace kestravo;

// Names 41 fields. Each line that agregar writes has to match it: 37 fields come from the register
// line and the closing text adds the last four.
constexpr std::string_view kEncabezado =
    "RUC|Apellidos y Nombres o Razón social|Periodo|CAR SUNAT|Fecha de emisión|Fecha Vcto/Pago|"
    "Tipo CP/Doc.|Serie del CDP|Año|Nro CP o Doc. Nro Inicial (Rango)|Nro Final (Rango)|"
    "Tipo Doc Identidad|Nro Doc Identidad|Apellidos Nombres/ Razón  Social|BI Gravado DG|"
    "IGV / IPM DG|BI Gravado DGNG|IGV / IPM DGNG|BI Gravado DNG|IGV / IPM DNG|Valor Adq. NG|ISC|"
    "ICBPER|Otros Trib/ Cargos|Total CP|Moneda|Tipo de Cambio|Fecha Emisión Doc Modificado|"
    "Tipo CP Modificado|Serie CP Modificado|COD. DAM O DSI|Nro CP Modificado|Clasif de Bss y Sss|"
    "ID Proyecto Operadores|PorcPart|IMB|CAR Orig/ Ind E o I|Detracción|Tipo de Nota|Est. Comp.|"
    "Incal";

// Receives the register's lines from the conversion and writes each one back as a proposal line,
// replacing the CAR and, on the planted rows, the IGV.
class Propuesta : public DestinoDeLineas {
public:
    Propuesta(std::ostream& out, std::string ruc) : out_(out), ruc_(std::move(ruc)) {}

    // May be called many times with one batch each; fila_ runs on between calls, so the planted
    // rows don't depend on the batch size. Each of the `cantidad` lines must end in CRLF, since
    // that is how the next one is found.
    void agregar(std::string_view lineas, std::size_t cantidad) override {
        std::vector<std::string_view> c;
        for (std::size_t n = 0; n < cantidad; ++n, ++fila_) {
            const std::size_t fin = lineas.find("\r\n");
            const std::string_view linea = lineas.substr(0, fin);
            lineas.remove_prefix(fin + 2);
            // Counts from zero: rows 9, 100009 and so on are dropped. The line has already been
            // cut from `lineas`, and the loop still advances fila_.
            if (fila_ % 100'000 == 9) continue;
            c.clear();
            // Keeps empty fields, so positions stay fixed: "a||b" gives "a", "" and "b". The
            // pieces are views into the caller's text and are used only within this pass.
            for (std::size_t desde = 0;;) {
                const std::size_t barra = linea.find('|', desde);
                c.push_back(linea.substr(desde, barra - desde));
                if (barra == std::string_view::npos) break;
                desde = barra + 1;
            }
            // Built from the issuer, document type (6), series (7) and number (9); it takes the
            // place of field 3 below.
            const std::string car =
                codigo_car(emisor_de_compra(c[6], c[12], ruc_), c[6], c[7], c[9]);
            std::string igv(c[15]);
            // Row 7 of each 100,000: an IGV of "18.00" becomes "23.00". The field must hold a
            // number, because std::stod throws otherwise.
            if (fila_ % 100'000 == 7) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2f", std::stod(igv) + 5);
                igv = buf;
            }
            for (std::size_t i = 0; i < 37; ++i) {
                if (i > 0) out_ << '|';
                out_ << (i == 3 ? std::string_view(car) : i == 15 ? std::string_view(igv) : c[i]);
            }
            // Fields 37 to 40 of the header: two empty, "1" under "Est. Comp." and an empty
            // "Incal".
            out_ << "|||1|\r\n";
        }
    }

private:
    std::ostream& out_;
    std::string ruc_;
    std::size_t fila_ = 0;
};

// Shows warnings and errors on standard error and drops only the diagnostic lines.
class SinAvisos : public Avisos {
public:
    void advertencia(TituloDeCaja t, std::string_view x) override { std::cerr << texto_de(t) << ": " << x << '\n'; }
    void error(TituloDeCaja t, std::string_view x) override { std::cerr << texto_de(t) << ": " << x << '\n'; }
    void diagnostico(std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "uso: kestravo_generar_propuesta LIBRO.xlsx RUC PERIODO SALIDA.txt\n";
        return 2;
    }
    const DatosProceso datos{argv[1], "Compras RCE", argv[2], argv[3], "BENCH S.A.C."};
    // Binary mode keeps the CRLF endings exactly as written on every platform.
    std::ofstream out(argv[4], std::ios::binary);
    out << kEncabezado << "\r\n";
    const TipoRegistro& tipo = tipo_disponible(datos.opcion);
    Hoja hoja = leer_hoja_del_registro(tipo, datos.archivo_excel);
    // The sheet is sealed with the job's data before the conversion reads it; the conversion then
    // hands its lines to `propuesta`.
    sellar_hoja(hoja, datos);
    Propuesta propuesta(out, datos.ruc);
    SinAvisos avisos;
    if (!tipo.conversion(hoja, avisos, propuesta)) return 1;
    return out.good() ? 0 : 1;
}
