// The vehicle tab: the editor's boxes, check boxes and date pickers, clearing, saving, the make
// logo, the statistics and the unit captions.

#include "mainwindow/Main.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/LookupBindings.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "frame/UserControl_Comuni.h"
#include "frame/UserControl_GenericSense.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/VeltranovaSDK.h"
#include "mainwindow/MainSupport.h"
#include "platform/DatePicker.h"
#include "platform/FramePlus.h"
#include "platform/ListView.h"
#include "platform/LogoBox.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Check-box values of the editor: 0 unchecked, 1 checked, 2 grayed (the cleared state).
int checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void setCheckValue(QCheckBox* box, int value) {
    if (value == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
        box->setTristate(false);
    }
}

// A Single as the run time writes it: its shortest decimal form, by the locale's rules.
QString singleToText(float v) {
    return values::toText(values::shortestDecimal(v));
}

qint32 longFromBox(const QLineEdit* box, const QString& field) {
    const auto v = values::toInt32(box->text());
    if (!v)
        throw mainwindow::conversionError(field);
    return *v;
}

float singleFromBox(const QLineEdit* box, const QString& field) {
    const auto v = values::toDouble(box->text());
    if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max()))
        throw mainwindow::conversionError(field);
    return float(*v);
}

// The caption of a row: label, then the box (and the picker the bindings add beside it).
struct BoxRow {
    int box;
    const char* caption;
    int labelVeicolo; // index in Label_Veicolo, or -1 for a Label_Text_Veicolo label
};

} // namespace

