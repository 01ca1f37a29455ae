#pragma once
// The two animations of every rail change: the rail curve reveals and hides the rail, the
// module curve opens, switches and closes a module panel. Under reduced motion each is an
// ease-out; callers read the setting at each use.

#include <QMetaType>
#include <QObject>

namespace korvel {

struct RailCurve {
    Q_GADGET
    Q_PROPERTY(bool isSpring MEMBER isSpring CONSTANT)
    Q_PROPERTY(double response MEMBER response CONSTANT)
    Q_PROPERTY(double dampingFraction MEMBER dampingFraction CONSTANT)
    Q_PROPERTY(double blendDuration MEMBER blendDuration CONSTANT)
    Q_PROPERTY(double duration MEMBER duration CONSTANT)
public:
    enum class Kind { none, rail, module };
    Q_ENUM(Kind)

    bool isSpring = true;
    double response = 0;        // seconds, spring only
    double dampingFraction = 0; // spring only
    double blendDuration = 0;   // seconds, spring only
    double duration = 0;        // seconds, ease-out only

    static RailCurve spring(double response, double dampingFraction) { return {true, response, dampingFraction, 0, 0}; }
    static RailCurve easeOut(double duration) { return {false, 0, 0, 0, duration}; }

    static RailCurve rail(bool reduceMotion) { return reduceMotion ? easeOut(0.16) : spring(0.46, 0.68); }
    static RailCurve module(bool reduceMotion) { return reduceMotion ? easeOut(0.12) : spring(0.52, 0.66); }
    // The curve of a kind; `none` is an instant change (an ease-out of 0 s).
    static RailCurve of(Kind kind, bool reduceMotion)
    {
        switch (kind) {
        case Kind::rail: return rail(reduceMotion);
        case Kind::module: return module(reduceMotion);
        case Kind::none: break;
        }
        return easeOut(0);
    }

    bool operator==(const RailCurve&) const = default;
};

} // namespace korvel

Q_DECLARE_METATYPE(korvel::RailCurve)
