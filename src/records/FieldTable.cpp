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
    return values::singleToText(v);
}

TypingError conversionError(const QString& source, const QString& field, const QString& typed) {
    return TypingError(13, source,
                       QStringLiteral("Tipo non corrispondente: il campo \"%1\" non contiene un numero valido (\"%2\")")
                           .arg(field, typed));
}

std::optional<double> readBox(const QString& text, Read how) {
    if (values::isBlank(text) && (how == Read::Whole || how == Read::Decimal))
        return 0.0;
    return values::readTyped(text, how == Read::Decimal || how == Read::DecimalFilled ? values::Typed::Decimal
                                                                                      : values::Typed::Whole);
}

std::optional<qint32> readWholeBox(const QString& text, Read how) {
    const std::optional<double> v = readBox(text, how);
    return v ? values::toInt32(*v) : std::nullopt;
}

} // namespace records
