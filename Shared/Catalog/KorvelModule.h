#pragma once
// One module of the rail: a row of the module catalogue. Its content and accessory are the
// names of the QML components the panel loads; an empty accessory means none.

#include <QColor>
#include <QMetaType>
#include <QString>

namespace korvel {

struct KorvelModule {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(double panelHeight MEMBER panelHeight CONSTANT)
    Q_PROPERTY(QString content MEMBER content CONSTANT)
    Q_PROPERTY(QString accessory MEMBER accessory CONSTANT)
public:
    QString id;
    QString title;
    QString subtitle;
    QString symbol;
    QColor accent;
    double panelHeight = 0; // points
    QString content;
    QString accessory;

    bool hasAccessory() const { return !accessory.isEmpty(); }
    bool operator==(const KorvelModule&) const = default;
};

} // namespace korvel

Q_DECLARE_METATYPE(korvel::KorvelModule)
