#pragma once
// The application's window on screen with a title, as a user finds it.

#include <QGuiApplication>
#include <QString>
#include <QWindow>

namespace korvel::test {

inline QWindow* visibleWindowTitled(const QString& title)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title() == title)
            return window;
    return nullptr;
}

} // namespace korvel::test
