#include "admin/PannelloDiControllo.h"

#include "frame/AppEnd.h"
#include "frame/FunzioniVeltranova.h"
#include "frame/KX_Language_shared.h"
#include "frame/MainHook.h"
#include "frame/SharedForm.h"
#include "frame/StartFile.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/ButtonPlus.h"
#include "platform/Dialogs.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <cmath>

namespace {
QPointer<PannelloDiControllo> g_panel;
std::function<void()> g_configuraAccess;
// The one database kind: the embedded SQLite file (kind 0, where the older program offered Access).
const QString kEmbeddedCaption = QStringLiteral("Veltranova.db (SQLite)");

const QString kSqlSource = QStringLiteral("PannelloDiControllo.SqlContainer");
const QColor kHintColour(192, 192, 192);

QPixmap led(const QColor& colour) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return picture;
}

// A margin box and its label, named as the language file names them (the label "Label_" + the box).
QLineEdit* marginBox(QFormLayout* form, const QString& name, const QString& caption, const QString& tooltip) {
    auto* box = new QLineEdit(QStringLiteral("0"));
    box->setObjectName(name);
    box->setToolTip(tooltip);
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("Label_") + name);
    form->addRow(label, box);
    return box;
}

void setTextColour(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

// The engine behind the shared connection, when it is the one this program is linked with (a
// Qt driver with an engine of its own cannot be given a progress handler from here).
sqlite3* consoleEngine(SDKDatabase& db) {
    QSqlDatabase& connection = db.connection();
    QSqlQuery q(connection);
    if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next() ||
        q.value(0).toString() != QString::fromLatin1(sqlite3_sourceid()))
        return nullptr;
    const QVariant v = connection.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// Watches a running statement: interrupts it when its time is up and keeps the windows painted
// meanwhile (user input waits, so nothing else reaches the connection while it is busy).
struct StatementWatch {
    QElapsedTimer started;
    QElapsedTimer lastRepaint;
    qint64 limitMs = 0;
    bool limitReached = false;

    static int onProgress(void* context) {
        auto* watch = static_cast<StatementWatch*>(context);
        if (watch->started.elapsed() >= watch->limitMs) {
            watch->limitReached = true;
            return 1;
        }
        if (watch->lastRepaint.elapsed() >= 100) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
            watch->lastRepaint.restart();
        }
        return 0;
    }
};
} // namespace

PannelloDiControllo::PannelloDiControllo(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("PannelloDiControllo"));
    setWindowTitle(QStringLiteral("Veltranova::Pannello di controllo"));
    setAttribute(Qt::WA_DeleteOnClose);
    Image_LedVerde = led(QColor(0, 200, 0));
    Image_LedRosso = led(QColor(220, 0, 0));

    SmartTab_Opzioni = new TabStrip(this);
    SmartTab_Opzioni->setObjectName(QStringLiteral("SmartTab_Opzioni"));
    setCentralWidget(SmartTab_Opzioni);
    buildVari();
    buildDatabase();
    buildMenus();
    resize(520, 360);

    PrepareForm(this, false, true);
    // The panel's captions in the language the main window shows.
    TranslateForm(this);
    ShowMargini();
}

void PannelloDiControllo::buildVari() {
    auto* page = SmartTab_Opzioni->page(SmartTab_Opzioni->addTab(QStringLiteral("Vari")));
    auto* column = new QVBoxLayout(page);
    LabelReport = new QLabel(QStringLiteral("Margini di stampa"));
    LabelReport->setObjectName(QStringLiteral("LabelReport"));
    column->addWidget(LabelReport);
    auto* form = new QFormLayout;
    Textsx = marginBox(form, QStringLiteral("Textsx"), QStringLiteral("Sinistro"),
                       QStringLiteral("Distanza dal margine sinistro"));
    Textrx = marginBox(form, QStringLiteral("Textrx"), QStringLiteral("Destro"),
                       QStringLiteral("Distanza dal margine destro"));
    Texttop = marginBox(form, QStringLiteral("Texttop"), QStringLiteral("Superiore"),
                        QStringLiteral("Distanza dal margine superiore"));
    Textbottom = marginBox(form, QStringLiteral("Textbottom"), QStringLiteral("Inferiore"),
                           QStringLiteral("Distanza dal margine inferiore"));
    column->addLayout(form);
    ButtonPlus_Options = new ButtonPlus(QStringLiteral("Blocca scrolling"));
    ButtonPlus_Options->setObjectName(QStringLiteral("ButtonPlus_Options"));
    ButtonPlus_Options->setCheckable(true);
    ButtonPlus_Options->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(ButtonPlus_Options, &ButtonPlus::clicked, this, [this] { ButtonPlus_Options_Click(0); });
    column->addWidget(ButtonPlus_Options);
    column->addStretch();
}

