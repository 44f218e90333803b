/*
 * Prepares the console, then runs the arguments after the program name; the result of `ejecutar`
 * is the exit code.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/comandos.h"
#include "platform/archivos.h"

int main(int argc, char** argv) {
    kestravo::plataforma::preparar_consola();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return kestravo::cli::ejecutar(args, std::cout, std::cerr);
}
