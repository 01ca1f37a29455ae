#pragma once
// What the calculator view shows that is not the store's state (`Calculator.…` in QML): the
// keypad, each key's face and accessibility label, the toolbar's texts and the history
// toggle's animation.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class CalculatorViewRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Calculator)
    QML_SINGLETON
    // Rows of key strings, top to bottom.
    Q_PROPERTY(QVariantList keys READ keys CONSTANT)
    Q_PROPERTY(QString historyTitle READ historyTitle CONSTANT)
    Q_PROPERTY(QString deleteLabel READ deleteLabel CONSTANT)
    Q_PROPERTY(QString copyLabel READ copyLabel CONSTANT)
    Q_PROPERTY(QString fieldPlaceholder READ fieldPlaceholder CONSTANT)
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

    static QVariantList keys();
    static QString historyTitle();
    static QString deleteLabel();
    static QString copyLabel();
    static QString fieldPlaceholder();
    static QString fieldLabel();
    static QString fieldHint();
    static QString emptyHistory();
    static double toggleSpring();
    static double toggleDamping();
    static int reducedToggleMilliseconds();

    // The accessibility label of `key`; a digit is its own label.
    Q_INVOKABLE static QString keyLabel(const QString& key);
    Q_INVOKABLE static korvel::CalculatorViewRules::Face face(const QString& key);
    // The text colour of the "=" key: white mixed 20 % towards `accent` in OKLab.
    Q_INVOKABLE static QColor equalsTextColor(const QColor& accent);
    // The history toggle's accessibility label and tooltip.
    Q_INVOKABLE static QString historyToggleLabel(bool showsHistory);
    Q_INVOKABLE static QString historyToggleHint(bool showsHistory);
    // The result's accessibility label.
    Q_INVOKABLE static QString resultLabel(const QString& result);
};

} // namespace korvel