void PannelloDiControllo::buildDatabase() {
    auto* page = SmartTab_Opzioni->page(SmartTab_Opzioni->addTab(QStringLiteral("Database")));
    auto* column = new QVBoxLayout(page);
    Text_SqlContainer = new QPlainTextEdit(QStringLiteral("Query run: inserisci qui la stringa sql da eseguire\n"));
    Text_SqlContainer->setObjectName(QStringLiteral("Text_SqlContainer"));
    setTextColour(Text_SqlContainer, kHintColour);
    Text_SqlContainer->installEventFilter(this);
    column->addWidget(Text_SqlContainer);

    auto* row = new QHBoxLayout;
    ButtonPlus_DB = new ButtonPlus(QStringLiteral("Database predefinito"));
    ButtonPlus_DB->setObjectName(QStringLiteral("ButtonPlus_DB"));
    ButtonPlus_DB->setToolTip(
        QStringLiteral("Cambia il tipo database: il trasferimento dei dati deve essere eseguito manualmente!"));
    ButtonPlus_DB->setDropDownOnClick(true);
    connect(ButtonPlus_DB, &ButtonPlus::aboutToShowMenu, this, &PannelloDiControllo::RefreshTipoDatabase);
    connect(ButtonPlus_DB, &ButtonPlus::menuItemClick, this,
            [this](int index, const QString& caption) { ButtonPlus_DB_MenuItemClick(index, caption); });
    row->addWidget(ButtonPlus_DB);
    ButtonPlus_AccessCompactRepair = new ButtonPlus(QStringLiteral("Compatta e ripara il database"));
    ButtonPlus_AccessCompactRepair->setObjectName(QStringLiteral("ButtonPlus_AccessCompactRepair"));
    ButtonPlus_AccessCompactRepair->setToolTip(
        QStringLiteral("Compatta e ripara il database: opzione molto utile e da eseguire due volte al mese"));
    connect(ButtonPlus_AccessCompactRepair, &ButtonPlus::clicked, this, &PannelloDiControllo::Manutenzione);
    row->addWidget(ButtonPlus_AccessCompactRepair);
    row->addStretch();
    Image_topright = new QLabel;
    Image_topright->setObjectName(QStringLiteral("Image_topright"));
    Image_topright->setPixmap(led(QColor(70, 110, 200)));
    row->addWidget(Image_topright);
    column->addLayout(row);
}

