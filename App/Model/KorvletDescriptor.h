#pragma once
// A catalogue row as the settings' module list and onboarding show it: always the
// catalogue accent, never the user's colour.

#include "App/Model/KorvelModule.h"

#include <QColor>
#include <QString>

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

} // namespace korvel

Q_DECLARE_METATYPE(korvel::KorvletDescriptor)
