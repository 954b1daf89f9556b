#include "reference/ArchivettaWindow.h"

#include "frame/FunzioniShared.h"
#include "frame/FunzioniVeltranova.h"
#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"
#include "interfaces/services/AppConfig.h"
#include "platform/WindowFit.h"
#include "reference/Archivetta_ReportsControl.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <exception>

namespace {

const QColor kReleasedText(0x80, 0x80, 0x80);

// Label and box pairs, three to a row.
constexpr int kPairsPerRow = 3;

} // namespace

ArchivettaWindow::ArchivettaWindow(const Kind& kind, QWidget* owner) : QWidget(owner, Qt::Window), m_kind(kind) {
    setObjectName(QString::fromLatin1(kind.name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kind.caption) + QStringLiteral(" - ") + appconfig::web().home);

    SmartTab1 = new TabStrip(this);
    SmartTab1->setObjectName(QStringLiteral("SmartTab1"));
    QWidget* tab0 = SmartTab1->page(SmartTab1->addTab(QString()));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(SmartTab1);

    m_resultPage = new QWidget(tab0);
    auto* tabLayout = new QVBoxLayout(tab0);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(m_resultPage);

    auto* column = new QVBoxLayout(m_resultPage);
    auto* filters = new QGridLayout;
    column->addLayout(filters);
    int placed = 0;
    for (const Filter& f : kind.filters) {
        auto* label = new QLabel(QString::fromUtf8(f.label), this);
        label->setObjectName(QStringLiteral("Label14_%1").arg(Label14.size()));
        Label14.append(label);
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(f.name));
        if (f.tooltip) {
            box->setToolTip(QString::fromUtf8(f.tooltip));
            label->setToolTip(box->toolTip());
        }
        label->setBuddy(box);
        m_boxes.append(box);
        connect(box, &QLineEdit::returnPressed, this, &ArchivettaWindow::Search);
        if (f.page == 0) {
            filters->addWidget(label, placed / kPairsPerRow, 2 * (placed % kPairsPerRow));
            filters->addWidget(box, placed / kPairsPerRow, 2 * (placed % kPairsPerRow) + 1);
            ++placed;
        }
    }

    ButtonPlus_AND = new ButtonPlus(QStringLiteral("AND"), this);
    ButtonPlus_AND->setObjectName(QStringLiteral("ButtonPlus_AND"));
    ButtonPlus_OR = new ButtonPlus(QStringLiteral("OR"), this);
    ButtonPlus_OR->setObjectName(QStringLiteral("ButtonPlus_OR"));
    connect(ButtonPlus_AND, &ButtonPlus::clicked, this, &ArchivettaWindow::ButtonPlus_AND_Click);
    connect(ButtonPlus_OR, &ButtonPlus::clicked, this, &ArchivettaWindow::ButtonPlus_OR_Click);
    auto* modes = new QHBoxLayout;
    modes->addWidget(ButtonPlus_AND);
    modes->addWidget(ButtonPlus_OR);
    modes->addStretch();
    column->addLayout(modes);

    ReportControl_1 = new ReportGrid(m_resultPage);
    ReportControl_1->setObjectName(QStringLiteral("ReportControl_1"));
    column->addWidget(ReportControl_1, 1);
    connect(ReportControl_1, &ReportGrid::mouseButton, this, &ArchivettaWindow::ReportControl_1_MouseButton);

    menu_hidden = new QMenu(this);
    menu_hidden->setObjectName(QStringLiteral("menu_hidden"));
    menu_scegli_colonne = menu_hidden->addAction(QStringLiteral("Scegli colonne"));
    menu_scegli_colonne->setObjectName(QStringLiteral("menu_scegli_colonne"));
    menu_stampa = menu_hidden->addAction(QStringLiteral("Stampa"));
    menu_stampa->setObjectName(QStringLiteral("menu_stampa"));
    connect(menu_scegli_colonne, &QAction::triggered, this, &ArchivettaWindow::menu_scegli_colonne_Click);
    connect(menu_stampa, &QAction::triggered, this, &ArchivettaWindow::menu_stampa_Click);

    SelectAND();
    resize(820, 520);
    windowfit::closeOnEscape(this);
}

void ArchivettaWindow::Form_Load() {
    PrepareForm(this, false, true);
    InitColumns();
}

QLineEdit* ArchivettaWindow::filterBox(const QString& name) const {
    for (QLineEdit* box : m_boxes)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

void ArchivettaWindow::bindBoxes(std::initializer_list<QLineEdit**> members) {
    qsizetype i = 0;
    for (QLineEdit** member : members)
        *member = m_boxes.value(i++);
}

void ArchivettaWindow::setPressedColours(ButtonPlus* pressed, ButtonPlus* released) {
    pressed->setPressed(true);
    QPalette normal = pressed->palette();
    normal.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::ButtonText));
    pressed->setPalette(normal);
    released->setPressed(false);
    QPalette grey = released->palette();
    grey.setColor(QPalette::ButtonText, kReleasedText);
    released->setPalette(grey);
}

void ArchivettaWindow::SelectAND() {
    setPressedColours(ButtonPlus_AND, ButtonPlus_OR);
}

void ArchivettaWindow::SelectOR() {
    setPressedColours(ButtonPlus_OR, ButtonPlus_AND);
}

qint32 ArchivettaWindow::GetSearchMode() const {
    return ButtonPlus_AND->isPressed() ? Archivetta::ModeAnd : Archivetta::ModeOr;
}

void ArchivettaWindow::Search() {
    const WaitCursor wait;
    SmartTab1->setTabCaption(0, Archivetta_ReportsControl::GetSearchingText());
    // Once, so the caption and the hourglass are drawn before the component keeps us busy.
    QCoreApplication::processEvents();
    QStringList filters(m_kind.arguments);
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        filters[m_kind.filters[size_t(i)].argument] = m_boxes[i]->text().trimmed();
    SearchWith(filters, GetSearchMode());
}

void ArchivettaWindow::ReportControl_1_MouseButton(int button, int, int x, int y) {
    if (button == ReportGrid::RightButton)
        menu_hidden->popup(ReportControl_1->mapToGlobal(QPoint(x, y)));
}

void ArchivettaWindow::menu_scegli_colonne_Click() {
    Archivetta_ReportsControl::ShowFieldChooser(*ReportControl_1, this);
}

void ArchivettaWindow::menu_stampa_Click() {
    ReportControl_1->printReport(0);
}

void ArchivettaWindow::showResult(TabStrip& tabs, int tab, ReportGrid& grid, qsizetype count,
                                  const QString& countCaption, const QString& emptyCaption, const QString& module,
                                  const QString& procedure, const std::function<void()>& fill) {
    const auto report = [&](qint32 number, const QString& source, const QString& description) {
        ReportError(module, procedure, number, source, description, QString(), QString(), true, QString());
    };
    try {
        if (count > 0) {
            tabs.setTabCaption(tab, countCaption + QString::number(count));
            fill();
        } else {
            tabs.setTabCaption(tab, emptyCaption);
            grid.removeAllRecords();
            grid.populate();
        }
    } catch (const DataError& e) {
        report(e.number(), e.source(), e.description());
    } catch (const std::exception& e) {
        report(0, QStringLiteral("Veltranova"), QString::fromUtf8(e.what()));
    }
}