void PannelloDiControllo::buildMenus() {
    nav_menu = menuBar()->addMenu(QStringLiteral("Navigazione"));
    nav_menu->setObjectName(QStringLiteral("nav_menu"));
    menu_menu = nav_menu->addAction(QStringLiteral("Menù"));
    menu_menu->setObjectName(QStringLiteral("menu_menu"));
    help_menu = nav_menu->addAction(QStringLiteral("&Help"));
    help_menu->setObjectName(QStringLiteral("help_menu"));
    nav_menu->addSeparator()->setObjectName(QStringLiteral("split4"));
    menu_uscita = nav_menu->addAction(QStringLiteral("Uscita"));
    menu_uscita->setObjectName(QStringLiteral("menu_uscita"));
    configura_menu = menuBar()->addMenu(QStringLiteral("Configura"));
    configura_menu->setObjectName(QStringLiteral("configura_menu"));
    default_menu = configura_menu->addAction(QStringLiteral("Default"));
    default_menu->setObjectName(QStringLiteral("default_menu"));

    connect(menu_menu, &QAction::triggered, this, &PannelloDiControllo::menu_menu_Click);
    connect(help_menu, &QAction::triggered, this, [this] { OpenGuida(this); });
    connect(menu_uscita, &QAction::triggered, this, &PannelloDiControllo::menu_uscita_Click);
    connect(default_menu, &QAction::triggered, this, &PannelloDiControllo::default_menu_Click);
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

void PannelloDiControllo::setConfiguraAccessHook(std::function<void()> hook) {
    g_configuraAccess = std::move(hook);
}

void PannelloDiControllo::set_OnlySetUp() {
    OnlySetUp = true;
    menu_menu->setVisible(false);
    menu_uscita->setVisible(true);
    // No main window shows the data component's errors in setup mode: the panel does.
    connect(&sharedSDKDatabase(), &SDKDatabase::Error, this,
            [](const QString& message) { ShowPopUpMessage(message, 10, 1); });
    skipOnDataError([] { Impostazioni() = sharedSettingsStore().ReadImpostazioni(true); });
    Impostazioni().Versione = VersionText();
    // No main window has loaded the language file: the panel speaks the language last chosen.
    if (sharedLanguageManager().GetLanguageCount() == 0)
        InitLanguage(LanguageFilePath());
    TranslateForm(QStringLiteral("Veltranova"), this, Impostazioni().Lingua);
    ShowMargini();
}

void PannelloDiControllo::ScriviReportInfo(bool PrimaVolta) {
    if (PrimaVolta)
        skipOnDataError([] { sharedSettingsStore().WriteImpostazioni(Impostazioni(), true); });
}

qint16 PannelloDiControllo::marginFromText(const QString& text) {
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(compact);
    if (!match.hasMatch())
        return 0;
    QString digits = match.captured(0);
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double value = digits.toDouble(&ok); // always "." as the point, whatever the locale
    if (!ok)
        return 0;
    const double rounded = std::nearbyint(value); // to nearest, halves to the even neighbour
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return 0;
    return qint16(rounded);
}

void PannelloDiControllo::ShowMargini() {
    const MarginiRec& m = Impostazioni().Margini;
    Textsx->setText(QString::number(m.Left));
    Textrx->setText(QString::number(m.Right));
    Texttop->setText(QString::number(m.Top));
    Textbottom->setText(QString::number(m.Bottom));
    ShowOpzioni();
}

void PannelloDiControllo::ShowOpzioni() {
    ShowStatoOpzione(ButtonPlus_Options, Impostazioni().BloccaScrolling);
}

void PannelloDiControllo::ShowStatoOpzione(ButtonPlus* button, bool value) {
    button->setPressed(value);
    button->setPicture(value ? Image_LedVerde : Image_LedRosso);
}

void PannelloDiControllo::ToggleOpzione(ButtonPlus* button) {
    ShowStatoOpzione(button, !button->isPressed());
}

void PannelloDiControllo::ButtonPlus_Options_Click(int index) {
    ToggleOpzione(ButtonPlus_Options);
    if (index == 0)
        Impostazioni().BloccaScrolling = !Impostazioni().BloccaScrolling;
    ShowOpzioni();
}

void PannelloDiControllo::SaveImpostazioni() {
    MarginiRec& m = Impostazioni().Margini;
    m.Left = marginFromText(Textsx->text());
    m.Right = marginFromText(Textrx->text());
    m.Top = marginFromText(Texttop->text());
    m.Bottom = marginFromText(Textbottom->text());
    // A record that cannot be saved does not keep the panel open.
    skipOnDataError([] { sharedSettingsStore().WriteImpostazioni(Impostazioni(), true); });
    if (OnlySetUp)
        EndProgram(0);
}

bool PannelloDiControllo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text_SqlContainer) {
        if (event->type() == QEvent::FocusIn) {
            Text_SqlContainer->selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            setTextColour(Text_SqlContainer, QApplication::palette().color(QPalette::WindowText));
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                RunConsole();
        }
    }
    return QMainWindow::eventFilter(watched, event); // the box still takes the key
}

