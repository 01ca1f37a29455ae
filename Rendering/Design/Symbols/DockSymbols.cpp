/*
 * Decides which symbol names exist and where their icons are found. A single list, built on first
 * use and then only read, serves both the lookup of one name and the listing of them all. The path
 * is derived from the name itself, so the list holds no paths and works purely as a filter: a name
 * that is not in it never reaches the resource system.
 */
#include "Rendering/Design/Symbols/DockSymbols.h"

namespace korvel {

namespace {
// Returns a reference to the one shared list, so a lookup copies nothing. A new symbol needs its
// name here and an SVG of exactly that name among the resources, because nothing in this code
// checks that the file exists.
const QStringList& names()
{
    // A function-local static is initialised once even when several threads arrive together. This
    // matters because icons ask for their paths while painting, which can happen on a window's
    // render thread. The list is const, so later reads need no lock.
    static const QStringList list = {
        QStringLiteral("calendar"),     QStringLiteral("mic"),          QStringLiteral("play.fill"),
        QStringLiteral("pause.fill"),   QStringLiteral("stop.fill"),    QStringLiteral("circle.fill"),
        QStringLiteral("xmark"),        QStringLiteral("eye"),          QStringLiteral("eye.slash"),
        QStringLiteral("chevron.left"), QStringLiteral("chevron.right"), QStringLiteral("folder"),
        QStringLiteral("doc.on.clipboard"), QStringLiteral("checklist"), QStringLiteral("note.text"),
        QStringLiteral("plus.forwardslash.minus"), QStringLiteral("clock.arrow.circlepath"),
        QStringLiteral("delete.left"),  QStringLiteral("doc.on.doc"),   QStringLiteral("square.and.pencil"),
        QStringLiteral("magnifyingglass"),
        QStringLiteral("xmark.circle.fill"), QStringLiteral("clock"),
        QStringLiteral("star"),         QStringLiteral("star.fill"),    QStringLiteral("ellipsis"),
        QStringLiteral("arrow.down"),   QStringLiteral("text.alignleft"), QStringLiteral("link"),
        QStringLiteral("doc"),          QStringLiteral("photo"),        QStringLiteral("return"),
        QStringLiteral("square.grid.2x2"), QStringLiteral("sparkle"),   QStringLiteral("hand.tap"),
        QStringLiteral("waveform"),     QStringLiteral("info.circle"),
        QStringLiteral("backward.fill"), QStringLiteral("forward.fill"),
        QStringLiteral("plus"),         QStringLiteral("checkmark"),
        QStringLiteral("mappin.and.ellipse"), QStringLiteral("person"), QStringLiteral("video"),
        QStringLiteral("arrow.up.right"),
        QStringLiteral("list.bullet"),  QStringLiteral("arrow.clockwise"),
        QStringLiteral("line.3.horizontal"), QStringLiteral("laptopcomputer"), QStringLiteral("display"),
        QStringLiteral("chevron.up.chevron.down"),
        QStringLiteral("mic.fill"),
        QStringLiteral("arrow.up.forward"),
        QStringLiteral("record.circle"),
        QStringLiteral("pause.circle"),
        QStringLiteral("chevron.up"),
        QStringLiteral("chevron.down"),
        QStringLiteral("trash"),
        QStringLiteral("waveform.and.mic"),
        QStringLiteral("timer"),
        QStringLiteral("pause"),
        QStringLiteral("bookmark"),
        QStringLiteral("bookmark.fill"),
        QStringLiteral("sidebar.right"),
        QStringLiteral("arrow.down.circle"),
        QStringLiteral("checkmark.circle"),
        QStringLiteral("exclamationmark.circle"),
        QStringLiteral("captions.bubble"),
        QStringLiteral("sparkles.rectangle.stack"), QStringLiteral("play.circle"),
        QStringLiteral("arrow.triangle.2.circlepath"),
        QStringLiteral("accessibility"),
        QStringLiteral("arrow.left"),
        QStringLiteral("arrow.right"),
        QStringLiteral("cursorarrow"),
        QStringLiteral("globe"),
        QStringLiteral("sparkles"),
        QStringLiteral("circle"),
        QStringLiteral("tag"),
        QStringLiteral("tag.fill"),
        QStringLiteral("diamond.fill"),
        QStringLiteral("stop.circle"),
        QStringLiteral("person.2.fill"),
        QStringLiteral("internaldrive"),
        QStringLiteral("square.stack"),
        QStringLiteral("quote.bubble"),
        QStringLiteral("arrow.triangle.branch"),
        QStringLiteral("text.magnifyingglass"),
        QStringLiteral("arrow.uturn.backward"),
        QStringLiteral("checkmark.circle.fill"),
        QStringLiteral("clock.badge.exclamationmark"),
        QStringLiteral("arrow.right.to.line"),
        QStringLiteral("waveform.badge.mic"),
        QStringLiteral("person.wave.2"),
        QStringLiteral("pin"),
        QStringLiteral("wifi"),
    };
    // The reference stays valid until the program's static objects are destroyed.
    return list;
}
} // namespace

QString symbolResourcePath(const QString& name)
{
    // The match is exact and case-sensitive, by a search from the front of the list. "eye.slash"
    // gives ":/korvel/symbols/eye.slash.svg", its dots kept, while "Eye.slash" gives an empty
    // string. Callers must test for empty before they load anything, as `SymbolIcon::paint` does.
    return names().contains(name) ? QStringLiteral(":/korvel/symbols/%1.svg").arg(name) : QString();
}

// Returns the names in the order of the table. The copy shares its data with the table until the
// caller changes it, and such a change never reaches the table.
QStringList symbolNames() { return names(); }

} // namespace korvel
