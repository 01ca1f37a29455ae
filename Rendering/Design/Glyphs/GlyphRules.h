/*
 * Registers one QML singleton that holds no data of its own and passes each request on to the
 * shared rules, either inline here or in the source file. A view gives its current state as
 * arguments, such as a kind, a few flags, a number of seconds or a `Layout`, and gets back a
 * symbol, a label, a size or an opacity. The methods have no change signal, so a QML binding runs
 * again only when something it reads for the arguments changes.
 */
#pragma once
// The glyph and counter rules as QML sees them (`Glyphs.…`), so views only lay out and bind.

#include "Rendering/Design/Glyphs/DockGlyphActivity.h"
#include "Rendering/Design/Glyphs/DockGlyphRules.h"

#include <QMatrix4x4>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class GlyphRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Glyphs)
    QML_SINGLETON
    Q_PROPERTY(double callNameMinimumScale READ callNameMinimumScale CONSTANT)
public:
    // Mirrors `DockActivityGlyphLayout` so that QML can name its values. Each enumerator takes its
    // number from the enum it mirrors, which is what makes the casts back in the size methods
    // valid. A new layout has to be added here in the same way before QML can use it.
    enum Layout { Rail = int(DockActivityGlyphLayout::rail), Peek = int(DockActivityGlyphLayout::peek) };
    Q_ENUM(Layout)

    using QObject::QObject;

    // Read through a CONSTANT property, so QML may read it once and expects no change while the
    // program runs.
    double callNameMinimumScale() const { return glyph::callNameMinimumScale; }

    Q_INVOKABLE QString moduleSymbol(const QString& kind) const { return glyph::moduleSymbol(kind); }
    Q_INVOKABLE QString countSymbol(const QString& kind) const { return glyph::countSymbol(kind); }
    Q_INVOKABLE double moduleOpacity(bool isSelected, bool isHovered, bool isActive, bool usesColor) const;
    // The activity's type is spelled with its namespace because moc records parameter types as
    // they are written, and the name has to match the registered type.
    Q_INVOKABLE double activityOpacity(const QString& kind, const korvel::DockGlyphActivity& activity,
                                       bool isSelected, bool isHovered, bool usesColor) const;
    Q_INVOKABLE bool showsRecordingDot(const QString& kind, bool isActive) const
    {
        return glyph::showsRecordingDot(kind, isActive);
    }

    Q_INVOKABLE QString minutesSeconds(int seconds) const { return glyph::minutesSeconds(seconds); }
    Q_INVOKABLE QString countLabel(const QString& kind, int count) const { return glyph::countLabel(kind, count); }
    Q_INVOKABLE QString eventLabel(int seconds) const { return glyph::eventLabel(seconds); }
    Q_INVOKABLE QString recordingLabel(int elapsed, bool isPaused) const;
    Q_INVOKABLE QString stopCountdownLabel(int seconds) const { return glyph::stopCountdownLabel(seconds); }
    Q_INVOKABLE QString mediaLabel(int elapsed, bool isPlaying) const;
    Q_INVOKABLE QString callLabel(const QString& appName) const { return glyph::callLabel(appName); }
    // The activity's case as the name the activity glyph switches on.
    Q_INVOKABLE QString caseName(const korvel::DockGlyphActivity& activity) const;

    // The cast keeps the number: `Rail` becomes `DockActivityGlyphLayout::rail` again. The other
    // methods that take a `Layout` do the same.
    Q_INVOKABLE double cellSize(Layout layout) const { return glyph::cellSize(DockActivityGlyphLayout(layout)); }
    Q_INVOKABLE double calendarFrameSize(Layout layout) const
    {
        return glyph::calendarFrameSize(DockActivityGlyphLayout(layout));
    }
    Q_INVOKABLE double buttonSpacing(Layout layout) const { return glyph::buttonSpacing(DockActivityGlyphLayout(layout)); }
    Q_INVOKABLE double callNameWidth(Layout layout) const { return glyph::callNameWidth(DockActivityGlyphLayout(layout)); }
    Q_INVOKABLE double buttonHeight(Layout layout, bool isSelected) const
    {
        return glyph::buttonHeight(DockActivityGlyphLayout(layout), isSelected);
    }

    // Rolling counter.
    Q_INVOKABLE QString characterAtPlace(const QString& text, int place) const;
    Q_INVOKABLE bool isSeparator(const QString& character) const;
    Q_INVOKABLE double counterCellWidth(const QString& character, double fontSize) const;
    Q_INVOKABLE double counterCellHeight(double fontSize) const;
    Q_INVOKABLE int rollDirection(int oldValue, int newValue) const;
    Q_INVOKABLE QMatrix4x4 rollTransform(double t, double fontSize, double cellWidth) const;
    // Places a counter keeps ready, so a text growing by a digit adds one without renumbering.
    Q_INVOKABLE int counterPlaces(const QString& text) const;
};

} // namespace korvel
