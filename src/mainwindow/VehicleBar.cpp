// The vehicle explorer bar: the command section, one group of entries per vehicle, the clicks on
// them, the stored open/closed state and the accordion that the tabs drive.

#include "mainwindow/Main.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/ExplorerBar.h"
#include "records/RecordLists.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>

#include <array>

namespace {

const QString kGestioneVeicoli = QStringLiteral("GestioneVeicoli");
const QString kVeicoli = QStringLiteral("Veicoli");
const QString kDaLeggere = QStringLiteral("[#VeicoloDaLeggere#]");
const QString kInfo = QStringLiteral("[#VeicoloInfo]");
const QString kCoda = QStringLiteral("[#VeicoloCoda#]");
constexpr quint32 kRed = 255; // 0x00BBGGRR
constexpr int kSpaceAfterVehicle = 4;

// The command entries of the vehicle-management section, in the current language.
struct Command {
    QString key;
    QString text;
    QString tooltip;
    int icon;
};
std::array<Command, 4> commands() {
    return {{
        {QStringLiteral("NuovoVeicolo"), GetText("405"), GetText("406"), 0},
        {QStringLiteral("SalvaVeicolo"), GetText("408"), GetText("409"), 1},
        {QStringLiteral("EliminaVeicolo"), GetText("414"), GetText("415"), 3},
        {QStringLiteral("DuplicaVeicolo"), GetText("411"), GetText("412"), 2},
    }};
}

QString plateTooltip(const QString& marcaModello, const QString& targa) {
    return GetText("148") + marcaModello + GetText("149") + targa;
}

// Entry icons: 0 new, 1 save, 2 duplicate, 3 delete, 4 vehicle.
QList<QIcon> entryIcons() {
    QStyle* s = QApplication::style();
    return {s->standardIcon(QStyle::SP_FileIcon), s->standardIcon(QStyle::SP_DialogSaveButton),
            s->standardIcon(QStyle::SP_FileDialogNewFolder), s->standardIcon(QStyle::SP_TrashIcon),
            s->standardIcon(QStyle::SP_DriveHDIcon)};
}

// The picture of the command section: a small car, 44 x 50.
QPixmap sectionPicture() {
    QPixmap pm(44, 50);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 90), 2));
    p.setBrush(QColor(70, 110, 220));
    p.drawRoundedRect(QRectF(3, 24, 38, 12), 3, 3);
    p.drawRoundedRect(QRectF(11, 15, 22, 11), 4, 4);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(8, 32, 9, 9));
    p.drawEllipse(QRectF(27, 32, 9, 9));
    return pm;
}

} // namespace

ExplorerBarSection* Main::barSection(const QString& key) const {
    return vbalExplorerBarCtl_Main->section(key);
}

void Main::BarInitGestioneVeicoli() {
    ExplorerBar* bar = vbalExplorerBarCtl_Main;
    {
        bar->setRedraw(false);
        bar->setVisible(false);
        // A failure while the bar is built (a database another program holds locked) goes on to
        // the caller, who reports it; the bar still comes back with what it could read, the
        // command section at least.
        const auto showBar = qScopeGuard([bar] {
            bar->setRedraw(true);
            bar->setVisible(true);
        });
        bar->setEntryIcons(entryIcons());
        if (picRes.isNull())
            picRes = sectionPicture();
        if (bar->sectionCount() > 0)
            bar->clearSections();

        ExplorerBarSection* s = bar->addSection(kGestioneVeicoli, GetText("402"));
        s->setTooltip(GetText("403"));
        s->setSpecial(true);
        for (const Command& c : commands())
            s->addEntry(c.key, c.text, c.icon)->setTooltip(c.tooltip);

        // Before the user ever opened or closed the section nothing is stored: it starts open.
        SettingsStore& store = sharedSettingsStore();
        const bool stored = !store.GetStringValue(kGestioneVeicoli).isEmpty();
        s->setState(stored ? qint32(store.GetIntValue(kGestioneVeicoli)) : ExplorerBarSection::Open);
        s->setPicture(picRes);

        BarFillVeicoli();
    }
    if (Lists().hooks.BarInitAttivita)
        Lists().hooks.BarInitAttivita();
}

