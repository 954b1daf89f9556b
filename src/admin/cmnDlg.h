#pragma once

// The open-file and save-file dialogs as a small object: the caller sets the properties, calls
// ShowOpen or ShowSave and reads the chosen file back. The dialog itself goes through the dialog
// seam, so tests answer it.

#include <QString>

class QWidget;

// Its failures are raised as DataError with the numbers below and the source "cmnDlg".
class cmnDlg {
public:
    static constexpr int kErrorBufferTooSmall = 32756;
    static constexpr int kErrorCancel = 32755;
    // The extended error code of a path longer than the buffer.
    static constexpr qint32 kErrBufferTooSmall = 12291;
    static constexpr qint32 kDefaultBufferSize = 128;

    // owner: the window the dialog sits over.
    explicit cmnDlg(QWidget* owner = nullptr) : m_owner(owner) {}

    // 1 when the last dialog gave a file; 0 after a cancel or a call that showed no dialog.
    qint32 APIReturn() const { return m_apiReturn; }
    // Why the last dialog gave no file (0 for a plain cancel).
    qint32 ExtendedError() const { return m_extendedError; }

    bool CancelError = false; // a cancel raises kErrorCancel
    QString DefaultExt;
    QString DialogTitle;
    QString FileName;  // before: the name proposed; after a choice: the chosen path
    QString FileTitle; // after a choice: the chosen file's name without its folder
    QString Filter;    // "description|pattern|description|pattern..."
    qint32 FilterIndex = 0;
    qint32 Flags = 0; // the published flag values of the system dialog
    qint32 hWndOwner = 0;
    qint32 HelpCommand = 0;
    QString HelpContext;
    QString HelpFile;
    QString HelpKey;
    QString InitDir;
    qint32 MaxFileSize = 0; // below 1: 128 characters

    void ShowOpen() { ShowDialog(1); }
    void ShowSave() { ShowDialog(2); }
    // mode 1 open, 2 save; any other mode does nothing.
    void ShowDialog(int mode);

    // The filter with a NUL for each "|", ending with two NULs.
    static QString ConvertFilter(const QString& filter);
    // The filter as the Qt dialog takes it: "description (pattern);;...".
    static QString QtFilter(const QString& filter);
    // What the dialog wrote into a buffer: the text before the first NUL, or, when it holds two
    // NULs in a row (a multiple selection), the text before them with each NUL made a blank.
    static QString TrimNull(const QString& text);
    // The buffer handed to the dialog: the name, blanks up to size - 1 characters, a NUL.
    static QString FileBuffer(const QString& name, qint32 size);

private:
    QWidget* m_owner;
    qint32 m_apiReturn = 0;
    qint32 m_extendedError = 0;
};
