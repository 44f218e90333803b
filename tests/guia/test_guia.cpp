// The accountants' guide held to the program: everything the program can say by name (a
// review rule, the title of a message box, a clase of the reconciliation) has its place in
// the guide's pages, and what the guide names is still something the program says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/conciliar.h"
#include "registers/titulos_de_caja.h"
#include "revision/perfil.h"
#include "run/tipos_registro.h"
#include "support/rutas_de_prueba.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

// A heading of a page, as pandoc reads `### texto {#id}`.
struct Encabezado {
    std::string pagina;
    std::string texto;
    std::string id;  // empty when the heading has none
};

struct Guia {
    std::map<std::string, std::string> paginas;  // by file name, in the guide's order
    std::vector<Encabezado> encabezados;
};

std::vector<std::string> lineas_de(const std::string& texto) {
    std::vector<std::string> lineas;
    std::istringstream entrada(texto);
    for (std::string l; std::getline(entrada, l);) lineas.push_back(l);
    return lineas;
}

std::vector<Encabezado> encabezados_de(const std::string& pagina, const std::string& texto) {
    std::vector<Encabezado> encabezados;
    bool en_codigo = false;
    for (const std::string& l : lineas_de(texto)) {
        if (l.starts_with("```")) en_codigo = !en_codigo;
        if (en_codigo) continue;
        const std::size_t almohadillas = l.find_first_not_of('#');
        if (almohadillas == 0 || almohadillas == std::string::npos || l[almohadillas] != ' ') continue;
        Encabezado e{.pagina = pagina, .texto = l.substr(almohadillas + 1), .id = {}};
        if (const std::size_t llave = e.texto.rfind(" {#"); llave != std::string::npos) {
            const std::size_t fin = e.texto.find_first_of(" }", llave + 3);
            e.id = e.texto.substr(llave + 3, fin - llave - 3);
            e.texto.resize(llave);
        }
        encabezados.push_back(e);
    }
    return encabezados;
}

// The pages pandoc joins into the guide: docs/guia/NN-*.md.
Guia leer_guia() {
    Guia g;
    for (const fs::directory_entry& e : fs::directory_iterator(test::carpeta_de_la_guia())) {
        const std::string nombre = e.path().filename().string();
        const auto cifra = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
        const bool pagina = nombre.size() > 6 && cifra(nombre[0]) && cifra(nombre[1]) &&
                            nombre[2] == '-' && nombre.ends_with(".md");
        if (!pagina) continue;
        std::ifstream archivo(e.path(), std::ios::binary);
        std::ostringstream texto;
        texto << archivo.rdbuf();
        g.paginas.emplace(nombre, texto.str());
    }
    for (const auto& [nombre, texto] : g.paginas) {
        const std::vector<Encabezado> de_esta = encabezados_de(nombre, texto);
        g.encabezados.insert(g.encabezados.end(), de_esta.begin(), de_esta.end());
    }
    return g;
}

// The headings whose id begins with `prefijo`, by what follows it.
std::map<std::string, Encabezado> con_prefijo(const Guia& g, std::string_view prefijo) {
    std::map<std::string, Encabezado> r;
    for (const Encabezado& e : g.encabezados) {
        if (e.id.starts_with(prefijo)) r.emplace(e.id.substr(prefijo.size()), e);
    }
    return r;
}

// The cells of a table row «| a | b |», trimmed.
std::vector<std::string> celdas(const std::string& fila) {
    std::vector<std::string> r;
    std::size_t desde = fila.find('|') + 1;
    for (std::size_t barra; (barra = fila.find('|', desde)) != std::string::npos; desde = barra + 1) {
        std::string c = fila.substr(desde, barra - desde);
        c.erase(0, c.find_first_not_of(' '));
        c.erase(c.find_last_not_of(' ') + 1);
        r.push_back(c);
    }
    return r;
}

// The rows of the first table of `texto` whose header's first cell is `primera`: the header,
// then each row, the line under the header left out.
std::vector<std::vector<std::string>> tabla(const std::string& texto, std::string_view primera) {
    std::vector<std::vector<std::string>> filas;
    for (const std::string& l : lineas_de(texto)) {
        const bool de_tabla = l.starts_with("|");
        if (filas.empty()) {
            if (de_tabla && !celdas(l).empty() && celdas(l).front() == primera) {
                filas.push_back(celdas(l));
            }
            continue;
        }
        if (!de_tabla) break;
        if (l.starts_with("|:") || l.starts_with("|-")) continue;
        filas.push_back(celdas(l));
    }
    return filas;
}

// «[ruc-contraparte](#regla-ruc-contraparte)» → «ruc-contraparte».
std::string texto_del_enlace(const std::string& celda) {
    if (!celda.starts_with("[")) return celda;
    return celda.substr(1, celda.find(']') - 1);
}

class GuiaDeUso : public testing::Test {
protected:
    static void SetUpTestSuite() { guia_ = new Guia(leer_guia()); }
    static void TearDownTestSuite() {
        delete guia_;
        guia_ = nullptr;
    }

    static const Guia& guia() { return *guia_; }

    static const std::string& pagina(const std::string& nombre) {
        static const std::string vacia;
        const auto p = guia_->paginas.find(nombre);
        EXPECT_NE(p, guia_->paginas.end()) << "la guía no tiene la página " << nombre;
        return p == guia_->paginas.end() ? vacia : p->second;
    }

private:
    static inline Guia* guia_ = nullptr;
};

