#pragma once
// The application object: it owns the delegate, which does all real work, and
// describes the two application commands.

#include "App/KorvelAppDelegate.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korvel {

class UserDefaults;

struct KorvelCommand {
    QString title;
    QKeySequence shortcut;
    std::function<void()> action;
};

class KorvelApp : public QObject {
    Q_OBJECT
public:
    explicit KorvelApp(UserDefaults& standardDefaults, QObject* parent = nullptr);
    ~KorvelApp() override;

    KorvelAppDelegate& delegate() { return *m_delegate; }

    // "Korvel Settings…" (Ctrl+,) then "Show Korvel" (Ctrl+Shift+D); windows that take
    // focus install them as their shortcuts.
    std::vector<KorvelCommand> commands();

private:
    std::unique_ptr<KorvelAppDelegate> m_delegate;
};

} // namespace korvel
