#include "frame/FunzioniShared.h"

#include "frame/DesktopOpener.h"
#include "frame/ReportsControl.h"
#include "frame/Splash.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "interfaces/services/InstanceInfo.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/Dialogs.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString line(const QString& text) {
    return text + kCrLf;
}
} // namespace

QString BuildErrorRecord(const QString& module, const QString& procedure, qint32 number, const QString& source,
                         const QString& description, const QString& databaseText, const QString& additionalText,
                         bool showInstance, const QString& errorsStack) {
    QString r;
    r += line(QString(64, QLatin1Char('-')));
    r += line(QStringLiteral("Procedure: ") + module + QLatin1Char('.') + procedure);
    r += line(QStringLiteral("Error.Source: ") + source);
    r += line(QStringLiteral("Error.Number: ") + QString::number(number));
    r += line(QStringLiteral("Error.Description: ") + description);
    if (!databaseText.isEmpty())
        r += line(QStringLiteral("DB Used: ") + databaseText);
    if (!additionalText.isEmpty())
        r += line(QStringLiteral("AdditionalInformation: ") + additionalText);
    r += line(QStringLiteral("Veltranova.version: ") + Impostazioni().Versione);
    if (VersioneBeta)
        r += line(QStringLiteral("Veltranova.Beta.version: ") + QString::number(NumeroBeta));
    r += line(QStringLiteral("Veltranova.SDK v.: ") + sharedAppUtility().GetVersioneSDK());
    if (showInstance)
        r += line(QStringLiteral("Veltranova.Instance: ") + sharedInstanceInfo().GetIstanza());
    r += line(QString(64, QLatin1Char('-')));
    const QString stack = errorsStack.trimmed();
    if (!stack.isEmpty()) {
        r += line(QString(80, QLatin1Char('=')));
        r += line(QStringLiteral("Errors stack:"));
        r += line(stack);
        r += line(QString(80, QLatin1Char('=')));
    }
    return r;
}

namespace {
QString logFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".log");
}

bool appendTo(const QString& path, const QByteArray& entry) {
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = log.write(entry) == entry.size();
    log.close();
    return written && log.error() == QFileDevice::NoError;
}
} // namespace

QString ErrorLogPath() {
    return GetCartella(3) + logFileName();
}

QString UserErrorLogPath() {
    return UserProgramFolder() + logFileName();
}

bool AppendErrorLog(const QString& record) {
    const QString when = values::dateToText(values::fromQDateTime(appclock::now()));
    const QByteArray entry = (when + QStringLiteral("  ") + record + kCrLf).toUtf8();
    // The program folder's log, or the user's one when that cannot be written (a log file that
    // is not ours to write, a full or read-only folder).
    if (appendTo(ErrorLogPath(), entry))
        return true;
    const QString user = UserErrorLogPath();
    if (QFileInfo(user).absoluteFilePath() == QFileInfo(ErrorLogPath()).absoluteFilePath())
        return false;
    QDir().mkpath(UserProgramFolder());
    return appendTo(user, entry);
}

void LogErrorNotice(const QString& description) {
    AppendErrorLog(BuildErrorRecord(QStringLiteral("SharedForm"), QStringLiteral("ShowPopUpMessage"), 0,
                                    QCoreApplication::applicationName(), description, QString(), QString(), true,
                                    QString()));
}

void ReportError(const QString& module, const QString& procedure, qint32 number, const QString& source,
                 const QString& description, const QString& databaseText, const QString& additionalText,
                 bool showInstance, const QString& errorsStack) {
    const QString forum = appconfig::web().forum;
    const QString record = BuildErrorRecord(module, procedure, number, source, description, databaseText,
                                            additionalText, showInstance, errorsStack);
    const QString message = QStringLiteral("Si è verificato un errore.") + kCrLf +
                            QStringLiteral("Questo messaggio è disponibile adesso negli appunti, se desideri supporto, "
                                           "incollalo sul forum di supporto: ") +
                            appconfig::withoutScheme(forum) + kCrLf +
                            QStringLiteral("Desideri collegarti al forum di supporto adesso?") + kCrLf;

    // From here on a failing step is passed over: an unwritable log still leaves the clipboard
    // filled and the question asked.
    AppendErrorLog(record);

    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(record);
    }

    const dialogs::Answer answer =
        dialogs::msgBox(nullptr, message + record, QStringLiteral("Errore: consigliato il collegamento con il forum"),
                        dialogs::Buttons::YesNo, dialogs::Icon::Exclamation);
    if (answer == dialogs::Answer::Yes)
        sharedUrlOpener().OpenUrl(forum);
}
