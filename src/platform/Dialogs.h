#pragma once

// One seam for every modal question, input box, file dialog and message box. The program uses
// the Qt implementation; tests install ScriptedDialogs, which answers from a queue and records
// what was asked.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace dialogs {

enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// A file dialog as the file dialog class asks for it: the proposed name, the file types in Qt's
// form ("Descrizione (*.db);;..."), the first type offered (1 = the first) and its flags.
struct FileRequest {
    // The flags that change what the Qt dialog does.
    static constexpr qint32 kOverwritePrompt = 0x2;
    static constexpr qint32 kAllowMultiSelect = 0x200;
    static constexpr qint32 kFileMustExist = 0x1000;

    bool save = false;
    QString title;
    QString folder;
    QString fileName;
    QString filter;
    qint32 filterIndex = 1;
    QString defaultExt;
    qint32 flags = 0;
};

// The files chosen (none after a cancel) and the file type left selected.
struct FileChoice {
    QStringList files;
    qint32 filterIndex = 1;
};

class Seam {
public:
    virtual ~Seam() = default;
    virtual Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // Empty when the user cancels.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) = 0;
    virtual FileChoice chooseFiles(QWidget* parent, const FileRequest& request) = 0;
};

// The seam in force (the Qt one unless a test set another).
Seam& current();
// Installs a seam; nullptr goes back to the Qt one. The caller keeps ownership.
void setCurrent(Seam* seam);

// Short forms for the callers.
Answer msgBox(QWidget* parent, const QString& text, const QString& title, Buttons buttons = Buttons::Ok,
              Icon icon = Icon::None);
std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                const QString& defaultText = QString());

class QtDialogs : public Seam {
public:
    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    FileChoice chooseFiles(QWidget* parent, const FileRequest& request) override;
};

// Answers from queues and records every call. With an empty queue a message box gets its
// default answer (Ok, or No for a question) and an input box is cancelled.
class ScriptedDialogs : public Seam {
public:
    struct Call {
        QString kind; // "message", "input", "open", "save"
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString defaultText; // what an input box or a file dialog proposed
        QString filter;      // the file types a file dialog offered
    };

    void queueAnswer(Answer a) { m_answers.append(a); }
    void queueInput(const std::optional<QString>& text) { m_inputs.append(text); }
    // An empty path is a cancelled file dialog.
    void queueFile(const QString& path) { m_files.append(path); }

    const QList<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Drops the answers, inputs and files queued and not asked for yet.
    void clearQueued() {
        m_answers.clear();
        m_inputs.clear();
        m_files.clear();
    }
    // The calls of one kind, in order.
    QList<Call> callsOf(const QString& kind) const;

    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    // Answers with the next queued file (a multiple selection: the paths joined by '\n').
    FileChoice chooseFiles(QWidget* parent, const FileRequest& request) override;

private:
    QList<Answer> m_answers;
    QList<std::optional<QString>> m_inputs;
    QStringList m_files;
    QList<Call> m_calls;
};

// Installs a seam for the life of a scope (tests).
class ScopedSeam {
public:
    explicit ScopedSeam(Seam* seam) { setCurrent(seam); }
    ~ScopedSeam() { setCurrent(nullptr); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;
};

} // namespace dialogs
