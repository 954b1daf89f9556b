#pragma once

// Values for a statement's placeholders: each bound by its name (":IDVeicolo"), or by its place
// in the list when the name is empty.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

using NamedValues = QList<std::pair<QString, QVariant>>;

// Values bound in order (the "?" placeholders).
inline NamedValues inOrder(const QVariantList& values) {
    NamedValues bound;
    bound.reserve(values.size());
    for (const QVariant& v : values)
        bound.append({QString(), v});
    return bound;
}
