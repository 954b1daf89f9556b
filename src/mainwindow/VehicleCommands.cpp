// The vehicle commands of the bar: new, save, duplicate, delete.

#include "mainwindow/Main.h"

#include "frame/SharedForm.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/VeltranovaSDK.h"
#include "mainwindow/MainSupport.h"
#include "platform/Dialogs.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"

#include <QLineEdit>

void Main::NewVeicolo() {
    if (ModoNuovoVeicolo) {
        ShowPopUpMessage(GetText("220"), 10, 2);
        return;
    }
    ClearVeicolo();
    skipOnDataError([this] { Text_Veicolo[28]->setText(Sdk().GetUnitaDistanzaDefault()); });
    skipOnDataError([this] { Text_Veicolo[29]->setText(Sdk().GetUnitaCapacitaDefault()); });
    ModoNuovoVeicolo = true;
    SmartTab_Main->selectTab(0);
    // The plate box is on the first page of the editor's own tabs: it takes the focus only when shown.
    SmartTab_VeicoloDettagli->selectTab(0);
    Text_Veicolo[7]->setFocus();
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
    if (dialogs::msgBox(this, GetText("173") + TargaCorrente() + QStringLiteral("? "), GetText("174"),
                        dialogs::Buttons::YesNo, dialogs::Icon::Question) != dialogs::Answer::Yes)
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
        ShowPopUpMessage(QStringLiteral("Esiste già un veicolo con targa ") + targa +
                             QStringLiteral(": duplicazione annullata."),
                         10, 2);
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
    if (ModoNuovoVeicolo) {
        ShowPopUpMessage(GetText("186"), 10, 2);
        return;
    }
    if (TargaCorrente().isEmpty()) {
        ShowPopUpMessage(GetText("190"), 10, 2);
        return;
    }
    if (dialogs::msgBox(this, GetText("187") + TargaCorrente() + QStringLiteral("? "), GetText("188"),
                        dialogs::Buttons::YesNo, dialogs::Icon::Question) != dialogs::Answer::Yes)
        return;
    // A vehicle that could not be deleted keeps its entries and stays loaded.
    if (!mainwindow::reportOnDataError([this] { Sdk().RemoveVeicolo(TargaCorrente()); }))
        return;
    ShowPopUpMessage(GetText("189"), 10, 0);
    // The lists of a plate that is gone have nothing left to show: a failure here says nothing new.
    skipOnDataError([this] { Lists().RefreshDatiVeicolo(); });
    BarRemoveSub(TargaCorrente());
    ClearAll();
    LoadVeicoloPredefinito();
}

void Main::LoadVeicoloPredefinito() {
    if (!mainwindow::reportOnDataError([this] { setTargaCorrente(Sdk().GetVeicoloPredefinito().Targa); }))
        return;
    LoadVeicolo();
}
