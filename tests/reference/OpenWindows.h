#pragma once

// The reference windows by name, as the tests open and close them.

#include "reference/ArchivettaWindows.h"
#include "reference/Archivetta_CodiciPostali.h"

#include <QCoreApplication>
#include <QEvent>

// Shows the window with that name (made when it is not open), owned by nobody.
inline ArchivettaWindow* openWindow(const QString& name) {
    if (name == QLatin1String("Archivetta_Banche"))
        return ShowArchivettaWindow<Archivetta_Banche>(nullptr);
    if (name == QLatin1String("Archivetta_CodiciCatastali"))
        return ShowArchivettaWindow<Archivetta_CodiciCatastali>(nullptr);
    if (name == QLatin1String("Archivetta_CodiciPostali"))
        return ShowArchivettaWindow<Archivetta_CodiciPostali>(nullptr);
    if (name == QLatin1String("Archivetta_PrefissiItaliani"))
        return ShowArchivettaWindow<Archivetta_PrefissiItaliani>(nullptr);
    return ShowArchivettaWindow<Archivetta_PrefissiInternazionali>(nullptr);
}

template <typename W> void closeWindow() {
    if (W* w = archivettaWindowSlot<W>())
        w->close();
}

// Closes every open reference window, as the user does, and lets them go.
inline void closeAllWindows() {
    closeWindow<Archivetta_Banche>();
    closeWindow<Archivetta_CodiciCatastali>();
    closeWindow<Archivetta_CodiciPostali>();
    closeWindow<Archivetta_PrefissiItaliani>();
    closeWindow<Archivetta_PrefissiInternazionali>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
