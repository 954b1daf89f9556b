#pragma once

// The program's folder in the user's configuration folder, where the settings store and the
// database configuration keep their files: VELTRANOVA_CONFIG_DIR when set, else
// <generic config location>/Veltranova. Each of those files can be given a folder of its own
// instead (tests point them at temporary ones).

#include <QString>

class ConfigFolder {
public:
    // VELTRANOVA_CONFIG_DIR when set, else <generic config location>/Veltranova.
    static QString user();

    // The folder chosen for the file; "" goes back to user().
    void choose(const QString& folder) { m_chosen = folder; }
    QString path() const { return m_chosen.isEmpty() ? user() : m_chosen; }

private:
    QString m_chosen;
};
