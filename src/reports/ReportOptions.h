#pragma once

// What the next vehicle sheet prints: its sections, and the period of its dated rows. Both live
// for the run of the program and are not stored.

#include "interfaces/Records.h"

struct PrintOptions {
    bool Costi = true, SchedeCarburante = true, ScadenzeDate = true, ScadenzeKm = true, Rilevamenti = true,
         PartiUsura = true, TuttiVeicoli = false;
};

PrintOptions& printOptions();
// The reports' date filter: off, both dates empty, at start.
FiltroDataRec& FiltroDataReport();
