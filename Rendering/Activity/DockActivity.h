#pragma once
// What the rails use of the shared live-activity model.

#include <QObject>
#include <QString>

namespace korvel {

class DockActivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opening a module acknowledges its notices: the module leaves the persistent notices
    // and its current notice ends.
    virtual void acknowledgeNotice(const QString& moduleID) = 0;
};

} // namespace korvel
