/*
 * Checks the header-only template workbooks in two independent ways: by unpacking the written file
 * and reading its XML with a small parser kept here, and by loading it with leer_hoja. The parser
 * path goes from the zip entries to element trees, and from those to sheets, shared strings and
 * styles, so that structure and formatting can be checked as well as text. The remaining tests
 * overwrite existing files and provoke failures, then look at what is left on disk. The expected
 * headers come from the same shared lists throughout.
 */
#include "registers/plantillas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "registers/archivos_escritos.h"
#include "registers/encabezados_de_plantilla.h"
#include "run/escribir_plantilla.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using Encabezados = std::vector<std::string>;

// These are references to the shared lists, and the cases below store their addresses, so the
// lists are not copied.
const Encabezados& kCompras = test::kPlantillaCompras;
const Encabezados& kVentas = test::kPlantillaVentas;
const Encabezados& kNoDomiciliados = test::kPlantillaNoDomiciliados;

// ---- Reading the written package back ----

// One XML element with its attributes, children and character data; enough for the
// small, regular parts of a workbook package.
struct Nodo {
    std::string nombre;
    std::map<std::string, std::string> atributos;
    std::vector<Nodo> hijos;
    // Holds the character data directly inside this element, joined in order; text inside a child
    // stays in that child.
    std::string texto;

    // Looks at direct children only, in document order. The pointers refer into hijos, so they
    // stay valid just while this node is alive and its children are not changed.
    std::vector<const Nodo*> todos(std::string_view n) const {
        std::vector<const Nodo*> r;
        for (const Nodo& h : hijos) {
            if (h.nombre == n) r.push_back(&h);
        }
        return r;
    }
    // Gives the first match or null, so callers must test the result before using it.
    const Nodo* hijo(std::string_view n) const {
        const auto r = todos(n);
        return r.empty() ? nullptr : r.front();
    }
    // An absent attribute gives nullopt, which differs from one written with an empty value; the
    // checks on customFormat and on the bold flag depend on that difference.
    std::optional<std::string> atributo(const std::string& n) const {
        const auto it = atributos.find(n);
        if (it == atributos.end()) return std::nullopt;
        return it->second;
    }
};

// Decodes in a single pass and never rescans its own output. For "&amp;lt;" it matches "&amp;",
// adds "&", moves on 5 characters and copies "lt;" as it is, giving "&lt;" and not "<". Anything
// outside the table is copied unchanged.
std::string sin_entidades(std::string_view s) {
    static const std::vector<std::pair<std::string_view, char>> kEntidades = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        bool hecho = false;
        for (const auto& [entidad, c] : kEntidades) {
            if (s.substr(i).starts_with(entidad)) {
                r += c;
                i += entidad.size();
                hecho = true;
                break;
            }
        }
        if (!hecho) r += s[i++];
    }
    return r;
}

// The document element of `xml`, namespaces left as written.
Nodo leer_xml(std::string_view xml) {
    // The stack starts with a nameless node that plays the parent of the document element. It also
    // receives text found outside that element, so pila.back() is valid from the start.
    std::vector<Nodo> pila(1);
    std::size_t i = 0;
    while (i < xml.size()) {
        const std::size_t abre = xml.find('<', i);
        // When no further "<" exists, abre is npos and substr takes the rest of the input; the
        // loop then ends on the next line.
        pila.back().texto += sin_entidades(xml.substr(i, abre - i));
        if (abre == std::string_view::npos) break;
        const std::size_t cierra = xml.find('>', abre);
        std::string_view etiqueta = xml.substr(abre + 1, cierra - abre - 1);
        i = cierra + 1;
        if (etiqueta.starts_with('?') || etiqueta.starts_with('!')) continue;
        if (etiqueta.starts_with('/')) {
            // The finished node is moved out before the pop, because its parent becomes the top of
            // the stack only afterwards and then takes it as a child. The closing name is not
            // compared with the opening one.
            Nodo hecho = std::move(pila.back());
            pila.pop_back();
            pila.back().hijos.push_back(std::move(hecho));
            continue;
        }
        const bool vacia = etiqueta.ends_with('/');
        // The slash goes before the name is cut; otherwise "<b/>" would yield an element called
        // "b/".
        if (vacia) etiqueta.remove_suffix(1);
        Nodo nodo;
        // With no blank in the tag p is npos: the name is then the whole tag and the attribute
        // loop is skipped.
        std::size_t p = etiqueta.find_first_of(" \t\r\n");
        nodo.nombre = std::string(etiqueta.substr(0, p));
        while (p != std::string_view::npos) {
            const std::size_t inicio = etiqueta.find_first_not_of(" \t\r\n", p);
            if (inicio == std::string_view::npos) break;
            const std::size_t igual = etiqueta.find('=', inicio);
            // The opening quote decides which character closes the value, so both kinds work. In c
            // r="A1" the "=" is at 3 and the quote at 4; the value starts at 5, the closing quote
            // is at 7, and the 2 characters between them are A1.
            const char comilla = etiqueta[igual + 1];
            const std::size_t fin = etiqueta.find(comilla, igual + 2);
            nodo.atributos[std::string(etiqueta.substr(inicio, igual - inicio))] =
                sin_entidades(etiqueta.substr(igual + 2, fin - igual - 2));
            p = fin + 1;
        }
        if (vacia) {
            pila.back().hijos.push_back(std::move(nodo));
        } else {
            pila.push_back(std::move(nodo));
        }
    }
    // Empty input gives a node without name or children. Lookups on it return null, so leer_libro
    // can treat an absent part like an empty one.
    return pila.front().hijos.empty() ? Nodo{} : pila.front().hijos.front();
}