void Main::buildVehicleTab(QWidget* page) {
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    // A narrow window scrolls the editor rather than crushing its boxes.
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("Scroll_Frame4"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The tab's own page shows through, not the window's back colour.
    scroll->viewport()->setAutoFillBackground(false);
    pageLayout->addWidget(scroll);
    Frame4 = new QGroupBox;
    Frame4->setObjectName(QStringLiteral("Frame4"));
    scroll->setWidget(Frame4);
    Frame4->setAutoFillBackground(false);
    auto* frameLayout = new QHBoxLayout(Frame4);

    LogoCar = new LogoBox(Frame4);
    LogoCar->setObjectName(QStringLiteral("LogoCar"));
    LogoCar->setFixedSize(110, 80);
    auto* logoColumn = new QVBoxLayout;
    logoColumn->addWidget(LogoCar);
    logoColumn->addStretch();
    frameLayout->addLayout(logoColumn);

    SmartTab_VeicoloDettagli = new TabStrip(Frame4);
    SmartTab_VeicoloDettagli->setObjectName(QStringLiteral("SmartTab_VeicoloDettagli"));
    frameLayout->addWidget(SmartTab_VeicoloDettagli, 1);

    for (int i = 0; i < kTextVeicoloCount; ++i) {
        Text_Veicolo[i] = new QLineEdit;
        Text_Veicolo[i]->setObjectName(QStringLiteral("Text_Veicolo_%1").arg(i));
        connect(Text_Veicolo[i], &QLineEdit::textChanged, this, [this, i] { Text_Veicolo_Change(i); });
    }
    for (int i = 0; i < kTextVeicoloCount; ++i)
        Text_Veicolo[i]->setMinimumWidth(i == 28 || i == 29 ? 60 : 110);
    // The statistics are written by the program, not typed.
    Text_Veicolo[26]->setReadOnly(true);
    Text_Veicolo[27]->setReadOnly(true);
    Text_Veicolo[0]->setToolTip(QStringLiteral("Indicare se Autoveicolo, Motoveicolo, etc."));
    Text_Veicolo[28]->setToolTip(
        QStringLiteral("Questa unità sarà riportata ovunque ci si riferirà alle distanze percorse da questo mezzo"));
    Text_Veicolo[29]->setToolTip(QStringLiteral(
        "Questa unità sarà riportata ovunque ci si riferirà alle capacità (liquidi) usate da questo mezzo"));

    const char* const checkCaptions[3] = {"Usato", "Veicolo Attivo", "Veicolo aziendale"};
    for (int i = 0; i < 3; ++i) {
        Check1[i] = new QCheckBox(QString::fromUtf8(checkCaptions[i]));
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        // The grayed state is the editor's cleared state only; the user toggles between on and off.
        connect(Check1[i], &QCheckBox::clicked, Check1[i], [box = Check1[i]] { box->setTristate(false); });
    }
    Check1[0]->setToolTip(QStringLiteral("Indica se il veicolo corrente è un usato od è stato acquistato nuovo"));

    const char* const pickerCaptions[4] = {"Data costruzione", "Data immatricolazione", "Data acquisto",
                                           "Data possesso"};
    for (int i = 0; i < 4; ++i) {
        DTPicker_Veicoli[i] = new DatePicker;
        DTPicker_Veicoli[i]->setObjectName(QStringLiteral("DTPicker_Veicoli_%1").arg(i));
        Label_DTPicker_Veicoli[i] = new QLabel(QString::fromUtf8(pickerCaptions[i]));
        Label_DTPicker_Veicoli[i]->setObjectName(QStringLiteral("Label_DTPicker_Veicoli_%1").arg(i));
    }

    // Places a row "caption | box" in a grid; each box sits in a row widget of its own so that
    // a lookup button can be added beside it.
    auto addBoxRow = [this](QGridLayout* grid, int row, int column, const BoxRow& r) {
        QLabel* label = new QLabel(QString::fromUtf8(r.caption));
        if (r.labelVeicolo >= 0) {
            label->setObjectName(QStringLiteral("Label_Veicolo_%1").arg(r.labelVeicolo));
            Label_Veicolo[r.labelVeicolo] = label;
        } else {
            label->setObjectName(QStringLiteral("Label_Text_Veicolo_%1").arg(r.box));
            Label_Text_Veicolo[r.box] = label;
        }
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("Row_Text_Veicolo_%1").arg(r.box));
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(Text_Veicolo[r.box], 1);
        grid->addWidget(label, row, column);
        grid->addWidget(holder, row, column + 1);
    };
    auto addPickerRow = [this](QGridLayout* grid, int row, int column, int picker) {
        grid->addWidget(Label_DTPicker_Veicoli[picker], row, column);
        grid->addWidget(DTPicker_Veicoli[picker], row, column + 1);
    };

    // Page 0: identification and technical data.
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("Page_DatiGenerali"));
    auto* generalLayout = new QVBoxLayout(general);
    FramePlusS[4] = new FramePlus(QStringLiteral("Dati identificativi"), general);
    FramePlusS[4]->setObjectName(QStringLiteral("FramePlusS_4"));
    auto* idGrid = new QGridLayout(FramePlusS[4]);
    const BoxRow idRows[] = {{0, "Classe", -1}, {1, "Marca", -1},    {2, "Modello", -1}, {3, "Descrizione modello", -1},
                             {7, "Targa", -1},  {8, "Matricola", -1}};
    int row = 0;
    for (const BoxRow& r : idRows)
        addBoxRow(idGrid, row++, 0, r);
    generalLayout->addWidget(FramePlusS[4]);
    FramePlusS[0] = new FramePlus(QStringLiteral("Dati tecnici"), general);
    FramePlusS[0]->setObjectName(QStringLiteral("FramePlusS_0"));
    auto* techGrid = new QGridLayout(FramePlusS[0]);
    const BoxRow techRows[] = {{19, "Cilindrata", -1},
                               {18, "Potenza fiscale", -1},
                               {4, "Potenza KW", -1},
                               {5, "Alimentazione", -1},
                               {6, "Descrizione motore", -1}};
    row = 0;
    for (const BoxRow& r : techRows)
        addBoxRow(techGrid, row++, 0, r);
    generalLayout->addWidget(FramePlusS[0]);
    generalLayout->addWidget(Check1[0]);
    generalLayout->addStretch();
    SmartTab_VeicoloDettagli->addTab(QStringLiteral("Dati generali"), QString(), general);

    // Page 1: owners, dates, purchase and use.
    auto* owners = new QWidget;
    owners->setObjectName(QStringLiteral("Page_Proprieta"));
    auto* ownersGrid = new QGridLayout(owners);
    const BoxRow ownerRows[] = {{9, "Attuale proprietario", -1},       {10, "Informazioni attuale proprietario", -1},
                                {11, "Ultimo proprietario", -1},       {12, "Informazioni ultimo proprietario", -1},
                                {16, "Possessore principale", -1},     {17, "Possessore secondario", -1},
                                {13, "Località immatricolazione", -1}, {14, "Località acquisto", -1}};
    row = 0;
    for (const BoxRow& r : ownerRows)
        addBoxRow(ownersGrid, row++, 0, r);
    for (int p = 0; p < 4; ++p)
        addPickerRow(ownersGrid, p, 2, p);
    const BoxRow useRows[] = {{21, "Costo acquisto", -1},       {15, "Modalità acquisto", -1},
                              {22, "Km iniziali", 20},          {23, "Km previsti al mese", 21},
                              {24, "Consumo medio (Km/l)", 22}, {25, "Prospettiva di vita in Km", 25}};
    row = 4;
    for (const BoxRow& r : useRows)
        addBoxRow(ownersGrid, row++, 2, r);
    ownersGrid->addWidget(Check1[1], row, 2);
    ownersGrid->addWidget(Check1[2], row, 3);
    ownersGrid->setRowStretch(row + 1, 1);
    SmartTab_VeicoloDettagli->addTab(QStringLiteral("Proprietà e uso"), QString(), owners);

    // Page 2: notes, statistics and units.
    auto* notes = new QWidget;
    notes->setObjectName(QStringLiteral("Page_Note"));
    auto* notesGrid = new QGridLayout(notes);
    addBoxRow(notesGrid, 0, 0, {20, "Note", -1});
    addBoxRow(notesGrid, 1, 0, {26, "Km presunti ad oggi", -1});
    addBoxRow(notesGrid, 2, 0, {27, "Km medi al mese dalla data di possesso", 37});
    Label_Veicolo[36] = new QLabel;
    Label_Veicolo[36]->setObjectName(QStringLiteral("Label_Veicolo_36"));
    Label_Veicolo[36]->setTextFormat(Qt::PlainText);
    notesGrid->addWidget(Label_Veicolo[36], 3, 0, 1, 2);
    addBoxRow(notesGrid, 4, 0, {28, "Unità di misura spazio/capacità", -1});
    // The two unit boxes side by side at the start of their row.
    auto* unitsRow = static_cast<QBoxLayout*>(notesGrid->itemAtPosition(4, 1)->widget()->layout());
    unitsRow->addWidget(Text_Veicolo[29]);
    unitsRow->addStretch(1);
    Text_Veicolo[28]->setMaximumWidth(80);
    Text_Veicolo[29]->setMaximumWidth(80);
    notesGrid->setRowStretch(5, 1);
    SmartTab_VeicoloDettagli->addTab(QStringLiteral("Note e statistiche"), QString(), notes);

    // The lookup pickers beside the make, fuel-supply, owner and place boxes.
    using lookupbindings::Picker;
    auto valuePicker = [this](int box, Picker which) {
        auto* picker = new UserControl_GenericSense;
        lookupbindings::bindValuePicker(picker, Text_Veicolo[box], which);
        Text_Veicolo[box]->parentWidget()->layout()->addWidget(picker);
        picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return picker;
    };
    auto comuniPicker = [this](int box, Picker which) {
        auto* picker = new UserControl_Comuni;
        lookupbindings::bindComuniPicker(picker, Text_Veicolo[box], which);
        Text_Veicolo[box]->parentWidget()->layout()->addWidget(picker);
        picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return picker;
    };
    UserControl_GenericSense_Marca = valuePicker(1, Picker::Marca);
    UserControl_GenericSense_Alimentazione = valuePicker(5, Picker::Alimentazione);
    UserControl_GenericSense_AttualeProprietario = valuePicker(9, Picker::AttualeProprietario);
    UserControl_Comuni1 = comuniPicker(13, Picker::Comuni1);
    UserControl_Comuni2 = comuniPicker(14, Picker::Comuni2);
}

