#pragma once
// The geometry of the settings window as pure functions: the stretching highlights of the
// segmented pickers, the switch and the tab row, the glass plates of the page morph, the
// groups' offsets and masks while pages change. KorvelSettingsGeometry hands them to QML.

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>

namespace korvel {

// The identity of a group's glass plate: the page's key and the group's slot on it.
struct KorvelSettingsSurfaceID {
    QString page;
    int slot = 0;
    bool operator==(const KorvelSettingsSurfaceID&) const = default;
    bool operator<(const KorvelSettingsSurfaceID& other) const
    {
        return page != other.page ? page < other.page : slot < other.slot;
    }
};

// The frames of every group plate of every page, in one coordinate space.
using KorvelSettingsSurfaceFrames = std::map<KorvelSettingsSurfaceID, QRectF>;

namespace settings_geometry {

// The highlight of a two-segment picker of size `size` at `position` (0 first, 1 second).
QRectF segmentRect(QSizeF size, double position);
// The thumb of a switch track of size `size` at `position` (0 off, 1 on).
QRectF thumbRect(QSizeF size, double position);
// The tab row's highlight for `count` tabs at `position` (the selected tab's index).
QRectF tabHighlightRect(QSizeF size, double position, int count);

// Plate slots drawn behind a page; pages never have more groups.
inline constexpr int plateCount = 4;
// The target rectangle of slot `slot`'s plate: its frame, else collapsed onto the bottom
// edge of slot 0 (x 28, y 0, no size when slot 0 is missing too).
QRectF plateRect(const std::map<int, QRectF>& frames, int slot);

// The scale (about the top centre) and offset of a group's content and header.
struct ContentMotion {
    QSizeF scale{1, 1};
    QPointF offset;
    bool operator==(const ContentMotion&) const = default;
};
ContentMotion contentMotion(bool active, double direction, int slot, bool reducesMotion);

// How far the owner page's group of `slot` moves while `selected` is shown.
double sectionOffset(const KorvelSettingsSurfaceFrames& frames, const QString& selected, const QString& owner,
                     int slot);
// The height the group of `slot` is masked to while `selected` is shown; none when no
// frame is known yet (nothing is clipped).
std::optional<double> sectionHeight(const KorvelSettingsSurfaceFrames& frames, const QString& selected, int slot);

} // namespace settings_geometry

// The geometry for QML, as a singleton.
class KorvelSettingsGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QRectF segmentRect(double width, double height, double position) const;
    Q_INVOKABLE QRectF thumbRect(double width, double height, double position) const;
    Q_INVOKABLE QRectF tabHighlightRect(double width, double height, double position, int count) const;
    // {scaleX, scaleY, x, y} of the content motion.
    Q_INVOKABLE QVariantMap contentMotion(bool active, double direction, int slot, bool reducesMotion) const;
};

} // namespace korvel