// Every part of the package at `ruta` by name.
std::map<std::string, std::string> partes(const fs::path& ruta) {
    std::map<std::string, std::string> r;
    // The loop variable is a non-const reference so that the bytes can be moved out of the
    // temporary list instead of copied.
    for (auto& [nombre, bytes] : test::entradas_zip(ruta)) r[nombre] = std::move(bytes);
    return r;
}

// "A".."Z", "AA".. for a 0-based column.
std::string letras(std::size_t columna) {
    std::string r;
    // Column letters count from 1 without a zero digit, hence the n - 1 in both places. Column 25
    // gives n = 26 and "Z"; column 26 gives n = 27, adds "A", goes on with n = 1 and puts another
    // "A" in front, giving "AA".
    for (std::size_t n = columna + 1; n > 0; n = (n - 1) / 26) {
        r.insert(r.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return r;
}

// What the package says about its worksheets and their cells.
struct LibroLeido {
    std::vector<std::string> hojas;  // sheet names in workbook order
    std::vector<std::string> partes_de_hoja;  // xl/worksheets/* and xl/chartsheets/* parts
    Nodo hoja;                                // the first worksheet
    // A string's position is the index that cells refer to, so the order must be kept.
    std::vector<std::string> textos_compartidos;
    Nodo estilos;
};

// Finds the first sheet as a spreadsheet program would: the workbook part gives the relationship
// id, the relationships part turns it into a path, and that path is parsed. Fields whose part is
// absent stay empty, which leaves it to the tests to report the gap.
LibroLeido leer_libro(const fs::path& ruta) {
    const auto p = partes(ruta);
    LibroLeido l;
    for (const auto& [nombre, bytes] : p) {
        if (nombre.starts_with("xl/worksheets/") || nombre.starts_with("xl/chartsheets/")) {
            // Relationship parts live under the same folders but describe links, so they must not
            // count as sheets.
            if (!nombre.ends_with(".rels") && nombre.find("/_rels/") == std::string::npos) {
                l.partes_de_hoja.push_back(nombre);
            }
        }
    }
    const Nodo libro = leer_xml(p.count("xl/workbook.xml") ? p.at("xl/workbook.xml") : "");
    std::string id_primera;
    if (const Nodo* hojas = libro.hijo("sheets")) {
        for (const Nodo* h : hojas->todos("sheet")) {
            l.hojas.push_back(h->atributo("name").value_or("?"));
            if (id_primera.empty()) id_primera = h->atributo("r:id").value_or("");
        }
    }
    const Nodo rels = leer_xml(p.count("xl/_rels/workbook.xml.rels")
                                   ? p.at("xl/_rels/workbook.xml.rels")
                                   : "");
    for (const Nodo* r : rels.todos("Relationship")) {
        if (r->atributo("Id") == id_primera) {
            std::string destino = r->atributo("Target").value_or("");
            // A target with a leading slash is counted from the root of the package, otherwise
            // from xl/. Thus "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", the form
            // used as key in p.
            destino = destino.starts_with('/') ? destino.substr(1) : "xl/" + destino;
            if (p.count(destino)) l.hoja = leer_xml(p.at(destino));
        }
    }
    if (p.count("xl/sharedStrings.xml")) {
        const Nodo textos = leer_xml(p.at("xl/sharedStrings.xml"));
        for (const Nodo* si : textos.todos("si")) {
            std::string t;
            if (const Nodo* simple = si->hijo("t")) t = simple->texto;
            // A shared string can be one plain text or several formatted runs; the runs are
            // joined. An entry is stored even when the result is empty, to keep later indexes
            // right.
            for (const Nodo* r : si->todos("r")) {
                if (const Nodo* rt = r->hijo("t")) t += rt->texto;
            }
            l.textos_compartidos.push_back(t);
        }
    }
    if (p.count("xl/styles.xml")) l.estilos = leer_xml(p.at("xl/styles.xml"));
    return l;
}

// The text a cell shows, whatever way it is stored.
std::string texto_de(const Nodo& c, const LibroLeido& l) {
    // A cell without a type attribute is numeric by the format's default. Such cells give a marker
    // text instead of their value, so a header stored as anything but a string fails the
    // comparison with a readable message.
    const std::string t = c.atributo("t").value_or("n");
    if (t == "s") {
        const Nodo* v = c.hijo("v");
        // A cell without a value gets an index just past the end, which the next line turns into
        // the marker for an invalid index.
        const std::size_t i = v ? std::stoul(v->texto) : l.textos_compartidos.size();
        return i < l.textos_compartidos.size() ? l.textos_compartidos[i] : "<índice inválido>";
    }
    if (t == "inlineStr") {
        const Nodo* is = c.hijo("is");
        const Nodo* tt = is ? is->hijo("t") : nullptr;
        return tt ? tt->texto : "";
    }
    return "<celda de tipo " + t + ">";
}

// ---- The fixed table of headers ----

struct CasoPlantilla {
    const char* nombre;
    const char* opcion;
    const Encabezados* encabezados;
};

void PrintTo(const CasoPlantilla& c, std::ostream* os) { *os << c.nombre; }

const auto kCasos = testing::Values(CasoPlantilla{"Compras", "Compras RCE", &kCompras},
                                    CasoPlantilla{"NoDomiciliados", "No domiciliados",
                                                  &kNoDomiciliados},
                                    CasoPlantilla{"Ventas", "Ventas RVIE", &kVentas});

// Supplies the test name suffix; GoogleTest requires it to be alphanumeric and unique within the
// suite.
const auto kNombreCaso = [](const auto& caso) { return std::string(caso.param.nombre); };

class TablaDePlantillas : public testing::TestWithParam<CasoPlantilla> {};

TEST_P(TablaDePlantillas, EncabezadosEnOrden) {
    const auto encabezados = plantillas(GetParam().opcion);
    // Compares names, count and order at once, since the position of a header in the list is its
    // column in the sheet.
    EXPECT_EQ(Encabezados(encabezados.begin(), encabezados.end()), *GetParam().encabezados);
}

INSTANTIATE_TEST_SUITE_P(Registros, TablaDePlantillas, kCasos, kNombreCaso);

// Labels are matched exactly, including case and trailing blanks. An unknown one gives an empty
// list here, while escribir_plantilla throws for it.
TEST(EtiquetaDePlantilla, LaQueNoEsExactaNoTienePlantilla) {
    for (const char* etiqueta : {"", "ventas", "Ventas rvie", "Compras RCE ", "No Domiciliados"}) {
        EXPECT_TRUE(plantillas(etiqueta).empty()) << etiqueta;
    }
}

// ---- The template workbook as written ----

class PlantillaEscrita : public testing::TestWithParam<CasoPlantilla> {
protected:
    // Runs before each test, so every check gets its own folder and a freshly written file.
    void SetUp() override { escribir_plantilla(GetParam().opcion, ruta_.string()); }

    test::TempDir dir_;
    // Depends on dir_ and must be declared after it.
    fs::path ruta_ = dir_.file("plantilla.xlsx");
};

TEST_P(PlantillaEscrita, UnaHojaSheet1ConSoloLosEncabezadosEnLaFila1) {
    const Encabezados& esperados = *GetParam().encabezados;
    const LibroLeido l = leer_libro(ruta_);

    EXPECT_EQ(l.hojas, std::vector<std::string>{"Sheet1"});
    EXPECT_EQ(l.partes_de_hoja.size(), 1u);
    ASSERT_EQ(l.hoja.nombre, "worksheet");
    const Nodo* datos = l.hoja.hijo("sheetData");
    ASSERT_NE(datos, nullptr);
    const auto filas = datos->todos("row");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0]->atributo("r"), "1");
    // The formatting belongs to the header cells; a format on the whole row would also reach the
    // blank cells to their right.
    EXPECT_EQ(filas[0]->atributo("customFormat"), std::nullopt) << "la fila 1 tiene formato";
    const auto celdas = filas[0]->todos("c");
    // Makes the indexing of esperados in the loop valid, besides checking that no header is
    // missing or extra.
    ASSERT_EQ(celdas.size(), esperados.size());
    for (std::size_t i = 0; i < celdas.size(); ++i) {
        // The address must match the position, so a gap in the row is caught even when the texts
        // are in order.
        EXPECT_EQ(celdas[i]->atributo("r"), letras(i) + "1");
        EXPECT_EQ(texto_de(*celdas[i], l), esperados[i]) << "celda " << letras(i) << "1";
    }
    // The format's defaults: no widths, filters, panes or merged cells.
    for (const char* ajuste : {"cols", "autoFilter", "mergeCells", "tableParts"}) {
        EXPECT_EQ(l.hoja.hijo(ajuste), nullptr) << ajuste;
    }
    // A sheetViews element is allowed to exist; what must be absent is a frozen or split pane
    // inside it.
    if (const Nodo* vistas = l.hoja.hijo("sheetViews")) {
        for (const Nodo* vista : vistas->todos("sheetView")) {
            EXPECT_EQ(vista->hijo("pane"), nullptr);
        }
    }
}

