#pragma once
// The welcome page's picture of the rail: a miniature desktop where the pointer glides to the
// right edge, the rail opens with the user's modules, the pointer leaves and the rail closes,
// in a loop of 5.6 s. Every quantity is a pure function of the size, the time and the number
// of modules; the painter draws one frame from them.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace korvel::rail_scene {

// The length of one loop, and the still frame shown under reduced motion.
inline constexpr double loopSeconds = 5.6;
inline constexpr double stillSeconds = 2.4;

// x² (3 − 2x) with x = (t − a) / (b − a) clamped to 0…1.
double smoothStep(double a, double b, double t);

// The picture's time for `elapsed` seconds since its clock started: the still frame under
// reduced motion, else the elapsed time modulo one loop.
double sceneTime(double elapsedSeconds, bool reducesMotion);

struct Frame {
    double openness = 0;       // 0 closed … 1 open
    int itemCount = 1;         // the modules drawn, at least 1
    QRectF rail;               // flush right, centred on the line 0.52 h + 8
    double railRadius = 4;     // of the two left-hand corners
    QPointF pointer;           // the arrow's top-left corner
    double pointerOpacity = 0;
    double iconOpacity = 0;
    double hintOpacity = 1;
    QPointF hint;              // the "Hover here" capsule's top-left corner
};

// The frame of a `width` × `height` picture at `time` seconds with `items` modules.
Frame frame(double width, double height, double time, int items);

// The fixed parts of the desktop.
inline constexpr double menuBarHeight = 16;
QRectF windowRect(double width, double height);

// One module in the rail: its symbol name ("calculator" draws the calculator outline) and
// its icon colour.
struct Icon {
    QString moduleID;
    QString symbol;
    QColor color;
};

// Draws frames; keeps the tinted symbol images it made, so only the first frame parses them.
class Painter {
public:
    // `accent` tints the glow, the mark and the hint.
    explicit Painter(QColor accent) : m_accent(accent) {}
    void paint(QPainter& painter, const QSizeF& size, const Frame& frame, const std::vector<Icon>& icons);

private:
    QImage tinted(const QString& symbol, const QColor& color, double side, qreal pixelRatio);

    QColor m_accent;
    QHash<QString, QImage> m_images;
};

} // namespace korvel::rail_scene
