#pragma once
// The Activity, Feedback and Speech pages' rules as the views call them: rows as maps, and
// the writes of the two fields the shell's field binding does not carry (peek policies and
// the haptic set), each one assignment of the preferences.

#include "Settings/KorvelSettingsController.h"
#include "Settings/Pages/KorvelHapticRowsModel.h"
#include "Settings/Pages/KorvelTimingSlidersModel.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelSettingsPageRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString peekRowTooltip READ peekRowTooltip CONSTANT)
    Q_PROPERTY(QString openAtLoginLabel READ openAtLoginLabel CONSTANT)
    // Maps of value and title, in case order.
    Q_PROPERTY(QVariantList peekPolicyOptions READ peekPolicyOptions CONSTANT)
    Q_PROPERTY(QVariantList chimeOptions READ chimeOptions CONSTANT)
    Q_PROPERTY(korvel::KorvelTimingSlidersModel* timingSliders READ timingSliders CONSTANT)
    Q_PROPERTY(korvel::KorvelHapticRowsModel* hapticRows READ hapticRows CONSTANT)
    Q_PROPERTY(QString downloadButtonTitle READ downloadButtonTitle CONSTANT)
public:
    explicit KorvelSettingsPageRules(QObject* parent = nullptr) : QObject(parent) {}

    QString peekRowTooltip() const;
    QString openAtLoginLabel() const;
    QVariantList peekPolicyOptions() const;
    QVariantList chimeOptions() const;
    KorvelTimingSlidersModel* timingSliders() { return &m_timingSliders; }
    KorvelHapticRowsModel* hapticRows() { return &m_hapticRows; }
    QString downloadButtonTitle() const;

    // Maps of id, title, symbol, color (as the rail draws the module), policy, menuLabel
    // and separator.
    Q_INVOKABLE QVariantList peekRows(KorvelSettingsController* controller) const;
    Q_INVOKABLE void setPeekPolicy(KorvelSettingsController* controller, const QString& moduleID,
                                   const QString& policy) const;
    // The slider's value on its nearest step inside its range.
    Q_INVOKABLE double snapped(const QString& field, double value) const;
    // A map of the two flags meetingSearch and markMoment: whether that row opens with a separator.
    Q_INVOKABLE QVariantMap keyboardSeparators(bool clipboard, bool meetingSearch, bool markMoment) const;

    Q_INVOKABLE bool hasHaptic(KorvelSettingsController* controller, const QString& action) const;
    Q_INVOKABLE void setHaptic(KorvelSettingsController* controller, const QString& action, bool on) const;
    Q_INVOKABLE double volumePercent(double volume) const;

    // Maps of tag and title.
    Q_INVOKABLE QVariantList languageEntries(const QStringList& supportedLocales) const;
    Q_INVOKABLE QString languageTitle(const QString& stored, const QStringList& supportedLocales) const;

private:
    KorvelTimingSlidersModel m_timingSliders{this};
    KorvelHapticRowsModel m_hapticRows{this};
};

} // namespace korvel