// Follows the style chain for each header cell: its s attribute indexes cellXfs, and that entry's
// fontId and borderId index the font and border lists. A missing index counts as 0, and each one
// is range-checked before use.
TEST_P(PlantillaEscrita, EncabezadosEnNegritaCentradosArribaConBordeFino) {
    const LibroLeido l = leer_libro(ruta_);
    const Nodo* datos = l.hoja.hijo("sheetData");
    ASSERT_NE(datos, nullptr);
    const Nodo* xfs = l.estilos.hijo("cellXfs");
    const Nodo* fuentes = l.estilos.hijo("fonts");
    const Nodo* bordes = l.estilos.hijo("borders");
    ASSERT_TRUE(xfs && fuentes && bordes) << "styles.xml sin cellXfs, fonts o borders";

    for (const Nodo* row : datos->todos("row")) {
        for (const Nodo* c : row->todos("c")) {
            SCOPED_TRACE(c->atributo("r").value_or("?"));
            const std::size_t s = std::stoul(c->atributo("s").value_or("0"));
            ASSERT_LT(s, xfs->todos("xf").size());
            const Nodo& xf = *xfs->todos("xf")[s];

            const std::size_t id_fuente = std::stoul(xf.atributo("fontId").value_or("0"));
            ASSERT_LT(id_fuente, fuentes->todos("font").size());
            const Nodo* negrita = fuentes->todos("font")[id_fuente]->hijo("b");
            ASSERT_NE(negrita, nullptr) << "fuente sin negrita";
            // A bare b element already means bold, so an absent val passes and only an explicit
            // "0" or "false" fails.
            EXPECT_NE(negrita->atributo("val"), "0");
            EXPECT_NE(negrita->atributo("val"), "false");

            const Nodo* alineacion = xf.hijo("alignment");
            ASSERT_NE(alineacion, nullptr) << "sin alineación";
            EXPECT_EQ(alineacion->atributo("horizontal"), "center");
            EXPECT_EQ(alineacion->atributo("vertical"), "top");

            const std::size_t id_borde = std::stoul(xf.atributo("borderId").value_or("0"));
            ASSERT_LT(id_borde, bordes->todos("border").size());
            const Nodo& borde = *bordes->todos("border")[id_borde];
            for (const char* lado : {"left", "right", "top", "bottom"}) {
                const Nodo* l_borde = borde.hijo(lado);
                ASSERT_NE(l_borde, nullptr) << lado;
                EXPECT_EQ(l_borde->atributo("style"), "thin") << lado;
            }
        }
    }
}

