#include "platform/Dialogs.h"

#include "platform/WindowFit.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace dialogs {

namespace {
Seam* g_seam = nullptr;

// The room a window manager's icon and buttons take in a title bar.
constexpr int kTitleBarButtons = 120;

QtDialogs& qtSeam() {
    static QtDialogs seam;
    return seam;
}
} // namespace

Seam& current() {
    return g_seam ? *g_seam : qtSeam();
}

void setCurrent(Seam* seam) {
    g_seam = seam;
}

Answer msgBox(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon) {
    return current().message(parent, text, title, buttons, icon);
}

std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                const QString& defaultText) {
    return current().input(parent, prompt, title, defaultText);
}

Answer QtDialogs::message(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon) {
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(title);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The program speaks Italian in its boxes whatever Qt's own translation would be.
    if (QAbstractButton* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Sì"));
    if (QAbstractButton* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("No"));
    if (QAbstractButton* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Annulla"));
    if (QAbstractButton* b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("OK"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

std::optional<QString> QtDialogs::input(QWidget* parent, const QString& prompt, const QString& title,
                                        const QString& defaultText) {
    QInputDialog dlg(parent);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Annulla"));
    // Wide enough for its whole title beside the title bar's buttons, as a message box is. The box
    // takes its width from its contents: the prompt is given that width.
    QFont titleFont = dlg.font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarButtons;
    if (auto* label = dlg.findChild<QLabel*>())
        label->setMinimumWidth(windowfit::fitted(QSize(titleWidth, 0), windowfit::screenFor(parent)).width());
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, folder, filter);
}

FileChoice QtDialogs::chooseFiles(QWidget* parent, const FileRequest& request) {
    QFileDialog dlg(parent, request.title, request.folder, request.filter);
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog asks for an existing file only when told to (a multiple selection always
    // names existing files); otherwise a typed new name is taken, as the system dialog does.
    if (!request.save && (request.flags & FileRequest::kAllowMultiSelect))
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else if (!request.save && (request.flags & FileRequest::kFileMustExist))
        dlg.setFileMode(QFileDialog::ExistingFile);
    else
        dlg.setFileMode(QFileDialog::AnyFile);
    // The system dialog asks before overwriting only when told to.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & FileRequest::kOverwritePrompt));
    dlg.setDefaultSuffix(request.defaultExt);
    const QStringList filters = dlg.nameFilters();
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dlg.selectNameFilter(filters.at(request.filterIndex - 1));
    if (!request.fileName.isEmpty())
        dlg.selectFile(request.fileName);
    FileChoice choice;
    choice.filterIndex = request.filterIndex;
    if (dlg.exec() != QDialog::Accepted)
        return choice;
    choice.files = dlg.selectedFiles();
    const qsizetype selected = filters.indexOf(dlg.selectedNameFilter());
    if (selected >= 0)
        choice.filterIndex = qint32(selected + 1);
    return choice;
}

QList<ScriptedDialogs::Call> ScriptedDialogs::callsOf(const QString& kind) const {
    QList<Call> out;
    for (const Call& c : m_calls)
        if (c.kind == kind)
            out.append(c);
    return out;
}

Answer ScriptedDialogs::message(QWidget*, const QString& text, const QString& title, Buttons buttons, Icon icon) {
    m_calls.append({QStringLiteral("message"), text, title, buttons, icon, QString(), QString()});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No : Answer::Ok;
}

std::optional<QString> ScriptedDialogs::input(QWidget*, const QString& prompt, const QString& title,
                                              const QString& defaultText) {
    m_calls.append({QStringLiteral("input"), prompt, title, Buttons::OkCancel, Icon::None, defaultText, QString()});
    if (!m_inputs.isEmpty())
        return m_inputs.takeFirst();
    return std::nullopt;
}

QString ScriptedDialogs::openFile(QWidget*, const QString& title, const QString& folder, const QString&) {
    m_calls.append({QStringLiteral("open"), folder, title, Buttons::OkCancel, Icon::None, QString(), QString()});
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& title, const QString& folder, const QString&) {
    m_calls.append({QStringLiteral("save"), folder, title, Buttons::OkCancel, Icon::None, QString(), QString()});
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

FileChoice ScriptedDialogs::chooseFiles(QWidget*, const FileRequest& request) {
    m_calls.append({request.save ? QStringLiteral("save") : QStringLiteral("open"), request.folder, request.title,
                    Buttons::OkCancel, Icon::None, request.fileName, request.filter});
    FileChoice choice;
    choice.filterIndex = request.filterIndex;
    const QString answer = m_files.isEmpty() ? QString() : m_files.takeFirst();
    if (!answer.isEmpty())
        choice.files = answer.split(QLatin1Char('\n'));
    return choice;
}

} // namespace dialogs
