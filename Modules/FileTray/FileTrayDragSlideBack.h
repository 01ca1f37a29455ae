#pragma once
// The picture of a cancelled drag out of the tray, sliding from where the pointer let go back
// to where the drag began, then gone. A window of its own that takes no input or focus.

#include <QPixmap>
#include <QPoint>
#include <QRasterWindow>

namespace korvel {

inline constexpr int kFileTrayDragSlideBackMilliseconds = 300;

class FileTrayDragSlideBack : public QRasterWindow {
    Q_OBJECT
    Q_PROPERTY(QPoint position READ position WRITE setPosition)
public:
    // Shows `picture` with its top-left corner at `from` and slides it to `to`; the window
    // deletes itself when it arrives.
    static FileTrayDragSlideBack* start(const QPixmap& picture, QPoint from, QPoint to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FileTrayDragSlideBack(const QPixmap& picture);

    QPixmap m_picture;
};

} // namespace korvel
