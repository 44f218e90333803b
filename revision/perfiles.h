#pragma once

#include "revision/perfil.h"

namespace kestravo {

// Each register's columns and its table of rules.
const PerfilRevision& revision_compras();
const PerfilRevision& revision_ventas();
const PerfilRevision& revision_no_domiciliado();

}  // namespace kestravo
