#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "revision/revision.h"

namespace kestravo {

namespace plataforma {
class ArchivoDeSalida;
}

// Writes the review as a workbook at `ruta`, creating or replacing it only once it is
// complete: sheet "Observaciones" (one row per observation, by Excel row; when they do
// not fit in a worksheet, a last row says how many were left out) and sheet "Resumen".
// Failures are Fallo as for the TXT file.
void escribir_revision(const Revision& revision, const std::string& ruta);

// A review's workbook written ahead under a temporary name beside its destination, to be
// put in its place later.
class RevisionPreparada {
public:
    RevisionPreparada(std::unique_ptr<plataforma::ArchivoDeSalida> archivo, std::string ruta);
    ~RevisionPreparada();  // removes the workbook written ahead
    RevisionPreparada(const RevisionPreparada&) = delete;
    RevisionPreparada& operator=(const RevisionPreparada&) = delete;

    // Puts the workbook at its destination as `escribir_revision` would; failures as there.
    void confirmar();

private:
    std::unique_ptr<plataforma::ArchivoDeSalida> archivo_;
    std::string ruta_;
};

// The same workbook for a report that must appear only together with its register: written
// ahead, kept under a temporary name, and handed back to be confirmed once the register
// exists (dropping it leaves nothing). It consumes `revision`, releasing the observations'
// texts as they are written. When `parar` is requested it stops early and gives nothing.
std::unique_ptr<RevisionPreparada> preparar_revision(Revision revision, const std::string& ruta,
                                                     std::stop_token parar = {});

}  // namespace kestravo
