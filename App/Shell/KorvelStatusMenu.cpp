/*
 * Builds the menu as a plain list from one snapshot of the inputs, in a fixed order with one entry
 * per module between the first two separators. The two update functions hold the rules for entries
 * whose state can change while a menu exists. The list builder applies them, and they can be
 * applied to a blank entry later, so both paths follow the same rule.
 */
#include "App/Shell/KorvelStatusMenu.h"

#include <QCoreApplication>

namespace korvel {

namespace {

QString tr(const char* text, const char* note = nullptr)
{
    // A free function has no class to take a translation context from, so the context is named
    // here. It must match the one in the translation files, or the source text is shown.
    return QCoreApplication::translate("KorvelStatusMenu", text, note);
}

StatusMenuEntry item(StatusMenuAction action, const QString& title, const QString& shortcut = {})
{
    StatusMenuEntry entry;
    entry.action = action;
    entry.title = title;
    entry.shortcut = shortcut;
    return entry;
}

// A default entry has the action none, which is what isSeparator() tests.
StatusMenuEntry separator() { return {}; }

} // namespace

void updateMarkMomentEntry(StatusMenuEntry& entry, const StatusMenuInputs& inputs)
{
    entry.visible = inputs.isRecording;
    // A paused recording gives visible = true and enabled = false: the entry stays in place,
    // greyed out. With no recording both are false.
    entry.enabled = inputs.isRecording && !inputs.isPaused && !inputs.isStopping;
}

void updateCheckForUpdatesEntry(StatusMenuEntry& entry, const StatusMenuInputs& inputs)
{
    entry.enabled = inputs.canCheckForUpdates;
}

QList<StatusMenuEntry> statusMenuEntries(const StatusMenuInputs& inputs)
{
    QList<StatusMenuEntry> entries;
    entries << item(StatusMenuAction::showKorvel, tr("Show Korvel"), QStringLiteral("Ctrl+Shift+D"));
    entries << item(StatusMenuAction::togglePin, tr("Pin / Unpin", "Menu item that pins or unpins the rail"),
                    QStringLiteral("Ctrl+P"))
            << separator();
    // With no modules two separators follow each other, which QMenu by default draws as one.
    for (const StatusMenuModule& module : inputs.modules) {
        StatusMenuEntry entry = item(StatusMenuAction::showModule, module.title);
        entry.moduleID = module.id;
        entry.symbol = module.symbol;
        entries << entry;
    }
    entries << separator();
    // A missing hot key label becomes an empty string, which stands for no shortcut.
    entries << item(StatusMenuAction::showMeetingSearch, tr("Search meetings…"),
                    inputs.meetingSearchShortcut.value_or(QString()));
    StatusMenuEntry mark =
        item(StatusMenuAction::markMoment, tr("Mark moment", "Bookmark the current moment of a meeting recording"),
             inputs.markMomentShortcut.value_or(QString()));
    updateMarkMomentEntry(mark, inputs);
    entries << mark;
    entries << item(StatusMenuAction::showSettings, tr("Settings…"), QStringLiteral("Ctrl+,"));
    StatusMenuEntry check = item(StatusMenuAction::checkForUpdates, tr("Check for Updates…"));
    updateCheckForUpdatesEntry(check, inputs);
    entries << check;
    entries << separator();
    entries << item(StatusMenuAction::showOnboarding, tr("Welcome Guide…"));
    entries << item(StatusMenuAction::openGuides, tr("Guides", "Menu item that opens the online guides"));
    entries << item(StatusMenuAction::sendFeedback, tr("Send Feedback…"));
    entries << separator();
    entries << item(StatusMenuAction::quit, tr("Quit Korvel"), QStringLiteral("Ctrl+Q"));
    return entries;
}

} // namespace korvel
