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

        m_targaCaption = v.Targa;
        m_veicoloCaption =
            v.Marca + QStringLiteral(" ") + v.Modello + QStringLiteral(" ") + QStringLiteral(": ") + v.Targa;
        ShowKmVeicolo();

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

void Main::ShowKmVeicolo() {
    // Only the captions of the vehicle they name: a new vehicle being saved has none yet.
    if (m_targaCaption.isEmpty() || m_targaCaption != TargaCorrente())
        return;
    const QString km = QString::number(Sdk().GetUltimoRilevamentoKM(m_targaCaption).KMRilevati);
    setWindowTitle(GetVersione() + QStringLiteral("::") + m_veicoloCaption + QStringLiteral(", ") + km +
                   GetText("236"));
    m_vehicleEditor->setIdentificationCaption(m_veicoloCaption + QStringLiteral(", ") + km);
}
