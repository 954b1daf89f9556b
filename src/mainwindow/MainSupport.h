#pragma once

// Small helpers shared by the main window's source files.

#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"
#include "records/RecordEditor.h"

#include <QApplication>
#include <QString>

namespace mainwindow {

using ::reportOnDataError;
using ::WaitCursor;

} // namespace mainwindow
