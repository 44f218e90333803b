#pragma once

namespace kestravo::plataforma {

// Hands the whole pages of memory freed so far back to the system. Memory freed between
// blocks still in use stays with the process otherwise, and counts in its peak when the
// next large allocation comes.
void devolver_memoria_libre();

}  // namespace kestravo::plataforma
