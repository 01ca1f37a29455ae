#pragma once
// One step's snapshot of a rail's springs, as the views read it.

#include <QMetaType>
#include <QObject>

namespace korvel {

struct DockFrame {
    Q_GADGET
    Q_PROPERTY(double reveal MEMBER reveal)
    Q_PROPERTY(double peek MEMBER peek)
    Q_PROPERTY(double peekWidth MEMBER peekWidth)
    Q_PROPERTY(double peekHeight MEMBER peekHeight)
    Q_PROPERTY(double expansion MEMBER expansion)
    Q_PROPERTY(double panelWidth MEMBER panelWidth)
    Q_PROPERTY(double panelHeight MEMBER panelHeight)
    Q_PROPERTY(double sourceY MEMBER sourceY)
    Q_PROPERTY(double handoff MEMBER handoff)
    Q_PROPERTY(double exchange MEMBER exchange)
    Q_PROPERTY(double pull MEMBER pull)
    Q_PROPERTY(double pullY MEMBER pullY)

public:
    double reveal = 0;        // 0 hidden, 1 revealed
    double peek = 0;          // 0 none, 1 peeking
    double peekWidth = 68;    // points
    double peekHeight = 92;   // points
    double expansion = 0;     // 0 panel closed, 1 open
    double panelWidth = 384;  // points
    double panelHeight = 560; // points
    double sourceY = -152;    // offset of the panel's rail item from the canvas centre
    double handoff = 1;       // progress of the module exchange
    double exchange = 0;      // squash kick of a module exchange
    double pull = 0;          // rubber-banded pull distance, points
    double pullY = 360;       // canvas y where the pull started

    friend bool operator==(const DockFrame&, const DockFrame&) = default;
};

} // namespace korvel

Q_DECLARE_METATYPE(korvel::DockFrame)
