#pragma once

// What the vehicle sheet prints: its sections and the report date filter. Both live for the run
// of the program and are not stored.

#include "interfaces/data/Records.h"

struct PrintOptions {
    bool Costi = true, SchedeCarburante = true, ScadenzeDate = true, ScadenzeKm = true, Rilevamenti = true,
         PartiUsura = true, TuttiVeicoli = false;
};

// The program's one set of print options.
PrintOptions& printOptions();
// The program's one report date filter: off, both dates empty, at start.
FiltroDataRec& FiltroDataReport();