void PannelloDiControllo::RunConsole() {
    ShowPopUpMessage(QStringLiteral("L'uso di questa funzione può creare malfunzionamenti al programma"), 10, 2);
    if (dialogs::msgBox(this, QStringLiteral("Desideri annullare l'esecuzione della query?"),
                        QStringLiteral("Query run"), dialogs::Buttons::YesNo,
                        dialogs::Icon::Question) == dialogs::Answer::Yes)
        return;
    const QString sql = Text_SqlContainer->toPlainText().trimmed();
    StatementWatch watch;
    EsitoQueryRec esito;
    esito.Stato = -1;
    reportOnDataError([&] {
        SDKDatabase& db = sharedSDKDatabase();
        sqlite3* engine = consoleEngine(db);
        watch.limitMs = sqlLimitMs;
        watch.started.start();
        watch.lastRepaint.start();
        if (engine)
            sqlite3_progress_handler(engine, 1000, &StatementWatch::onProgress, &watch);
        esito = db.ExecuteSql(sql, kSqlSource, true, 60);
        if (engine)
            sqlite3_progress_handler(engine, 0, nullptr, nullptr);
    });
    if (watch.limitReached)
        ShowPopUpMessage(QStringLiteral("Query sql interrotta: superato il tempo massimo di esecuzione"), 10, 0);
    else if (esito.Stato == 0) {
        ShowPopUpMessage(QStringLiteral("Query sql eseguita correttamente"), 10, 0);
        Text_SqlContainer->clear();
    }
}

void PannelloDiControllo::Manutenzione() {
    if (!OnlySetUp) {
        ShowPopUpMessage(QStringLiteral("Questa manutenzione è consentita unicamente avviando Veltranova in "
                                        "modalità Configurazione"),
                         10, 0);
        return;
    }
    if (sharedDatabaseConfig().GetTipoDatabase() != DatabaseConfig::kTipoEmbedded) {
        ShowPopUpMessage(
            QStringLiteral("Questa manutenzione è consentita unicamente con il database SQLite di Veltranova"), 10, 0);
        return;
    }
    ShowPopUpMessage(QStringLiteral("Scollegare tutte le istanze di Veltranova eccetto la corrente!"), 10, 0);
    if (dialogs::msgBox(this,
                        QStringLiteral("E' necessario spegnere tutte le istanze di Veltranova prima di procedere: "
                                       "sei pronto per la manutenzione del database?"),
                        QStringLiteral("Richiesta compressione archivi"), dialogs::Buttons::YesNo,
                        dialogs::Icon::Question) != dialogs::Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The problems found come as the Error signal, which setup mode shows; the list is the same.
    reportOnDataError([] { sharedSDKDatabase().CompactDatabase(); });
    ShowPopUpMessage(QStringLiteral("Operazione ultimata: eventuali problemi sono stati visualizzati"), 10, 0);
    QApplication::restoreOverrideCursor();
}

void PannelloDiControllo::RefreshTipoDatabase() {
    ButtonPlus_DB->clearMenu();
    const int access = ButtonPlus_DB->addMenuItem(kEmbeddedCaption, kEmbeddedCaption);
    const bool embedded = sharedDatabaseConfig().GetTipoDatabase() == DatabaseConfig::kTipoEmbedded;
    ButtonPlus_DB->setMenuItemChecked(access, embedded);
    ButtonPlus_AccessCompactRepair->setEnabled(embedded);
    sharedDatabaseConfig().AttachSDKDatabase(sharedSDKDatabase());
    Image_topright->setToolTip(sharedSDKDatabase().GetDescrizioneDatabase());
}

void PannelloDiControllo::ButtonPlus_DB_MenuItemClick(int index, const QString& caption) {
    ButtonPlus_DB->setMenuItemChecked(index, true);
    if (caption == kEmbeddedCaption) {
        reportOnDataError([] { sharedDatabaseConfig().SetTipoDatabase(DatabaseConfig::kTipoEmbedded); });
        if (g_configuraAccess)
            g_configuraAccess();
    }
    RefreshTipoDatabase();
    dialogs::msgBox(this, QStringLiteral("Veltranova adesso si chiuderà: riaprirlo nuovamente!"),
                    QApplication::applicationName(), dialogs::Buttons::Ok, dialogs::Icon::Information);
    EndProgram(0);
}

void PannelloDiControllo::menu_menu_Click() {
    close(); // saves, brings the main window back and unloads the panel
}

void PannelloDiControllo::menu_uscita_Click() {
    SaveImpostazioni();
    if (!OnlySetUp) // setup mode has ended the program already
        EndProgram(0);
}

void PannelloDiControllo::default_menu_Click() {
    ScriviReportInfo(true);
    SaveImpostazioni();
}

void PannelloDiControllo::closeEvent(QCloseEvent* event) {
    event->accept();
    SaveImpostazioni();
    if (!OnlySetUp)
        showMainWindow();
}
