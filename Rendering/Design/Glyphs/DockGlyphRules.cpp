/*
 * Pure functions that map a module's kind, its activity and the interaction state to symbols,
 * opacities, label texts and sizes. Kinds are compared as exact, case-sensitive strings, and one
 * that is not recognised falls back to the clipboard's symbol or wording. The time labels all go
 * through minutesSeconds(), so they share its format and its handling of negative input.
 */
#include "Rendering/Design/Glyphs/DockGlyphRules.h"

#include <QCoreApplication>

namespace korvel::glyph {

namespace {
// The context string is part of the lookup key, so renaming it would detach these texts from
// translations stored under it.
QString tr(const char* text) { return QCoreApplication::translate("DockActivityGlyph", text); }

bool isPeek(DockActivityGlyphLayout layout) { return layout == DockActivityGlyphLayout::peek; }
} // namespace

QString moduleSymbol(const QString& kind)
{
    static const QHash<QString, QString> symbols = {
        {QStringLiteral("calendar"), QStringLiteral("calendar")},
        {QStringLiteral("recorder"), QStringLiteral("mic")},
        {QStringLiteral("media"), QStringLiteral("play.fill")},
        {QStringLiteral("files"), QStringLiteral("folder")},
        {QStringLiteral("calculator"), QStringLiteral("plus.forwardslash.minus")},
        {QStringLiteral("reminders"), QStringLiteral("checklist")},
        {QStringLiteral("notes"), QStringLiteral("note.text")},
    };
    // The second argument is the fallback for a kind absent from the table.
    return symbols.value(kind, QStringLiteral("doc.on.clipboard"));
}

QString countSymbol(const QString& kind)
{
    if (kind == QLatin1String("files"))
        return QStringLiteral("folder");
    if (kind == QLatin1String("reminders"))
        return QStringLiteral("checklist");
    return QStringLiteral("doc.on.clipboard");
}

double tintOpacity(bool emphasised, bool usesColor)
{
    // Monochrome has the wider step between rest and emphasis, 0.67 to 0.94, against 0.92 to 1.0
    // in colour.
    if (emphasised)
        return usesColor ? 1.0 : 0.94;
    return usesColor ? 0.92 : 0.67;
}

bool activityEmphasised(const QString& kind, DockGlyphActivity::Kind activity, bool isSelected, bool isHovered)
{
    using Kind = DockGlyphActivity::Kind;
    if (isSelected || isHovered)
        return true;
    // With no default case, compilers can warn when a new Kind is not handled; the return after
    // the switch covers values outside the enumeration.
    switch (activity) {
    case Kind::calendar:
    case Kind::recording:
    case Kind::stopCountdown:
    case Kind::callDetected:
        return true;
    case Kind::count:
        return kind == QLatin1String("reminders");
    case Kind::media:
    case Kind::idle:
        return false;
    }
    return false;
}

bool moduleEmphasised(bool isSelected, bool isHovered, bool isActive) { return isSelected || isHovered || isActive; }

bool showsRecordingDot(const QString& kind, bool isActive) { return isActive && kind == QLatin1String("recorder"); }

QString minutesSeconds(int seconds)
{
    const int s = std::max(seconds, 0);
    // 3725 seconds gives "62:05", as %02d sets a minimum width and not a maximum. Clamping first
    // keeps minus signs out of both fields.
    return QString::asprintf("%02d:%02d", s / 60, s % 60);
}

QString countLabel(const QString& kind, int count)
{
    // Only exactly 1 takes the singular text, so 0 reads "0 files".
    if (kind == QLatin1String("files"))
        return count == 1 ? tr("1 file") : tr("%1 files").arg(count);
    if (kind == QLatin1String("reminders"))
        return count == 1 ? tr("1 due reminder") : tr("%1 due reminders").arg(count);
    return count == 1 ? tr("1 clipboard item") : tr("%1 clipboard items").arg(count);
}

QString eventLabel(int secondsRemaining) { return tr("Event in %1").arg(minutesSeconds(secondsRemaining)); }

QString recordingLabel(int elapsed, bool isPaused)
{
    // The state picks a whole sentence before the time is filled in, so translators can place the
    // time freely in each.
    return (isPaused ? tr("Paused, %1") : tr("Recording, %1")).arg(minutesSeconds(elapsed));
}

QString stopCountdownLabel(int secondsRemaining)
{
    return secondsRemaining == 1 ? tr("Recording stops in 1 second")
                                 : tr("Recording stops in %1 seconds").arg(secondsRemaining);
}

QString mediaLabel(int elapsed, bool isPlaying)
{
    return (isPlaying ? tr("Media playing, %1") : tr("Media paused, %1")).arg(minutesSeconds(elapsed));
}

QString callLabel(const QString& appName) { return tr("%1 is using the microphone").arg(appName); }

double cellSize(DockActivityGlyphLayout layout) { return isPeek(layout) ? 64 : 48; }
double calendarFrameSize(DockActivityGlyphLayout layout) { return isPeek(layout) ? 44 : 40; }
double buttonSpacing(DockActivityGlyphLayout layout) { return isPeek(layout) ? 4 : 0; }
double callNameWidth(DockActivityGlyphLayout layout) { return isPeek(layout) ? 56 : 40; }

double buttonHeight(DockActivityGlyphLayout layout, bool isSelected)
{
    // The condition groups as (peek or selected): a peek button is 27 high either way, while a
    // rail button grows from 23 to 27 when selected.
    return isPeek(layout) || isSelected ? 27 : 23;
}

} // namespace korvel::glyph
