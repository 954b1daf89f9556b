#include "records/FieldTable.h"

namespace records {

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

QString singleToText(float v) {
    return values::toText(values::shortestDecimal(v));
}

QString singleToPointText(float v) {
    return QString::number(values::shortestDecimal(v), 'g', 15);
}

DataError conversionError(const QString& source, const QString& field) {
    return DataError(
        13, source,
        QStringLiteral("Tipo non corrispondente: il campo \"%1\" non contiene un numero valido").arg(field));
}

} // namespace records
