#pragma once

// A reference-data component for the tests: every query is recorded (its name, filters and
// numbers) and answered by a function the test sets; the separator can change from one ask to the
// next. Installed as the program-wide component for the life of the object that installs it.

#include "interfaces/refdata/Archivetta.h"

#include <QStringList>

#include <functional>
#include <memory>

// A collection whose item `failAt` (and every later one) or whose count fails, as a component
// that breaks half-way through an answer.
class FailingCollection : public ArchivettaCollection {
public:
    qint32 failAt = -1;     // -1: the items never fail
    bool failCount = false; // the count fails
    qint32 Count() const override {
        if (failCount)
            throw ArchivettaError(QStringLiteral("Conteggio non disponibile"));
        return ArchivettaCollection::Count();
    }
    const ArchivettaItem& Item(qint32 i) const override {
        if (failAt >= 0 && i >= failAt)
            throw ArchivettaError(QStringLiteral("Errore di lettura al record %1").arg(i));
        return ArchivettaCollection::Item(i);
    }
};

inline std::unique_ptr<ArchivettaCollection> collectionOf(const QStringList& records) {
    auto c = std::make_unique<ArchivettaCollection>();
    for (const QString& r : records)
        c->append(r);
    return c;
}

inline std::shared_ptr<ArchivettaCollection> nested(const QStringList& records) {
    return std::shared_ptr<ArchivettaCollection>(collectionOf(records));
}

class FakeArchivetta : public Archivetta {
public:
    struct Call {
        QString query;
        QStringList filters;
        QList<qint32> numbers;
    };

    QList<Call> calls;
    // The separators given, one per ask; the last one stays once the list is used up.
    QStringList separators{QStringLiteral("|")};
    int separatorAsks = 0;
    // The answer to every query; none set = an empty collection.
    std::function<std::unique_ptr<ArchivettaCollection>(const Call&)> answer;
    QString date = QStringLiteral("01/06/2024");
    bool failing = false; // the date and the tax-code tool fail
    int codiceFiscaleShown = 0;

    void ShowCodiceFiscale() override {
        if (failing)
            throw ArchivettaError(QStringLiteral("Componente non registrato"));
        ++codiceFiscaleShown;
    }
    QString ReadDataAggiornamento() override {
        if (failing)
            throw ArchivettaError(QStringLiteral("Componente non registrato"));
        return date;
    }
    QString GetSeparatore() override {
        const int i = std::min<int>(separatorAsks, int(separators.size()) - 1);
        ++separatorAsks;
        return separators.value(i);
    }

    std::unique_ptr<ArchivettaCollection> QueryCodiciPostali(const QString& a, const QString& b, const QString& c,
                                                             const QString& d, const QString& e, const QString& f,
                                                             const QString& g, qint32 n1, qint32 n2, qint32 n3,
                                                             qint32 n4) override {
        return record(QStringLiteral("QueryCodiciPostali"), {a, b, c, d, e, f, g}, {n1, n2, n3, n4});
    }
    std::unique_ptr<ArchivettaCollection> QueryBanche(const QString& a, const QString& b, const QString& c,
                                                      const QString& d, const QString& e, const QString& f,
                                                      const QString& g, const QString& h, qint32 n1, qint32 n2,
                                                      qint32 n3, qint32 n4) override {
        return record(QStringLiteral("QueryBanche"), {a, b, c, d, e, f, g, h}, {n1, n2, n3, n4});
    }
    std::unique_ptr<ArchivettaCollection> QueryCodiciCatastali(const QString& a, const QString& b, const QString& c,
                                                               const QString& d, const QString& e, const QString& f,
                                                               qint32 n1, qint32 n2, qint32 n3, qint32 n4) override {
        return record(QStringLiteral("QueryCodiciCatastali"), {a, b, c, d, e, f}, {n1, n2, n3, n4});
    }
    std::unique_ptr<ArchivettaCollection> QueryPrefissiItaliani(const QString& a, const QString& b, const QString& c,
                                                                const QString& d, qint32 n1, qint32 n2, qint32 n3,
                                                                qint32 n4) override {
        return record(QStringLiteral("QueryPrefissiItaliani"), {a, b, c, d}, {n1, n2, n3, n4});
    }
    std::unique_ptr<ArchivettaCollection> QueryPrefissiInternazionali(const QString& a, const QString& b, qint32 n1,
                                                                      qint32 n2, qint32 n3, qint32 n4) override {
        return record(QStringLiteral("QueryPrefissiInternazionali"), {a, b}, {n1, n2, n3, n4});
    }

    // Installs a fresh fake as the program-wide component; the program's own comes back after.
    class Installed {
    public:
        Installed() {
            auto fake = std::make_unique<FakeArchivetta>();
            m_fake = fake.get();
            useSharedArchivetta(std::move(fake));
        }
        ~Installed() { useSharedArchivetta(nullptr); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        FakeArchivetta& operator*() const { return *m_fake; }
        FakeArchivetta* operator->() const { return m_fake; }

    private:
        FakeArchivetta* m_fake;
    };

private:
    std::unique_ptr<ArchivettaCollection> record(const QString& query, const QStringList& filters,
                                                 const QList<qint32>& numbers) {
        calls.append(Call{query, filters, numbers});
        return answer ? answer(calls.last()) : std::make_unique<ArchivettaCollection>();
    }
};
