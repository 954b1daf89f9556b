#pragma once

// A date box whose whole text is selected (select-all on focus, Ctrl+A) takes a date typed over it
// from its first section, as a user typing "10/12/1985" expects. Left alone, the box would put the
// first digits into whichever section the cursor was last in and keep the day it had. A separator
// typed after a section that filled itself ("10" then "/") does not skip the next section.

class QDateTimeEdit;

void typeDatesWhole(QDateTimeEdit* edit);
