#pragma once
// What the calculator view shows that is not the store's state (`Calculator.…` in QML): the
// keypad, each key's face and accessibility label, the toolbar's texts and the history
// toggle's animation.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class CalculatorViewRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Calculator)
    QML_SINGLETON
    // The keypad's keys row by row, top to bottom, `keysPerRow` to a row.
    Q_PROPERTY(QStringList keys READ keys CONSTANT)
    Q_PROPERTY(int keysPerRow READ keysPerRow CONSTANT)
    Q_PROPERTY(QString historyTitle READ historyTitle CONSTANT)
    Q_PROPERTY(QString deleteLabel READ deleteLabel CONSTANT)
    Q_PROPERTY(QString copyLabel READ copyLabel CONSTANT)
    Q_PROPERTY(QString fieldLabel READ fieldLabel CONSTANT)
    Q_PROPERTY(QString fieldHint READ fieldHint CONSTANT)
    Q_PROPERTY(QString emptyHistory READ emptyHistory CONSTANT)
    Q_PROPERTY(double toggleSpring READ toggleSpring CONSTANT)
    Q_PROPERTY(double toggleDamping READ toggleDamping CONSTANT)
    Q_PROPERTY(int reducedToggleMilliseconds READ reducedToggleMilliseconds CONSTANT)
public:
    enum Face { EqualsFace, OperatorFace, ClearFace, PlainFace };
    Q_ENUM(Face)

    using QObject::QObject;

    QStringList keys() const;
    int keysPerRow() const { return 4; }
    QString historyTitle() const;
    QString deleteLabel() const;
    QString copyLabel() const;
    QString fieldLabel() const;
    QString fieldHint() const;
    QString emptyHistory() const;
    double toggleSpring() const;
    double toggleDamping() const;
    int reducedToggleMilliseconds() const;

    // The accessibility label of `key`; a digit is its own label.
    Q_INVOKABLE QString keyLabel(const QString& key) const;
    Q_INVOKABLE korvel::CalculatorViewRules::Face face(const QString& key) const;
    // The text colour of the "=" key: white mixed 20 % towards `accent` in OKLab.
    Q_INVOKABLE QColor equalsTextColor(const QColor& accent) const;
    // The history toggle's accessibility label and tooltip.
    Q_INVOKABLE QString historyToggleLabel(bool showsHistory) const;
    Q_INVOKABLE QString historyToggleHint(bool showsHistory) const;
    // The result's accessibility label.
    Q_INVOKABLE QString resultLabel(const QString& result) const;
    // A history entry's accessibility label: its expression, then its value.
    Q_INVOKABLE QString historyEntryLabel(const QString& expression, const QString& value) const;
};

} // namespace korvel