// --- clearing ---

void Main::ClearVeicolo() {
    for (int i = 0; i <= 12; ++i)
        Text_Veicolo[i]->setText(QString());
    for (DatePicker* p : DTPicker_Veicoli)
        p->setToday();
    Text_Veicolo[13]->setText(QString());
    Text_Veicolo[14]->setText(QString());
    Text_Veicolo[21]->setText(QStringLiteral("0"));
    Text_Veicolo[15]->setText(QString());
    Text_Veicolo[22]->setText(QStringLiteral("0"));
    setCheckValue(Check1[0], 2);
    setCheckValue(Check1[1], 2);
    Text_Veicolo[23]->setText(QStringLiteral("0"));
    Text_Veicolo[24]->setText(QStringLiteral("0"));
    Text_Veicolo[16]->setText(QString());
    Text_Veicolo[17]->setText(QString());
    setCheckValue(Check1[2], 2);
    Text_Veicolo[25]->setText(QStringLiteral("0"));
    for (int i : {18, 19, 20, 28, 29})
        Text_Veicolo[i]->setText(QString());
    // The odometer editor's date (on its own tab) starts from today as well.
    if (auto* p = SmartTab_Main->findChild<DatePicker*>(QStringLiteral("DTPicker_KmRilevati")))
        p->setToday();
}

