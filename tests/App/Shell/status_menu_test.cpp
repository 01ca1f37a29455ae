/*
 * Checks the status menu as plain data: statusMenuEntries() turns a set of inputs into a list of
 * entries, and no real menu is built. The first test flattens the whole list to text, so one
 * comparison covers order, titles, shortcuts and state. The other two pick a single entry by its
 * action and vary only the inputs it should follow.
 */
#include "App/Shell/KorvelStatusMenu.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

QStringList describe(const QList<StatusMenuEntry>& entries)
{
    QStringList lines;
    for (const StatusMenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            lines << QStringLiteral("---");
            continue;
        }
        QString line = entry.title;
        if (!entry.shortcut.isEmpty())
            line += QStringLiteral(" [") + entry.shortcut + QLatin1Char(']');
        // Hidden wins over disabled: an entry that is both is written only as hidden, so the
        // expected texts say nothing about whether a hidden entry is enabled.
        if (!entry.visible)
            line += QStringLiteral(" (hidden)");
        else if (!entry.enabled)
            line += QStringLiteral(" (disabled)");
        lines << line;
    }
    return lines;
}

TEST(KorvelStatusMenu, OrderLabelsAndModulesInTheUsersOrder)
{
    StatusMenuInputs inputs;
    // Notes comes before Calculator here, so a menu that sorted its modules by name would fail the
    // comparison.
    inputs.modules = {{QStringLiteral("notes"), QStringLiteral("Notes"), QStringLiteral("note.text")},
                      {QStringLiteral("calculator"), QStringLiteral("Calculator"), QStringLiteral("plus.forwardslash.minus")}};
    inputs.meetingSearchShortcut = QStringLiteral("Ctrl+Alt+M");
    inputs.canCheckForUpdates = true;
    EXPECT_EQ(describe(statusMenuEntries(inputs)),
              (QStringList{QStringLiteral("Show Korvel [Ctrl+Shift+D]"), QStringLiteral("Pin / Unpin [Ctrl+P]"),
                           QStringLiteral("---"), QStringLiteral("Notes"), QStringLiteral("Calculator"),
                           QStringLiteral("---"), QStringLiteral("Search meetings… [Ctrl+Alt+M]"),
                           QStringLiteral("Mark moment (hidden)"), QStringLiteral("Settings… [Ctrl+,]"),
                           QStringLiteral("Check for Updates…"), QStringLiteral("---"), QStringLiteral("Welcome Guide…"),
                           QStringLiteral("Guides"), QStringLiteral("Send Feedback…"), QStringLiteral("---"),
                           QStringLiteral("Quit Korvel [Ctrl+Q]")}));
    // Index 4 counts the separator too: Show Korvel is 0, Pin / Unpin 1, the separator 2, Notes 3
    // and Calculator 4.
    EXPECT_EQ(statusMenuEntries(inputs)[4].moduleID, QStringLiteral("calculator"));
}

TEST(KorvelStatusMenu, MarkMomentFollowsTheRecording)
{
    struct Case {
        bool recording, paused, stopping;
        const char* shown;
    };
    // Without a recording the entry is hidden; during one, pausing or stopping is each enough to
    // disable it. The shortcut stays in all four rows.
    const Case cases[] = {{false, false, false, "Mark moment [Ctrl+Alt+B] (hidden)"},
                          {true, false, false, "Mark moment [Ctrl+Alt+B]"},
                          {true, true, false, "Mark moment [Ctrl+Alt+B] (disabled)"},
                          {true, false, true, "Mark moment [Ctrl+Alt+B] (disabled)"}};
    for (const Case& c : cases) {
        StatusMenuInputs inputs;
        inputs.markMomentShortcut = QStringLiteral("Ctrl+Alt+B");
        inputs.isRecording = c.recording;
        inputs.isPaused = c.paused;
        inputs.isStopping = c.stopping;
        const auto entries = statusMenuEntries(inputs);
        // Found by its action, since its position shifts with the number of modules. It has to be
        // in the list even when it is hidden.
        const auto mark = std::find_if(entries.begin(), entries.end(),
                                       [](const StatusMenuEntry& e) { return e.action == StatusMenuAction::markMoment; });
        ASSERT_NE(mark, entries.end());
        EXPECT_EQ(describe({*mark}).first(), QString::fromUtf8(c.shown));
    }
}

TEST(KorvelStatusMenu, CheckForUpdatesOnlyWhileTheUpdaterCanCheck)
{
    for (const bool canCheck : {false, true}) {
        StatusMenuInputs inputs;
        inputs.canCheckForUpdates = canCheck;
        const auto entries = statusMenuEntries(inputs);
        const auto check = std::find_if(entries.begin(), entries.end(), [](const StatusMenuEntry& e) {
            return e.action == StatusMenuAction::checkForUpdates;
        });
        // The entry stays in the menu either way; only its enabled flag follows the updater.
        ASSERT_NE(check, entries.end());
        EXPECT_EQ(check->enabled, canCheck);
    }
}

} // namespace
} // namespace korvel
