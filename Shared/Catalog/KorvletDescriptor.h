#pragma once
// A catalogue row as the settings' module list and onboarding show it: always the
// catalogue accent, never the user's colour.

#include "Shared/Catalog/KorvelModule.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace korvel {

struct KorvletDescriptor {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
public:
    QString id;
    QString title;
    QString detail;
    QString symbol;
    QColor accent;

    static KorvletDescriptor from(const KorvelModule& row)
    {
        return {row.id, row.title, row.subtitle, row.symbol, row.accent};
    }
    bool operator==(const KorvletDescriptor&) const = default;
};

// The catalogue in the user's order: the ids of `orderedIDs` that have a descriptor, then the
// remaining descriptors in catalogue order.
inline std::vector<KorvletDescriptor> orderedCatalog(const QStringList& orderedIDs,
                                                     const std::vector<KorvletDescriptor>& catalog)
{
    std::vector<KorvletDescriptor> result;
    for (const QString& id : orderedIDs) {
        const auto found = std::find_if(catalog.begin(), catalog.end(), [&](const auto& row) { return row.id == id; });
        if (found != catalog.end())
            result.push_back(*found);
    }
    for (const KorvletDescriptor& row : catalog)
        if (!orderedIDs.contains(row.id))
            result.push_back(row);
    return result;
}

} // namespace korvel

Q_DECLARE_METATYPE(korvel::KorvletDescriptor)