ExplorerBarSection* Main::BarGetVeicoli() {
    for (ExplorerBarSection* s : vbalExplorerBarCtl_Main->sections())
        if (s->key() == kVeicoli) {
            BarSetTitoloVeicoli(s);
            return s;
        }
    ExplorerBarSection* s = vbalExplorerBarCtl_Main->addSection(kVeicoli, QString());
    BarSetTitoloVeicoli(s);
    if (Sdk().CountVeicoli() == 0)
        s->setState(ExplorerBarSection::Closed);
    s->setTooltip(GetText("155"));
    return s;
}

void Main::BarSetTitoloVeicoli(ExplorerBarSection* section) {
    section->setTitle(GetText("146") + QString::number(Sdk().CountVeicoli()));
}

// What the entries of every vehicle show (id, plate, make, model), read at once. With thousands
// of vehicles one read a vehicle would cost most of the window's start. Closed when the read
// fails: the vehicles are then read one by one.
static Recordset BarReadVeicoli(VeltranovaSDK& sdk) {
    try {
        return sdk.OpenRecordset(QStringLiteral("SELECT IDVeicolo, Targa, Marca, Modello FROM Veicoli"));
    } catch (const DataError&) {
        return Recordset();
    }
}

void Main::BarFillVeicoli() {
    const QStringList targhe = Sdk().GetTarghe();
    ExplorerBarSection* section = BarGetVeicoli();
    const Recordset letti = BarReadVeicoli(Sdk());
    // The row of each plate; only the four fields the entries show are kept per vehicle.
    QHash<QString, qint32> rigaDi;
    rigaDi.reserve(letti.RecordCount());
    for (const Recordset::Row& row : letti)
        rigaDi.insert(row.value(1).toString(), row.index());
    // Which vehicles have deadlines due, asked once for the fleet rather than once a vehicle.
    const QSet<QString> conScadenze = Sdk().TargheConScadenze();
    for (const QString& targa : targhe) {
        const auto it = rigaDi.constFind(targa);
        VeicoloRec v;
        if (it != rigaDi.cend()) {
            v.IDVeicolo = qint32(letti.at(*it, 0).toLongLong());
            v.Targa = targa;
            v.Marca = letti.at(*it, 2).toString();
            v.Modello = letti.at(*it, 3).toString();
        } else {
            v = Sdk().ReadVeicolo(targa);
        }
        BarAddVeicoloItems(v, section, conScadenze.contains(v.Targa));
    }
}

void Main::BarAddVeicolo(const QString& targa, bool soloSeMancante) {
    if (soloSeMancante && BarExistsVeicolo(targa))
        return;
    VeicoloRec v = Sdk().ReadVeicolo(targa);
    BarAddVeicoloItems(v, BarGetVeicoli());
}

bool Main::BarExistsVeicolo(const QString& targa) {
    for (const ExplorerBarEntry* e : BarGetVeicoli()->entries())
        if (e->tag() == targa)
            return true;
    return false;
}

void Main::BarAddVeicoloItems(VeicoloRec& veicolo, ExplorerBarSection* section) {
    QString targa = veicolo.Targa;
    BarAddVeicoloItems(veicolo, section, Sdk().HasScadenze(targa));
}

