#include "admin/PannelloDiControllo.h"

#include "frame/AppEnd.h"
#include "frame/FunzioniVeltranova.h"
#include "frame/MainHook.h"
#include "interfaces/DataError.h"
#include "interfaces/SettingsStore.h"

#include <QCloseEvent>
#include <QPointer>

namespace {
QPointer<PannelloDiControllo> g_panel;
} // namespace

PannelloDiControllo::PannelloDiControllo(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("PannelloDiControllo"));
    setWindowTitle(QStringLiteral("Veltranova::Pannello di controllo"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 480);
}

PannelloDiControllo& PannelloDiControllo::instance() {
    if (!g_panel)
        g_panel = new PannelloDiControllo;
    return *g_panel;
}

bool PannelloDiControllo::isLoaded() {
    return !g_panel.isNull();
}

void PannelloDiControllo::unload() {
    if (g_panel) {
        PannelloDiControllo* panel = g_panel;
        g_panel = nullptr;
        panel->hide();
        delete panel;
    }
}

void PannelloDiControllo::set_OnlySetUp() {
    OnlySetUp = true;
    Impostazioni() = sharedSettingsStore().ReadImpostazioni(true);
    Impostazioni().Versione = VersionText();
}

void PannelloDiControllo::ScriviReportInfo(bool PrimaVolta) {
    if (PrimaVolta)
        sharedSettingsStore().WriteImpostazioni(Impostazioni(), true);
}

void PannelloDiControllo::SaveImpostazioni() {
    // A record that cannot be saved does not keep the panel open.
    skipOnDataError([] { sharedSettingsStore().WriteImpostazioni(Impostazioni(), true); });
    if (OnlySetUp)
        EndProgram(0);
}

void PannelloDiControllo::closeEvent(QCloseEvent* event) {
    event->accept();
    SaveImpostazioni();
    if (!OnlySetUp)
        showMainWindow();
}
