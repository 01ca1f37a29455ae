#include "App/KorvelApp.h"

namespace korvel {

KorvelApp::KorvelApp(UserDefaults& standardDefaults, QObject* parent)
    : QObject(parent), m_delegate(std::make_unique<KorvelAppDelegate>(standardDefaults))
{
}

KorvelApp::~KorvelApp() = default;

std::vector<KorvelCommand> KorvelApp::commands()
{
    KorvelAppDelegate* delegate = m_delegate.get();
    return {
        {tr("Korvel Settings…", "Application command that opens the settings window"),
         QKeySequence(Qt::CTRL | Qt::Key_Comma), [delegate] { delegate->showSettings(); }},
        {tr("Show Korvel", "Application command that reveals the rail without opening a module"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), [delegate] { delegate->showKorvel(); }},
    };
}

} // namespace korvel
