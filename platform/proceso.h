#pragma once

namespace kestravo::plataforma {

// Ends the process with `estado` at once: no static destructor and no handler registered
// with atexit runs, and threads still working are not waited for.
[[noreturn]] void terminar_proceso(int estado);

}  // namespace kestravo::plataforma
