#pragma once

// The dialog in which the user chooses the database file: it shows the configured path, browses
// for a file, tests a connection to the typed path and stores the path. The new location is used
// at the next start.

#include <QDialog>

class ButtonPlus;
class DatabaseConfig;
class QLabel;
class QLineEdit;
class TabStrip;

class ConfiguraAccess : public QDialog {
    Q_OBJECT
public:
    explicit ConfiguraAccess(DatabaseConfig& config, QWidget* parent = nullptr);

    // Shows the dialog modal over parent, starting from the configured path, until Confirm.
    static void mostra(DatabaseConfig& config, QWidget* parent = nullptr);

    void Form_Load();
    void Text_hostname_GotFocus();
    void ButtonPlus_Browse_Click();
    void ButtonPlus_verifica_Click();
    void ButtonPlus_Conferma_Click();

    QLabel* Labels[5] = {};
    QLabel* Images[3] = {};
    QLabel* Image_db = nullptr;
    QLineEdit* Text_hostname = nullptr;
    ButtonPlus* ButtonPlus_Browse = nullptr;
    ButtonPlus* ButtonPlus_verifica = nullptr;
    ButtonPlus* ButtonPlus_Conferma = nullptr;
    TabStrip* SmartTab_SqlServer = nullptr;

    // The dialog is left by confirming only: Escape does not close it.
    void reject() override {}

private:
    DatabaseConfig& m_config;
};
