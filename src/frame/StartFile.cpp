#include "frame/StartFile.h"

#include "frame/DesktopOpener.h"
#include "frame/ReportsControl.h"
#include "interfaces/data/DataError.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <exception>

namespace {

const QString kTitle = QStringLiteral("RunFile: Errore di esecuzione");

// "https://...", "mailto:..." and the like; a single letter before ":" would be a drive.
bool isAddress(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

qint32 openThroughDesktop(const QString& file, const QString& folder) {
    if (isAddress(file))
        return sharedUrlOpener().OpenUrl(file) ? runfile::kOpened : runfile::kNoAssociation;
    if (file.isEmpty())
        return runfile::kFileNotFound;
    QFileInfo info(file);
    if (info.isRelative() && !folder.isEmpty()) {
        if (!QFileInfo(folder).isDir())
            return runfile::kPathNotFound;
        info = QFileInfo(QDir(folder), file);
    }
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? runfile::kFileNotFound : runfile::kPathNotFound;
    const QString url = QUrl::fromLocalFile(info.absoluteFilePath()).toString();
    return sharedUrlOpener().OpenUrl(url) ? runfile::kOpened : runfile::kNoAssociation;
}

// The "Percorso", "Cartella" and "Parametri" lines under every report.
QString whereLines(const QString& file, const QString& parameters, const QString& folder) {
    QString s = QStringLiteral("Percorso: '") + file.trimmed() + QStringLiteral("'\n");
    if (!folder.trimmed().isEmpty())
        s += QStringLiteral("Cartella: '") + folder.trimmed() + QStringLiteral("'\n");
    if (!parameters.trimmed().isEmpty())
        s += QStringLiteral("Parametri: '") + parameters.trimmed() + QStringLiteral("'");
    return s;
}

QString failureText(int number, const QString& description) {
    return QStringLiteral("[%1]: %2\n\n").arg(number).arg(description);
}

void report(QWidget* window, const QString& text) {
    dialogs::msgBox(window, text, kTitle, dialogs::Buttons::Ok, dialogs::Icon::Critical);
    QCoreApplication::processEvents();
}

} // namespace

namespace runfile {

QString textForResult(qint32 result) {
    switch (result) {
    case kOutOfMemory:
        return QStringLiteral("Memoria o risorse del sistema esaurite. ");
    case kFileNotFound:
        return QStringLiteral("Impossibile trovare il file. ");
    case kPathNotFound:
        return QStringLiteral("Impossibile trovare la cartella. ");
    case kBadFormat:
        return QStringLiteral("Il formato del file non è valido. ");
    case kNoAssociation:
        return QStringLiteral("Il sistema in uso non presenta alcuna associazione per questo tipo di file. \n\n"
                              "Installare un'applicazione appropriata oppure creare un'associazione. \n"
                              "Per creare un'associazione, selezionare il file sottoindicato. Tenendo \n"
                              "premuto il tasto Shift, cliccare col pulsante destro del mouse sul file. \n"
                              "Selezionare la voce \"Apri con...\" e spuntare la casella \"Utilizza \n"
                              "sempre...\". Selezionare l'applicazione appropriata e scegliere [Ok]. ");
    default:
        return QString();
    }
}

} // namespace runfile

void RunFile(QWidget* window, const QString& file, const QString& parameters, const QString& folder, qint32) {
    qint32 result = runfile::kOpened;
    try {
        result = openThroughDesktop(file.trimmed(), folder.trimmed());
    } catch (const DataError& e) {
        report(window, failureText(e.number(), e.description()) + whereLines(file, parameters, folder));
        return;
    } catch (const std::exception& e) {
        // A failure without a number of its own.
        report(window, failureText(0, QString::fromLocal8Bit(e.what())) + whereLines(file, parameters, folder));
        return;
    }
    if (result >= 32)
        return;
    const QString text = runfile::textForResult(result);
    if (text.isEmpty())
        return;
    report(window, text + QStringLiteral("\n\n") + whereLines(file, parameters, folder));
}

void OpenGuida(QWidget* window) {
    RunFile(window, GetCartella(6) + QStringLiteral("Veltranova_help.htm"), QString(), QString(), 1);
}
