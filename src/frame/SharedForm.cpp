#include "frame/SharedForm.h"

#include "frame/FunzioniShared.h"
#include "frame/ReportsControl.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/services/AppUtility.h"
#include "platform/PopupAlert.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace {
// A long session shows many popups; the record keeps the latest.
constexpr qsizetype kKeptCalls = 200;

// The seconds as the display time, when Secs * 1000 fits a 16-bit product.
bool displayTimeFits(qint16 secs) {
    const qint32 ms = qint32(secs) * 1000;
    return ms >= -32768 && ms <= 32767;
}
} // namespace

SharedForm::SharedForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SharedForm"));
    Alert = new PopupAlert(this);
}

SharedForm& SharedForm::instance() {
    static QPointer<SharedForm> form;
    if (!form)
        form = new SharedForm;
    return *form;
}

QString SharedForm::errorLine() {
    return QStringLiteral("Please paste the error to ") + appconfig::withoutScheme(appconfig::web().forum);
}

void SharedForm::ShowPopUpMessage(const QString& Message, qint16 Secs, qint32 KindMessage) {
    AppUtility& utility = sharedAppUtility();
    utility.Wait(50);
    Call call;
    call.message = Message;
    call.secs = Secs;
    call.kind = KindMessage;
    if (KindMessage == 0 || KindMessage == 2) {
        Alert->setSoundFile(GetCartella(7) +
                            (KindMessage == 0 ? QStringLiteral("alert.wav") : QStringLiteral("message.wav")));
        if (KindMessage == 2 && Secs == 10)
            Secs = 30;
        if (displayTimeFits(Secs))
            Alert->setDisplayTime(qint32(Secs) * 1000);
        Alert->ShowMessage(Message);
        call.shown = true;
    } else if (KindMessage == 1) {
        const bool bold = Alert->fontBold();
        const qint32 colour = Alert->textColor();
        Alert->setFontBold(true);
        Alert->setTextColor(255);
        Alert->setSoundFile(GetCartella(7) + QStringLiteral("alarm.wav"));
        Alert->setDisplayTime(32000);
        Alert->ShowMessage(errorLine());
        call.shown = true;
        Alert->setFontBold(bold);
        Alert->setTextColor(colour);
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(Message);
        // The popup shows only where to paste the error: the log keeps what it was.
        LogErrorNotice(Message);
    }
    if (call.shown) {
        const PopupAlert::Shown& shown = Alert->history().constLast();
        call.text = shown.text;
        call.displayTime = shown.displayTime;
        call.soundFile = shown.soundFile;
        call.colour = shown.colour;
        call.bold = shown.bold;
    }
    m_calls.append(call);
    if (m_calls.size() > kKeptCalls)
        m_calls.removeFirst();
    utility.Wait(50);
}

void ShowPopUpMessage(const QString& Message, qint16 Secs, qint32 KindMessage) {
    SharedForm::instance().ShowPopUpMessage(Message, Secs, KindMessage);
}
