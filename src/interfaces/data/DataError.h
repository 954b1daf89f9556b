#pragma once

// The one failure of the data component: a number, the operation that failed and a description
// the user can read. Callers catch it where their window says to skip a step, leave quietly or
// show the description.

#include <QString>

#include <exception>
#include <utility>

class DataError : public std::exception {
public:
    // Numbers of the failures the component raises itself; failures of the database engine keep
    // the engine's own result code (below 1000).
    enum Numero : int {
        NonTrovato = 1001,        // no record with that key or plate
        FuoriIntervallo = 1002,   // a value beyond the range of its field
        DatabaseNonValido = 1003, // the file is not a database of this program, or is damaged
        SolaLettura = 1004,       // the file or its folder cannot be written
        CartellaMancante = 1005,  // the folder of the database file does not exist
        VersioneRecente = 1006,   // written by a newer version of the program
        NonGestito = 1007,        // a kind or dialect this component does not offer
        CampoMancante = 1008,     // a recordset field that does not exist
        Occupato = 1009,          // another program kept the database locked too long
        ModificatoAltrove = 1010, // the record was changed or deleted by another program since it was read
    };

    DataError(int number, QString source, QString description)
        : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
          m_what(m_description.toUtf8()) {}

    int number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

// Runs one step and swallows a DataError: "a failing statement is skipped". Returns whether the
// step ran to its end.
template <typename Step> bool skipOnDataError(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const DataError&) {
        return false;
    }
}
