#include "frame/UserControl_Comuni.h"

#include "frame/ReportsControl.h"
#include "interfaces/data/DataError.h"
#include "interfaces/refdata/ComuniLookup.h"
#include "platform/ButtonPlus.h"
#include "platform/Dialogs.h"

#include <QResizeEvent>
#include <QScopedValueRollback>

const QString UserControl_Comuni::kAccessToken = QStringLiteral("VELTRANOVACOMUNI2024");

namespace {
// 600 x 300 twips at 15 twips a pixel.
constexpr QSize kInitialSize(40, 20);
constexpr qint32 kFiltraId = -1;
} // namespace

UserControl_Comuni::UserControl_Comuni(QWidget* parent) : QWidget(parent) {
    Command_ShowComuni = new ButtonPlus(this);
    Command_ShowComuni->setObjectName(QStringLiteral("Command_ShowComuni"));
    Command_ShowComuni->setDropDownOnClick(true);
    connect(Command_ShowComuni, &ButtonPlus::aboutToShowMenu, this, [this] {
        // A drop-down that ElencaComuni asks for itself keeps the list it has just built.
        if (!m_listing)
            ElencaComuni(QString());
    });
    connect(Command_ShowComuni, &ButtonPlus::menuItemClick, this,
            [this](int, const QString&, const QString& key, const QString&) { Command_ShowComuni_MenuItemClick(key); });
    resize(kInitialSize);
}

QSize UserControl_Comuni::sizeHint() const {
    return kInitialSize;
}

void UserControl_Comuni::resizeEvent(QResizeEvent* event) {
    Command_ShowComuni->setGeometry(0, 0, event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

ComuniLookup& UserControl_Comuni::lookup() {
    return m_lookup ? *m_lookup : sharedComuniLookup();
}

QString UserControl_Comuni::entryCaption(const ComuneRec& comune) {
    QString caption = comune.Comune;
    if (!comune.Provincia.Sigla.trimmed().isEmpty())
        caption += QStringLiteral(" (") + comune.Provincia.Sigla + u')';
    if (!comune.CAP.trimmed().isEmpty())
        caption += QStringLiteral(" - ") + comune.CAP;
    return caption;
}

void UserControl_Comuni::ElencaComuni(const QString& filter) {
    Command_ShowComuni->clearMenu();
    QList<ComuneRec> result;
    try {
        result = lookup().SearchComuni(filter, kAccessToken);
    } catch (const DataError&) {
        result.clear();
    }
    if (!result.isEmpty()) {
        Command_ShowComuni->addMenuItem(QStringLiteral("**Filtra"), MakeID(kFiltraId));
        for (const ComuneRec& comune : result) {
            Command_ShowComuni->addMenuItem(entryCaption(comune), MakeID(comune.ID));
            if (Command_ShowComuni->menuItemCount() > kMaxComuni)
                break;
        }
    }
    QScopedValueRollback<bool> listing(m_listing, true);
    Command_ShowComuni->showMenu();
}

void UserControl_Comuni::Command_ShowComuni_MenuItemClick(const QString& key) {
    Command_ShowComuni->clearMenu();
    const qint32 id = ParseID(key);
    if (id == kFiltraId) {
        const std::optional<QString> answer =
            dialogs::inputBox(this, QStringLiteral("Iniziali comune ricercato?"), QStringLiteral("Filtra comuni"));
        const QString filter = answer.value_or(QString()).trimmed().toLower();
        if (!filter.isEmpty())
            ElencaComuni(filter);
        return;
    }
    ComuneRec comune;
    try {
        comune = lookup().ReadComune(id);
    } catch (const DataError&) {
        return;
    }
    if (comune == ComuneRec{}) // not found: the look-up failed
        return;
    emit click(comune);
}