void Main::ClearAll() {
    auto run = [](const std::function<void()>& f) {
        if (f)
            skipOnDataError(f);
    };
    run(hooks.ClearAttivita);
    run(hooks.ClearParteUsura);
    run(hooks.ClearRilevamentoKM);
    run(hooks.ClearSchedaCarburante);
    ClearVeicolo();
    RecordLists& l = Lists();
    for (ListView* list : {l.ListView_AttivitaProgrammate.data(), l.ListView_RilevamentiKM.data(),
                           l.ListView_ScadenzeData.data(), l.ListView_ScadenzeKM.data()})
        if (list)
            list->clearItems();
    run(hooks.ClearCosto);
    for (ListView* list :
         {l.ListView_Costi.data(), l.ListView_SchedeCarburante.data(), l.ListView_PartiUsuraRilevamenti.data()})
        if (list)
            list->clearItems();
}

// --- saving ---

VeicoloRec Main::ReadEditor() const {
    auto text = [this](int i) { return Text_Veicolo[i]->text(); };
    VeicoloRec v;
    v.IDVeicolo = 0;
    v.Classe = text(0);
    v.Marca = text(1);
    v.Modello = text(2);
    v.Descrizione_modello = text(3);
    v.Cilindrata = text(19);
    v.PotenzaFiscale = text(18);
    v.PotenzaKW = text(4);
    v.Alimentazione = text(5);
    v.Descrizione_motore = text(6);
    v.Targa = text(7);
    v.Matricola = text(8);
    v.Usato = checkValue(Check1[0]) == 1;
    v.Attuale_Proprietario = text(9);
    v.Informazioni_attuale_proprietario = text(10);
    v.Ultimo_Proprietario = text(11);
    v.Informazioni_ultimo_proprietario = text(12);
    v.Data_Costruzione = DTPicker_Veicoli[0]->value();
    v.Data_Immatricolazione = DTPicker_Veicoli[1]->value();
    v.Località_Immatricolazione = text(13);
    v.Data_Acquisto = DTPicker_Veicoli[2]->value();
    v.Data_Possesso = DTPicker_Veicoli[3]->value();
    v.Località_Acquisto = text(14);
    v.CostoAcquisto = ParseCurrency(text(21));
    v.ModalitaAcquisto = text(15);
    v.KmIniziali = longFromBox(Text_Veicolo[22], QStringLiteral("Km iniziali"));
    v.Attivo = checkValue(Check1[1]) == 1;
    v.KmPrevistiMese = longFromBox(Text_Veicolo[23], QStringLiteral("Km previsti al mese"));
    v.ConsumoMedio = singleFromBox(Text_Veicolo[24], QStringLiteral("Consumo medio"));
    v.PossessorePrincipale = text(16);
    v.PossessoreSecondario = text(17);
    v.Aziendale = checkValue(Check1[2]) == 1;
    v.ProspettivaVitaKm = longFromBox(Text_Veicolo[25], QStringLiteral("Prospettiva di vita in Km"));
    v.Note = text(20);
    v.UnitaDistanza = text(28);
    v.UnitaCapacita = text(29);
    return v;
}

