/*
 * Launches the built converter with CreateProcessW, its standard streams tied to NUL and two
 * capture files, waits for it to end and returns its exit code and texts. The program receives one
 * command line instead of a list, so each argument is quoted separately before joining.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/rutas.h"
#include "registers/archivos_escritos.h"
#include "support/convertidor.h"
#include "support/rutas_de_prueba.h"

namespace kestravo::test {

namespace {

// One argument quoted as the C runtime's command-line parser reads it back.
std::wstring citado(const std::wstring& arg) {
    std::wstring out = L"\"";
    // Backslashes are held back until the next character is known, because they are special only
    // before a quote. In `a\b` the single one is kept; before a quote inside the argument, one
    // becomes 1 * 2 + 1 = 3, so the parser reads back a backslash and a literal quote.
    std::size_t barras = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++barras;
            continue;
        }
        out.append(c == L'"' ? barras * 2 + 1 : barras, L'\\');
        barras = 0;
        out += c;
    }
    // A run at the end stands before the closing quote and is doubled, so that `C:\x\` does not
    // escape that quote.
    out.append(barras * 2, L'\\');
    return out + L"\"";
}

HANDLE abrir_heredable(const std::filesystem::path& ruta, DWORD acceso, DWORD disposicion) {
    // TRUE makes the handle inheritable; without it the child could not use the handle as a
    // standard stream.
    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(ruta.c_str(), acceso, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, disposicion,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The console's text mode ends lines with CR LF on Windows; the tests read lines as LF.
std::string sin_retornos(std::string texto) {
    // Erasing at `i` drops the CR and leaves `i` on the LF; a CR with no LF after it stays.
    std::string::size_type i = 0;
    while ((i = texto.find("\r\n", i)) != std::string::npos) texto.erase(i, 1);
    return texto;
}

}  // namespace

// There is no user to drop to here: `como_usuario_comun` changes nothing.
SalidaConvertidor ejecutar_convertidor(const std::vector<std::string>& args,
                                       const std::filesystem::path& capturas, bool) {
    std::filesystem::create_directories(capturas);
    const std::filesystem::path out = capturas / "stdout.txt";
    const std::filesystem::path err = capturas / "stderr.txt";
    std::wstring linea = citado(convertidor_compilado().wstring());
    for (const std::string& a : args) linea += L" " + citado(plataforma::ruta_del_sistema(a).wstring());

    HANDLE entrada = abrir_heredable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE salida = abrir_heredable(out, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE error = abrir_heredable(err, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    inicio.dwFlags = STARTF_USESTDHANDLES;
    inicio.hStdInput = entrada;
    inicio.hStdOutput = salida;
    inicio.hStdError = error;
    PROCESS_INFORMATION proceso{};
    // CreateProcessW may write to the command line, hence the mutable buffer of `linea`.
    const BOOL creado = CreateProcessW(nullptr, linea.data(), nullptr, nullptr, TRUE,
                                       CREATE_NO_WINDOW, nullptr, nullptr, &inicio, &proceso);
    // The child has its own inherited handles, so the parent's copies can go before the wait, and
    // also when the launch failed.
    CloseHandle(entrada);
    CloseHandle(salida);
    CloseHandle(error);
    SalidaConvertidor s;
    if (!creado) {
        ADD_FAILURE() << "no se pudo ejecutar " << convertidor_compilado();
        return s;
    }
    WaitForSingleObject(proceso.hProcess, INFINITE);
    DWORD codigo = 0;
    if (GetExitCodeProcess(proceso.hProcess, &codigo)) s.estado = static_cast<int>(codigo);
    CloseHandle(proceso.hProcess);
    CloseHandle(proceso.hThread);
    s.out = sin_retornos(leer_archivo(out));
    s.err = sin_retornos(leer_archivo(err));
    return s;
}

}  // namespace kestravo::test
