// Loading the current vehicle into the whole window.

#include "mainwindow/Main.h"

#include "frame/SharedForm.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "mainwindow/MainSupport.h"
#include "mainwindow/VehicleEditor.h"
#include "platform/FramePlus.h"
#include "platform/ListView.h"
#include "platform/LogoBox.h"
#include "records/RecordLists.h"

void Main::LoadVeicolo() {
    // A failure stops the load where it happened and is shown; what the earlier steps did stays.
    mainwindow::reportOnDataError([this] {
        if (!Sdk().ExistsVeicolo(TargaCorrente())) {
            ShowPopUpMessage(GetText("235") + TargaCorrente() + QStringLiteral("!"), 10, 2);
            return;
        }
        ClearAll();
        SetUnitaMisura(TargaCorrente());
        const VeicoloRec v = Sdk().ReadVeicolo(TargaCorrente(), true, true, true, true, true);

        setWindowTitle(GetVersione() + QStringLiteral("::") + v.Marca + QStringLiteral(" ") + v.Modello +
                       QStringLiteral(" ") + QStringLiteral(": ") + v.Targa + QStringLiteral(", ") +
                       QString::number(Sdk().GetUltimoRilevamentoKM(v.Targa).KMRilevati) + GetText("236"));
        m_vehicleEditor->setIdentificationCaption(v.Marca + QStringLiteral(" ") + v.Modello + QStringLiteral(" ") +
                                                  QStringLiteral(": ") + v.Targa + QStringLiteral(", ") +
                                                  QString::number(Sdk().GetUltimoRilevamentoKM(v.Targa).KMRilevati));

        m_vehicleEditor->fill(v);
        LogoCar->loadPicture(LogoPath(v.Marca));
        ShowStatistiche(v.Targa);
        Lists().RefreshDatiVeicolo();

        QString targa = v.Targa;
        if (Sdk().HasScadenze(targa))
            ShowPopUpMessage(QStringLiteral("Ci sono scadenze per il veicolo ") + v.Targa, 10, 0);

        ModoNuovaAttivita = false;
        ModoNuovoRilevamento = false;
        ModoNuovoCosto = false;
        ModoNuovaScheda = false;
        ModoNuovaParteUsura = false;
        ModoNuovoVeicolo = false;
        Lists().InitColumnsAttivitaProgrammate(*Lists().ListView_AttivitaProgrammate);
    });
}
