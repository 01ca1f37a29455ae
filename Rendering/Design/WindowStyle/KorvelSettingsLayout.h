#pragma once
// What a settings group reads of the window it sits in: the page shown and the direction of
// the last change, whether the plates are morphing, and the plate frames the groups publish.
// The settings window's controller is one; a group never needs more.

#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelSettingsLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A settings window provides its layout")
    // The key of the page shown.
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    // 1 when the last change went to a later tab, -1 to an earlier one.
    Q_PROPERTY(double pageDirection READ pageDirection NOTIFY pageChanged)
    // From a page change until the selection spring settles; the plates and the groups follow
    // the page on the spring only then. Set before the page changes, so nothing jumps.
    Q_PROPERTY(bool isMorphing READ isMorphing NOTIFY morphingChanged)
    // Bumped whenever a plate frame changes; bindings that call the lookups below read it.
    Q_PROPERTY(int surfaceRevision READ surfaceRevision NOTIFY surfaceFramesChanged)
public:
    using QObject::QObject;

    virtual QString page() const = 0;
    virtual double pageDirection() const = 0;
    virtual bool isMorphing() const = 0;
    virtual int surfaceRevision() const = 0;

    // Where the group plate of `page` and `slot` lies, in the page area's coordinates.
    Q_INVOKABLE virtual void setSurfaceFrame(const QString& page, int slot, const QRectF& frame) = 0;
    // The group of `page` and `slot` is gone or hidden.
    Q_INVOKABLE virtual void removeSurfaceFrame(const QString& page, int slot) = 0;
    // How far the group of `owner` and `slot` moves while the current page shows.
    Q_INVOKABLE virtual double sectionOffset(const QString& owner, int slot) const = 0;
    // Its mask height, or null when nothing is clipped.
    Q_INVOKABLE virtual QVariant sectionHeight(int slot) const = 0;

signals:
    void pageChanged();
    void morphingChanged();
    void surfaceFramesChanged();
};

} // namespace korvel