void Main::BarAddVeicoloItems(const VeicoloRec& veicolo, ExplorerBarSection* section, bool scadenze) {
    const QString id = QString::number(veicolo.IDVeicolo);
    ExplorerBarEntry* last = section->addEntry(kDaLeggere + id, veicolo.Targa, 4);
    last->setTooltip(plateTooltip(veicolo.Marca + QStringLiteral(" ") + veicolo.Modello, veicolo.Targa));
    last->setTag(veicolo.Targa);
    last->setBold(true);

    last = section->addEntry(kInfo + id, veicolo.Marca + QStringLiteral(" ") + veicolo.Modello, -1,
                             ExplorerBarEntry::PlainText);
    last->setTag(veicolo.Targa);

    if (scadenze) {
        last = section->addEntry(kCoda + id, GetText("151"), -1, ExplorerBarEntry::PlainText);
        last->setTooltip(GetText("151"));
        last->setTag(veicolo.Targa);
        last->setTextColourRgb(kRed);
    }
    last->setSpaceAfter(kSpaceAfterVehicle);
}

void Main::vbalExplorerBarCtl_Main_ItemClick(ExplorerBarEntry* entry) {
    if (!entry)
        return;
    const QString key = entry->key();
    if (key.contains(kDaLeggere)) {
        if (entry->text() != TargaCorrente()) {
            setTargaCorrente(entry->text());
            LoadVeicolo();
        }
        return;
    }
    if (key == QLatin1String("NuovoVeicolo"))
        NewVeicolo();
    else if (key == QLatin1String("SalvaVeicolo"))
        SaveAndReloadVeicolo();
    else if (key == QLatin1String("DuplicaVeicolo"))
        DuplicateVeicolo();
    else if (key == QLatin1String("EliminaVeicolo"))
        DeleteVeicolo();
}

void Main::vbalExplorerBarCtl_Main_BarStateChange(ExplorerBarSection* section) {
    if (section)
        sharedSettingsStore().SetIntValue(section->key(), qint16(section->state()));
}

void Main::BarRemoveSub(const QString& CarTag) {
    for (ExplorerBarSection* s : vbalExplorerBarCtl_Main->sections()) {
        QStringList keys;
        for (const ExplorerBarEntry* e : s->entries())
            if (e->tag() == CarTag)
                keys << e->key();
        for (const QString& k : keys)
            s->removeEntry(k);
    }
    // The title counts the vehicles left, not the one just deleted.
    if (ExplorerBarSection* s = barSection(kVeicoli))
        skipOnDataError([&] { BarSetTitoloVeicoli(s); });
}

void Main::BarRetranslate() {
    if (ExplorerBarSection* s = barSection(kGestioneVeicoli)) {
        s->setTitle(GetText("402"));
        s->setTooltip(GetText("403"));
        for (const Command& c : commands())
            if (ExplorerBarEntry* e = s->entry(c.key)) {
                e->setText(c.text);
                e->setTooltip(c.tooltip);
            }
    }
    ExplorerBarSection* s = barSection(kVeicoli);
    if (!s)
        return;
    skipOnDataError([&] { BarSetTitoloVeicoli(s); });
    s->setTooltip(GetText("155"));
    for (ExplorerBarEntry* e : s->entries()) {
        const QString key = e->key();
        if (key.startsWith(kDaLeggere)) {
            // The make and model the tooltip names are the text of the vehicle's next entry.
            const ExplorerBarEntry* info = s->entry(kInfo + key.mid(kDaLeggere.size()));
            e->setTooltip(plateTooltip(info ? info->text() : QString(), e->tag()));
        } else if (key.startsWith(kCoda)) {
            e->setText(GetText("151"));
            e->setTooltip(GetText("151"));
        }
    }
}

void Main::BarExpandSection(const QString& key, bool chiudi) {
    if (Impostazioni().BloccaScrolling)
        return;
    if (vbalExplorerBarCtl_Main->sectionCount() == 0 || key.isEmpty())
        return;
    ExplorerBarSection* s = barSection(key);
    if (!s || s->entryCount() == 0)
        return;
    if (chiudi) {
        s->setState(ExplorerBarSection::Closed);
        return;
    }
    if (SezioneEspansa != key)
        BarExpandSection(SezioneEspansa, true);
    s->setState(ExplorerBarSection::Open);
    SezioneEspansa = key;
}