// The written template must be usable as input: the loader finds the same headers, and both ways
// of counting rows give 0.
TEST_P(PlantillaEscrita, ElCargadorLeeLosEncabezadosYNingunaFila) {
    const Hoja hoja = leer_hoja(ruta_.string(), {});

    EXPECT_EQ(hoja.columnas(), *GetParam().encabezados);
    EXPECT_EQ(hoja.num_filas(), 0u);
    EXPECT_EQ(contar_filas(ruta_.string()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Registros, PlantillaEscrita, kCasos, kNombreCaso);

// ---- Replacing and failing ----

TEST(EscribirPlantilla, ReemplazaPorCompletoUnLibroConDatos) {
    test::TempDir dir;
    const fs::path ruta = dir.file("Plantilla_Ventas_RVIE.xlsx");
    std::vector<std::vector<test::Cell>> filas = {{"A", "B", "C"}};
    // The 2000 rows make the old file clearly larger than a template, so the size check at the end
    // can show that its content is gone.
    for (int i = 0; i < 2000; ++i) filas.push_back({i, "fila de datos", i * 1.5});
    test::write_workbook(ruta, filas);
    const auto tamano_previo = fs::file_size(ruta);

    escribir_plantilla("Ventas RVIE", ruta.string());

    const LibroLeido l = leer_libro(ruta);
    EXPECT_EQ(l.hojas, std::vector<std::string>{"Sheet1"});
    EXPECT_EQ(l.partes_de_hoja.size(), 1u);
    const Hoja hoja = leer_hoja(ruta.string(), {});
    EXPECT_EQ(hoja.columnas(), kVentas);
    EXPECT_EQ(hoja.num_filas(), 0u);
    EXPECT_LT(fs::file_size(ruta), tamano_previo);
}

TEST(EscribirPlantilla, ReemplazaUnArchivoQueNoEraUnLibro) {
    test::TempDir dir;
    const fs::path ruta = dir.file("plantilla.xlsx");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the template is written over them.
    std::ofstream(ruta, std::ios::binary) << std::string(200000, 'x');

    escribir_plantilla("No domiciliados", ruta.string());

    const Hoja hoja = leer_hoja(ruta.string(), {});
    EXPECT_EQ(hoja.columnas(), kNoDomiciliados);
    EXPECT_EQ(hoja.num_filas(), 0u);
    EXPECT_LT(fs::file_size(ruta), 200000u);
}

struct CasoFallo {
    const char* nombre;
    const char* opcion;
    // Builds the path from the test's own temporary folder, which does not exist yet when the
    // table is created. The lambdas in the table convert to this pointer because they capture
    // nothing.
    fs::path (*ruta)(const fs::path& carpeta);
    TipoFallo tipo;
    // Also a function, because two of the messages quote that path.
    std::string (*descripcion)(const fs::path& ruta);
};

void PrintTo(const CasoFallo& c, std::ostream* os) { *os << c.nombre; }

class PlantillaQueNoSeEscribe : public testing::TestWithParam<CasoFallo> {};

// Writes into an empty folder and expects a throw with the exact kind and text. In
// RutaQueEsUnaCarpeta the target is the folder itself, which must remain and stay empty.
TEST_P(PlantillaQueNoSeEscribe, FalloConSuDescripcionYNingunArchivoNuevo) {
    const CasoFallo& c = GetParam();
    test::TempDir dir;
    const fs::path ruta = c.ruta(dir.path());

    try {
        escribir_plantilla(c.opcion, ruta.string());
        FAIL() << "se esperaba un fallo al escribir " << ruta;
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), c.tipo);
        EXPECT_EQ(f.descripcion(), c.descripcion(ruta));
    }
    // Neither the file, nor its folder, nor a half-written or temporary file is left.
    std::vector<std::string> quedan;
    // The recursive walk also lists folders, so creating the missing parent "no_existe" would be
    // noticed.
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        quedan.push_back(e.path().string());
    }
    EXPECT_EQ(quedan, std::vector<std::string>{});
}

// Each failure has its own kind: a missing folder is archivo_no_encontrado, a folder in place of
// the file is error_lectura, and an unknown label is valor_invalido. In the last case the path
// could be written, so the label alone causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Casos, PlantillaQueNoSeEscribe,
    testing::Values(
        CasoFallo{"CarpetaInexistente", "Compras RCE",
                  [](const fs::path& d) { return d / "no_existe" / "plantilla.xlsx"; },
                  TipoFallo::archivo_no_encontrado,
                  [](const fs::path& r) {
                      return "No se pudo escribir el archivo '" + r.string() +
                             "': no existe el archivo o la carpeta.";
                  }},
        CasoFallo{"RutaQueEsUnaCarpeta", "Ventas RVIE",
                  [](const fs::path& d) { return d; },
                  TipoFallo::error_lectura,
                  [](const fs::path& r) {
                      return "No se pudo escribir el archivo '" + r.string() + "': es una carpeta.";
                  }},
        CasoFallo{"EtiquetaDesconocida", "ventas",
                  [](const fs::path& d) { return d / "plantilla.xlsx"; },
                  TipoFallo::valor_invalido,
                  [](const fs::path&) {
                      return std::string("no hay plantilla para el registro 'ventas'");
                  }}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
