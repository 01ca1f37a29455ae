#pragma once
// The two application commands, "Korvel Settings…" (Ctrl+,) then "Show Korvel"
// (Ctrl+Shift+D), bound to a delegate as a window that takes focus would install them.

#include "App/KorvelAppDelegate.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

namespace korvel {

struct KorvelCommand {
    QString title;
    QKeySequence shortcut;
    std::function<void()> action;
};

inline std::vector<KorvelCommand> appCommands(KorvelAppDelegate& delegate)
{
    KorvelAppDelegate* target = &delegate;
    return {
        {QCoreApplication::translate("korvel::KorvelApp", "Korvel Settings…",
                                     "Application command that opens the settings window"),
         QKeySequence(Qt::CTRL | Qt::Key_Comma), [target] { target->showSettings(); }},
        {QCoreApplication::translate("korvel::KorvelApp", "Show Korvel",
                                     "Application command that reveals the rail without opening a module"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), [target] { target->showKorvel(); }},
    };
}

} // namespace korvel
