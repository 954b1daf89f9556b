#pragma once

// The language set-up of the main window and its languages menu, over the shared language
// component. Message texts: GetText("235") (declared in interfaces/language/LanguageManager.h).

#include "interfaces/language/LanguageManager.h"

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// Loads the language file and makes the language it reports current (the file's first one).
void InitLanguage(const QString& path);
// The language file of the program: GetCartella(5) + <executable name> + ".lan".
QString LanguageFilePath();

// Replaces the captions of `form` and of its child widgets, actions and tabs with the texts of
// `language`, matched by objectName (format in docs/language-file.md). `form`'s own section is
// its objectName, or its class name when it has none. The language becomes current when the
// file holds it. The application name is accepted as callers pass it ("Veltranova"). Then the
// form and everything under it receive QEvent::LanguageChange, to put back what they compose.
void TranslateForm(const QString& application, QWidget* form, const QString& language);
// The same with the current language.
void TranslateForm(QWidget* form);

// Fills the languages menu. `items` holds element 0 (the window's own "Default" entry); its
// caption becomes "&" + the current language and its tag (QAction::data) that name; every other
// language of the file is appended to `menu` and `items` as a checkable, unchecked action with
// caption "&" + name and the name as its tag. Built once per run.
void BuildLanguageMenu(QMenu* menu, QList<QAction*>& items);
// Checks the elements whose tag equals `language` exactly and unchecks the others.
void CheckLanguageMenu(const QList<QAction*>& items, const QString& language);
// The tag of an element ("" when out of range).
QString LanguageMenuTag(const QList<QAction*>& items, int index);
// A click on element `index`: translates `form` into its language, stores the language in
// `lingua` (the settings record's field) and moves the check mark.
void LanguageMenuClick(QWidget* form, const QList<QAction*>& items, int index, QString& lingua);
