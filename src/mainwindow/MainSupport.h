#pragma once

// Small helpers shared by the main window's source files.

#include "frame/SharedForm.h"
#include "interfaces/DataError.h"
#include "records/RecordEditor.h"

#include <QApplication>
#include <QString>

namespace mainwindow {

// The hourglass for the life of a scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

using ::reportOnDataError;

} // namespace mainwindow
