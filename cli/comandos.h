#pragma once

#include <ostream>
#include <string_view>
#include <vector>

namespace kestravo::cli {

// Exit statuses of the converter.
constexpr int kExito = 0;
constexpr int kFallo = 1;         // the workbook could not be read or the job failed
constexpr int kUsoIncorrecto = 2; // a wrong command line

// Runs the command line `args` (without the program name).
int ejecutar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

// `kestravo-convert inspeccionar [--texto COLUMNA]... LIBRO`
int inspeccionar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

// `kestravo-convert convertir --registro ETIQUETA --ruc RUC --periodo AAAAMM
//  --razon-social TEXTO LIBRO`
int convertir(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

// `kestravo-convert revisar --registro ETIQUETA --ruc RUC --periodo AAAAMM
//  [--razon-social TEXTO] LIBRO`: the review as JSON lines, one per observation, then the
// totals; no file is written.
int revisar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

// `kestravo-convert conciliar --registro ETIQUETA --ruc RUC --periodo AAAAMM
//  [--informe RUTA.xlsx] LIBRO PROPUESTA...`: the workbook against SUNAT's proposal as JSON
// lines, one per finding, then both sides' totals; the report workbook when asked.
int conciliar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

// `kestravo-convert plantilla --registro ETIQUETA SALIDA.xlsx`
int plantilla(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

// Writes the short usage text and returns kUsoIncorrecto.
int uso_incorrecto(std::ostream& err, std::string_view motivo);

}  // namespace kestravo::cli