bool Main::SaveVeicolo() {
    if (TargaCorrente().isEmpty() && !ModoNuovoVeicolo) {
        ShowPopUpMessage(GetText("232"), 10, 2);
        return false;
    }
    if (Text_Veicolo[7]->text().trimmed().isEmpty()) {
        ShowPopUpMessage(GetText("233"), 10, 2);
        return false;
    }
    // The write updates the vehicle that has the plate: a new vehicle, or the current one typed
    // under another vehicle's plate, would overwrite that other vehicle.
    const QString targa = Text_Veicolo[7]->text();
    if (ModoNuovoVeicolo || targa != TargaCorrente()) {
        bool esiste = true;
        if (!mainwindow::reportOnDataError([&] { esiste = Sdk().ExistsVeicolo(targa); }))
            return false;
        if (esiste) {
            ShowPopUpMessage(QStringLiteral("Esiste già un veicolo con targa ") + targa +
                                 QStringLiteral(": salvataggio annullato."),
                             10, 2);
            return false;
        }
    }
    bool saved = false;
    mainwindow::reportOnDataError([&] {
        VeicoloRec v = ReadEditor();
        if (!Sdk().WriteVeicolo(v))
            return;
        ShowPopUpMessage(GetText("234"), 10, 0);
        ClearVeicolo();
        saved = true;
        BarAddVeicolo(v.Targa, true);
        setTargaCorrente(v.Targa);
    });
    return saved;
}

// --- make logo ---

QString Main::LogoPath(const QString& marca) {
    const QString name = marca.toLower().trimmed();
    // The make names a file of the logos folder and nothing else: a make that would lead out of
    // it has no logo.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    return GetCartella(5) + QStringLiteral("logos/") + name + QStringLiteral(".gif");
}

QPixmap Main::GetLogoMarca(const QString& marca) const {
    const QString path = LogoPath(marca);
    QPixmap logo;
    // A missing file or one that is not a picture gives no picture, and nothing is said.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !logo.load(path))
        return QPixmap();
    return logo;
}

void Main::Text_Veicolo_Change(int Index) {
    if (Index != 1)
        return;
    const QString marca = Text_Veicolo[1]->text();
    if (marca.trimmed().size() > 2)
        LogoCar->loadPicture(LogoPath(marca));
}

void Main::Text_Veicolo_GotFocus(int /*Index*/) {
    SelectAllText();
}

void Main::VeltranovaSDK_Error(const QString& message) {
    ShowPopUpMessage(message, 10, 1);
}

// --- statistics and units ---

void Main::ShowStatistiche(const QString& targa) {
    // Each figure that cannot be had leaves its box or caption as it was.
    skipOnDataError([&] { Text_Veicolo[26]->setText(QString::number(Sdk().GetKmPresunti(targa))); });
    StatisticheRec s;
    const bool haveStats = skipOnDataError([&] { s = Sdk().GetStatisticheVeicolo(targa); });
    if (haveStats)
        Text_Veicolo[27]->setText(QString::number(qint64(std::floor(double(s.KmMediAnnui) / 12.0))));
    skipOnDataError([&] {
        if (!haveStats)
            return;
        const VeicoloRec v = Sdk().ReadVeicolo(targa);
        const double mesi = values::roundHalfEven(double(s.GiorniPossesso) / 30.0, 2);
        const double anni = values::roundHalfEven(double(s.GiorniPossesso) / 365.0, 1);
        Label_Veicolo[36]->setText(QStringLiteral("Statistiche sulla base di ") + values::toText(mesi) +
                                   QStringLiteral(" mesi") + QStringLiteral(" (") + values::toText(anni) +
                                   QStringLiteral(" anni)") + QStringLiteral(" e ") + QString::number(s.KmPercorsi) +
                                   QStringLiteral(" ") + v.UnitaDistanza);
    });
}

bool Main::setCaptionOf(const QString& name, int index, const QString& caption) {
    QStringList names;
    if (index < 0)
        names << name;
    else
        names << QStringLiteral("%1_%2").arg(name).arg(index) << QStringLiteral("%1(%2)").arg(name).arg(index)
              << QStringLiteral("%1[%2]").arg(name).arg(index);
    // The captions live on the tabs; the vehicle bar's many entries need no search.
    for (const QString& n : names) {
        QWidget* w = SmartTab_Main->findChild<QWidget*>(n);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // The caption carries the units as the user typed them: "<b>mi" is text, not markup.
            label->setTextFormat(Qt::PlainText);
            label->setText(caption);
            return true;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setText(caption);
            return true;
        }
    }
    return false;
}

