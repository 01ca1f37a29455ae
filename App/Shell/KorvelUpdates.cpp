/*
 * Makes the update controller on the first controller() call and returns the same one afterwards.
 * The given factory supplies the updater and receives the prompt and a relaunch callback.
 */
#include "App/Shell/KorvelUpdates.h"

#include "App/Model/KorvelModel.h"
#include "Generated/KorvelVersion.h"
#include "Platform/Updater/Updater.h"
#include "Settings/Korvlets/KorvelAppLanguage.h"
#include "Updates/KorvelUpdateController.h"
#include "Updates/KorvelUpdatePrompt.h"

#include <QCoreApplication>

namespace korvel {

KorvelUpdates::KorvelUpdates(UserDefaults& defaults, KorvelModel& model, MakeUpdater makeUpdater, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_model(model), m_makeUpdater(std::move(makeUpdater))
{
}

KorvelUpdates::~KorvelUpdates() = default;

KorvelUpdateController& KorvelUpdates::controller()
{
    if (m_controller)
        return *m_controller;
    // Made before the factory runs, because the factory takes a reference to it.
    m_prompt = std::make_unique<KorvelUpdatePrompt>(QString::fromLatin1(kKorvelVersion));
    // The update is current by now; the watcher starts it once this process has ended.
    auto relaunch = [this](const QString& path) {
        // The watcher is given this process's id to wait on, so it has to be started before the
        // quit is requested.
        KorvelAppLanguage::startWatcher({QCoreApplication::applicationPid(), path});
        emit quitRequested();
    };
    m_controller = std::make_unique<KorvelUpdateController>(m_makeUpdater(*m_prompt, relaunch),
                                                            m_defaults, &m_model.recorder(), &m_model.meetings());
    return *m_controller;
}

} // namespace korvel

#include "moc_KorvelUpdates.cpp"
