#include "reports/ReportOptions.h"

PrintOptions& printOptions() {
    static PrintOptions options;
    return options;
}

FiltroDataRec& FiltroDataReport() {
    static FiltroDataRec filtro;
    return filtro;
}
