#pragma once
// What the recording strip uses of the rail's live activity: whether a module's peek can be
// put away and was, and bringing it back. The rail's activity model answers.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class RailPeeks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rail's activity model answers.")
public:
    using QObject::QObject;

    // Forgets the module's dismissal and announces it, when it has a manageable activity.
    Q_INVOKABLE virtual void restorePeek(const QString& moduleID) = 0;
    // The module has an activity whose peek the user can hide or show now.
    Q_INVOKABLE virtual bool canManagePeek(const QString& moduleID) const = 0;
    // The module's current activity was put away by the user.
    Q_INVOKABLE virtual bool isPeekDismissed(const QString& moduleID) const = 0;

signals:
    // A dismissal was recorded or forgotten: canManagePeek and isPeekDismissed may answer anew.
    void dismissalsChanged();
};

} // namespace korvel
