// The vehicle commands of the bar: new, save, duplicate, delete.

#include "mainwindow/Main.h"

#include "frame/SharedForm.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "mainwindow/MainSupport.h"
#include "mainwindow/VehicleEditor.h"
#include "platform/Dialogs.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"

#include <QLineEdit>

void Main::NewVeicolo() {
    m_vehicleEditor->New();
}

void Main::SaveAndReloadVeicolo() {
    if (SaveVeicolo() && !TargaCorrente().isEmpty())
        LoadVeicolo();
}

void Main::DuplicateVeicolo() {
    if (ModoNuovoVeicolo) {
        ShowPopUpMessage(GetText("171"), 10, 2);
        return;
    }
    if (TargaCorrente().isEmpty()) {
        ShowPopUpMessage(GetText("179"), 10, 2);
        return;
    }
    ShowPopUpMessage(GetText("172"), 10, 0);
    if (!m_vehicleEditor->confirm(173, TargaCorrente(), QStringLiteral("? ")))
        return;
    const QString targa = dialogs::inputBox(this, GetText("175"), GetText("176")).value_or(QString());
    if (targa.trimmed().isEmpty()) {
        ShowPopUpMessage(GetText("177"), 10, 0);
        return;
    }
    // Saving under the plate of another vehicle would overwrite that vehicle's data.
    bool esiste = false;
    if (!mainwindow::reportOnDataError([&] { esiste = Sdk().ExistsVeicolo(targa); }))
        return;
    if (esiste) {
        ShowPopUpMessage(GetText("904") + targa + GetText("906"), 10, 2);
        return;
    }
    Text_Veicolo[7]->setText(targa);
    setTargaCorrente(targa);
    if (!SaveVeicolo())
        return;
    ShowPopUpMessage(GetText("178"), 10, 0);
    if (!TargaCorrente().isEmpty())
        LoadVeicolo();
    SmartTab_Main->selectTab(0);
}

void Main::DeleteVeicolo() {
    m_vehicleEditor->Delete();
}

void Main::LoadVeicoloPredefinito() {
    if (!mainwindow::reportOnDataError([this] { setTargaCorrente(Sdk().GetVeicoloPredefinito().Targa); }))
        return;
    LoadVeicolo();
}
