#include "reports/Form_FiltroData.h"

#include "platform/DatePicker.h"
#include "reports/ReportOptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

void set_FiltroData(values::Date inizio, values::Date fine) {
    FiltroDataReport().DataInizio = inizio;
    FiltroDataReport().DataFine = fine;
}

Form_FiltroData::Form_FiltroData(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Filtro data"));
    auto* grid = new QGridLayout(this);
    Label_FiltroData[0] = new QLabel(QStringLiteral("Interroga dal"), this);
    Label_FiltroData[1] = new QLabel(QStringLiteral("Interroga al"), this);
    DTPicker_Inizio = new DatePicker(this);
    DTPicker_Fine = new DatePicker(this);
    Command_OK = new QPushButton(QStringLiteral("&OK"), this);
    Command_OK->setDefault(true);
    grid->addWidget(Label_FiltroData[0], 0, 0);
    grid->addWidget(DTPicker_Inizio, 0, 1);
    grid->addWidget(Label_FiltroData[1], 1, 0);
    grid->addWidget(DTPicker_Fine, 1, 1);
    grid->addWidget(Command_OK, 2, 1, Qt::AlignRight);
    connect(Command_OK, &QPushButton::clicked, this, &Form_FiltroData::Command_OK_Click);
    Form_Load();
}

void Form_FiltroData::Form_Load() {
    DTPicker_Inizio->setToday();
    DTPicker_Fine->setToday();
}

void Form_FiltroData::set_LocalDTPIckers(values::Date inizio, values::Date fine) {
    const auto preset = [](DatePicker* picker, values::Date d) {
        // The empty date (30/12/1899) means the day was never chosen.
        if (values::formatDate(d, QStringLiteral("dd/mm/yyyy")) != QLatin1String("30/12/1899"))
            picker->setValue(d);
    };
    preset(DTPicker_Inizio, inizio);
    preset(DTPicker_Fine, fine);
}

void Form_FiltroData::Command_OK_Click() {
    // The day only: a time of day the picker holds is dropped.
    set_FiltroData(values::dayOf(DTPicker_Inizio->value()), values::dayOf(DTPicker_Fine->value()));
    accept();
}

void Form_FiltroData::Mostra(QWidget* owner) {
    Form_FiltroData dialog(owner);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.set_LocalDTPIckers(FiltroDataReport().DataInizio, FiltroDataReport().DataFine);
    dialog.exec();
}
