#include "interfaces/Archivetta.h"

// Skeleton: the tables are read in a later step; until then every search answers nothing.

namespace {
std::function<void()>& codiceFiscaleOpener() {
    static std::function<void()> opener;
    return opener;
}
std::unique_ptr<Archivetta>& sharedSlot() {
    static std::unique_ptr<Archivetta> component;
    return component;
}
} // namespace

struct Archivetta::Store {};

const ArchivettaItem& ArchivettaCollection::Item(qint32 i) const {
    if (i < 0 || i >= m_items.size())
        throw ArchivettaError(QStringLiteral("Elemento %1 inesistente").arg(i));
    return m_items[i];
}

Archivetta::Archivetta(const QString& folder) : m_folder(folder) {}
Archivetta::~Archivetta() = default;

Archivetta::Store& Archivetta::store() {
    if (!m_store)
        m_store = std::make_unique<Store>();
    return *m_store;
}

void Archivetta::ShowCodiceFiscale() {
    if (codiceFiscaleOpener())
        codiceFiscaleOpener()();
}

QString Archivetta::ReadDataAggiornamento() {
    return QString();
}

QString Archivetta::GetSeparatore() {
    return QStringLiteral("|");
}

std::unique_ptr<ArchivettaCollection> Archivetta::QueryCodiciPostali(const QString&, const QString&, const QString&,
                                                                     const QString&, const QString&, const QString&,
                                                                     const QString&, qint32, qint32, qint32, qint32) {
    return std::make_unique<ArchivettaCollection>();
}

std::unique_ptr<ArchivettaCollection> Archivetta::QueryBanche(const QString&, const QString&, const QString&,
                                                              const QString&, const QString&, const QString&,
                                                              const QString&, const QString&, qint32, qint32, qint32,
                                                              qint32) {
    return std::make_unique<ArchivettaCollection>();
}

std::unique_ptr<ArchivettaCollection> Archivetta::QueryCodiciCatastali(const QString&, const QString&, const QString&,
                                                                       const QString&, const QString&, const QString&,
                                                                       qint32, qint32, qint32, qint32) {
    return std::make_unique<ArchivettaCollection>();
}

std::unique_ptr<ArchivettaCollection> Archivetta::QueryPrefissiItaliani(const QString&, const QString&, const QString&,
                                                                        const QString&, qint32, qint32, qint32,
                                                                        qint32) {
    return std::make_unique<ArchivettaCollection>();
}

std::unique_ptr<ArchivettaCollection> Archivetta::QueryPrefissiInternazionali(const QString&, const QString&, qint32,
                                                                              qint32, qint32, qint32) {
    return std::make_unique<ArchivettaCollection>();
}

void Archivetta::setCodiceFiscaleOpener(std::function<void()> opener) {
    codiceFiscaleOpener() = std::move(opener);
}

Archivetta& sharedArchivetta() {
    if (!sharedSlot())
        sharedSlot() = std::make_unique<Archivetta>();
    return *sharedSlot();
}

void useSharedArchivetta(std::unique_ptr<Archivetta> component) {
    sharedSlot() = std::move(component);
}