void Main::SetUnitaMisura(const QString& targa) {
    const VeicoloRec v = Sdk().ReadVeicolo(targa);
    const QString& D = v.UnitaDistanza;
    const QString& C = v.UnitaCapacita;
    // The captions of the other tabs belong to their editors; a caption not on the window yet
    // is passed over.
    setCaptionOf(QStringLiteral("Label_Veicolo"), 22,
                 GetText("308") + D + QStringLiteral("/") + C + QStringLiteral(")"));
    setCaptionOf(QStringLiteral("Label_Veicolo"), 20, D + GetText("309"));
    setCaptionOf(QStringLiteral("Label_Veicolo"), 21, D + GetText("310"));
    setCaptionOf(QStringLiteral("Label_Veicolo"), 25, GetText("311") + D);
    setCaptionOf(QStringLiteral("Label_Veicolo"), 37, D + GetText("312"));
    setCaptionOf(QStringLiteral("Label_Attivita_programmata"), 2, D + GetText("313"));
    setCaptionOf(QStringLiteral("Label_Veicolo"), 31, GetText("314") + D);
    setCaptionOf(QStringLiteral("Label_Veicolo"), 29, GetText("315") + D + QStringLiteral(" "));
    setCaptionOf(QStringLiteral("Check_programmata"), 2, GetText("316") + D);
    setCaptionOf(QStringLiteral("Check_programmata"), 3, GetText("317") + D);
    setCaptionOf(QStringLiteral("Label_KmRilevati"), 1, D + GetText("318"));
    setCaptionOf(QStringLiteral("Label_Costi"), 31, D);
    setCaptionOf(QStringLiteral("Label_SchedaCarb"), 0, D);
    setCaptionOf(QStringLiteral("Label_PartiUsura"), 1, D + GetText("319"));
    setCaptionOf(QStringLiteral("Label_PartiUsura"), 2, D + GetText("320"));
}

// --- loading into the editor ---

void Main::FillEditor(const VeicoloRec& v) {
    auto set = [this](int i, const QString& t) { Text_Veicolo[i]->setText(t); };
    set(0, v.Classe);
    set(1, v.Marca);
    set(2, v.Modello);
    set(3, v.Descrizione_modello);
    set(4, v.PotenzaKW);
    set(18, v.PotenzaFiscale);
    set(19, v.Cilindrata);
    set(5, v.Alimentazione);
    set(6, v.Descrizione_motore);
    set(7, v.Targa);
    set(8, v.Matricola);
    setCheckValue(Check1[0], v.Usato ? 1 : 0);
    set(9, v.Attuale_Proprietario);
    set(10, v.Informazioni_attuale_proprietario);
    set(11, v.Ultimo_Proprietario);
    set(12, v.Informazioni_ultimo_proprietario);
    DTPicker_Veicoli[0]->setValue(v.Data_Costruzione);
    DTPicker_Veicoli[1]->setValue(v.Data_Immatricolazione);
    set(13, v.Località_Immatricolazione);
    DTPicker_Veicoli[2]->setValue(v.Data_Acquisto);
    DTPicker_Veicoli[3]->setValue(v.Data_Possesso);
    set(14, v.Località_Acquisto);
    set(21, values::currencyToText(v.CostoAcquisto));
    set(15, v.ModalitaAcquisto);
    set(22, QString::number(v.KmIniziali));
    setCheckValue(Check1[1], v.Attivo ? 1 : 0);
    set(23, QString::number(v.KmPrevistiMese));
    set(24, singleToText(v.ConsumoMedio));
    set(16, v.PossessorePrincipale);
    set(17, v.PossessoreSecondario);
    setCheckValue(Check1[2], v.Aziendale ? 1 : 0);
    set(25, QString::number(v.ProspettivaVitaKm));
    set(20, v.Note);
    set(28, v.UnitaDistanza);
    set(29, v.UnitaCapacita);
}
