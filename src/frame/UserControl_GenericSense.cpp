#include "frame/UserControl_GenericSense.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"
#include "platform/ButtonPlus.h"

#include <QResizeEvent>

const QString UserControl_GenericSense::kKeyPrefix = QStringLiteral("thisKey:=");

namespace {
// 600 x 300 twips at 15 twips a pixel.
constexpr QSize kInitialSize(40, 20);

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}
} // namespace

UserControl_GenericSense::UserControl_GenericSense(QWidget* parent) : QWidget(parent) {
    Command_ShowValues = new ButtonPlus(this);
    Command_ShowValues->setObjectName(QStringLiteral("Command_ShowValues"));
    Command_ShowValues->setDropDownOnClick(true);
    connect(Command_ShowValues, &ButtonPlus::aboutToShowMenu, this, &UserControl_GenericSense::ElencaItems);
    connect(Command_ShowValues, &ButtonPlus::menuItemClick, this,
            [this](int, const QString& caption, const QString& key, const QString& tag) {
                Command_ShowValues_MenuItemClick(caption, key, tag);
            });
    resize(kInitialSize);
}

QSize UserControl_GenericSense::sizeHint() const {
    return kInitialSize;
}

void UserControl_GenericSense::resizeEvent(QResizeEvent* event) {
    Command_ShowValues->setGeometry(0, 0, event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void UserControl_GenericSense::itemAdd(const QString& Value, const QString& Tag, const QString& Key) {
    if (isBlank(Value))
        return;
    m_items.append({Value, isBlank(Tag) ? QString() : Tag, isBlank(Key) ? QString() : Key});
}

void UserControl_GenericSense::setSqlString(const QString& sql) {
    m_sqlString = sql;
    emit propertyChanged(QStringLiteral("SqlString"));
}

void UserControl_GenericSense::setValues(const QStringList& values) {
    m_values = values;
    emit propertyChanged(QStringLiteral("Values"));
}

void UserControl_GenericSense::addEntry(const QString& caption, const QString& key, const QString& tag) {
    Command_ShowValues->addMenuItem(caption, key, tag);
    m_listedCaptions.insert(caption.toLower());
}

bool UserControl_GenericSense::ItemExists(const QString& caption) const {
    return m_listedCaptions.contains(caption.toLower());
}

void UserControl_GenericSense::ElencaItems() {
    Command_ShowValues->clearMenu();
    m_listedCaptions.clear();
    try {
        for (const SenseItemRec& item : m_items)
            if (!isBlank(item.Value))
                addEntry(item.Value.trimmed(), kKeyPrefix + item.Key.trimmed(), item.Tag.trimmed());
        for (const QString& value : m_values)
            if (!isBlank(value))
                addEntry(value.trimmed());
        if (!isBlank(m_sqlString))
            addQueryValues();
    } catch (const DataError&) {
        // The menu drops down with what was listed before the failure.
    }
}

void UserControl_GenericSense::addQueryValues() {
    SDKDatabase& db = m_database ? *m_database : sharedSDKDatabase();
    qint32 righe = 0;
    Recordset rs = db.OpenQuery(m_sqlString, QStringLiteral("UserControl_GenericSense.ElencaItems"), righe);
    if (rs.RecordCount() > 0) {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.value(0);
            if (!v.isValid() || v.isNull())
                continue;
            const QString text = v.toString();
            if (!isBlank(text) && !ItemExists(text))
                addEntry(text);
        }
    }
    rs.Close();
}

void UserControl_GenericSense::Command_ShowValues_MenuItemClick(const QString& caption, const QString& key,
                                                                const QString& tag) {
    Command_ShowValues->clearMenu();
    QString cleanKey = key;
    cleanKey.remove(kKeyPrefix);
    emit ValueChosen(caption, cleanKey, tag);
}
