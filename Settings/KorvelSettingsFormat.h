#pragma once
// The texts of the settings controls: the number read-out beside sliders and the units.

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

namespace settings_format {
// `value` with exactly `fractionalDigits` digits after the separator, no grouping.
QString valueText(double value, int fractionalDigits, const QLocale& locale = QLocale());
// The rolling counter's integer: round(value × 10^digits), clamped to 64 bits.
qint64 counterValue(double value, int fractionalDigits);
// What the read-out announces: the number, a space and the unit.
QString accessibleText(double value, int fractionalDigits, const QString& unit, const QLocale& locale = QLocale());
// The gap between number and unit: 1 pt before "%", else 4 pt.
double unitSpacing(const QString& unit);
// The localised seconds abbreviation after a number.
QString secondsUnit();
} // namespace settings_format

class KorvelSettingsFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString secondsUnit READ secondsUnit CONSTANT)
public:
    using QObject::QObject;
    Q_INVOKABLE QString valueText(double value, int fractionalDigits) const;
    Q_INVOKABLE double counterValue(double value, int fractionalDigits) const;
    Q_INVOKABLE QString accessibleText(double value, int fractionalDigits, const QString& unit) const;
    Q_INVOKABLE double unitSpacing(const QString& unit) const { return settings_format::unitSpacing(unit); }
    QString secondsUnit() const { return settings_format::secondsUnit(); }
};

} // namespace korvel