// Each rule of each register's review has its section, headed by its id, and the rules'
// table marks it for exactly the registers whose review applies it; the guide documents
// no rule the review no longer has.
TEST_F(GuiaDeUso, CadaReglaDeLaRevisionTieneSuSeccionYSusRegistros) {
    std::map<std::string, std::set<std::string>> registros_de;  // rule → labels
    for (const TipoRegistro& tipo : tipos_registro()) {
        ASSERT_NE(tipo.revision, nullptr) << tipo.etiqueta;
        for (const Regla& regla : tipo.revision().reglas) {
            registros_de[std::string(regla.id)].insert(std::string(tipo.etiqueta));
        }
    }
    ASSERT_FALSE(registros_de.empty());

    const auto secciones = con_prefijo(guia(), "regla-");
    for (const auto& [id, registros] : registros_de) {
        const auto s = secciones.find(id);
        if (s == secciones.end()) {
            ADD_FAILURE() << "la regla " << id << " no tiene su sección en la guía: ### " << id
                          << " {#regla-" << id << "}";
            continue;
        }
        EXPECT_EQ(s->second.texto, id) << "la sección {#regla-" << id << "} en " << s->second.pagina;
        EXPECT_EQ(s->second.pagina, "05-revisar.md") << id;
    }
    for (const auto& [id, s] : secciones) {
        EXPECT_TRUE(registros_de.contains(id))
            << "la guía explica la regla " << id << " (" << s.pagina << "), que la revisión no tiene";
    }

    const auto filas = tabla(pagina("05-revisar.md"), "Regla");
    ASSERT_GE(filas.size(), 2u) << "05-revisar.md no tiene la tabla de las reglas";
    const std::vector<std::string>& columnas = filas.front();
    for (const TipoRegistro& tipo : tipos_registro()) {
        EXPECT_NE(std::find(columnas.begin(), columnas.end(), tipo.etiqueta), columnas.end())
            << "la tabla de las reglas no tiene la columna " << tipo.etiqueta;
    }
    std::set<std::string> en_la_tabla;
    for (std::size_t f = 1; f < filas.size(); ++f) {
        const std::string id = texto_del_enlace(filas[f].front());
        en_la_tabla.insert(id);
        std::set<std::string> marcados;
        for (std::size_t c = 1; c < filas[f].size() && c < columnas.size(); ++c) {
            if (filas[f][c] == "✓") marcados.insert(columnas[c]);
        }
        const auto r = registros_de.find(id);
        if (r == registros_de.end()) {
            ADD_FAILURE() << "la tabla de las reglas tiene " << id << ", que la revisión no tiene";
            continue;
        }
        EXPECT_EQ(marcados, r->second) << "los registros de la regla " << id << " en la tabla";
    }
    for (const auto& [id, registros] : registros_de) {
        EXPECT_TRUE(en_la_tabla.contains(id)) << "la tabla de las reglas no tiene " << id;
    }
}

// Each title a message box can have heads its part of "Todos los mensajes" (a heading may
// name several, «A, B y C»), and no heading there names a title the program never shows.
TEST_F(GuiaDeUso, CadaTituloDeCajaTieneSusMensajes) {
    std::set<std::string> titulos;
    for (const TituloEscrito& t : kTitulosDeCaja) titulos.insert(std::string(t.texto));

    std::set<std::string> en_la_guia;
    for (const auto& [id, e] : con_prefijo(guia(), "mensaje-")) {
        EXPECT_EQ(e.pagina, "08-problemas.md") << e.texto;
        std::string resto = e.texto;
        for (std::size_t corte; !resto.empty(); resto.erase(0, corte)) {
            const std::size_t coma = resto.find(", ");
            const std::size_t y = resto.find(" y ");
            corte = std::min(coma, y);
            const std::string titulo = resto.substr(0, corte);
            en_la_guia.insert(titulo);
            EXPECT_TRUE(titulos.contains(titulo))
                << "la guía explica los mensajes «" << titulo << "», un título que ninguna caja tiene";
            if (corte == std::string::npos) break;
            corte += corte == coma ? 2 : 3;
        }
    }
    for (const std::string& t : titulos) {
        EXPECT_TRUE(en_la_guia.contains(t))
            << "la guía no explica los mensajes «" << t << "»: falta su título en un encabezado "
               "{#mensaje-…} de 08-problemas.md";
    }
}

// Each clase of the reconciliation has its section, headed by its name, and the guide
// explains no clase the reconciliation does not give.
TEST_F(GuiaDeUso, CadaClaseDeLaConciliacionTieneSuSeccion) {
    std::set<std::string> clases;
    // The clases are the enumeration's first values, up to the first without a name.
    for (unsigned i = 0; i <= UINT8_MAX; ++i) {
        const std::string_view nombre = nombre_clase(static_cast<Clase>(i));
        if (nombre.empty()) break;
        clases.insert(std::string(nombre));
    }
    ASSERT_EQ(clases.size(), 5u);

    const auto secciones = con_prefijo(guia(), "clase-");
    for (const std::string& c : clases) {
        const auto s = secciones.find(c);
        if (s == secciones.end()) {
            ADD_FAILURE() << "la clase " << c << " no tiene su sección en la guía: ### " << c
                          << " {#clase-" << c << "}";
            continue;
        }
        EXPECT_EQ(s->second.texto, c);
        EXPECT_EQ(s->second.pagina, "06-conciliar.md") << c;
    }
    for (const auto& [c, s] : secciones) {
        EXPECT_TRUE(clases.contains(c))
            << "la guía explica la clase " << c << ", que la conciliación no da";
    }
}

}  // namespace
}  // namespace kestravo
