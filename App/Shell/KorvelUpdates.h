#pragma once
// The one update controller and the prompt it answers in, made on first use. An update made
// current relaunches Korvel: a watcher starts it once this process has ended, and the quit
// is asked for.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace korvel {

class KorvelModel;
class KorvelUpdateController;
class KorvelUpdatePrompt;
class Updater;
class UpdatePrompt;
class UserDefaults;

class KorvelUpdates : public QObject {
    Q_OBJECT
public:
    // Makes the updater that shows its answers through `prompt` and relaunches through
    // `relaunch` (the path to start once Korvel ended).
    using MakeUpdater = std::function<std::unique_ptr<Updater>(
        UpdatePrompt& prompt, std::function<void(const QString& launchPath)> relaunch)>;

    // Everything given outlives the updates.
    KorvelUpdates(UserDefaults& defaults, KorvelModel& model, MakeUpdater makeUpdater, QObject* parent = nullptr);
    ~KorvelUpdates() override;

    KorvelUpdateController& controller();
    // Null before first use.
    KorvelUpdateController* ifMade() const { return m_controller.get(); }

signals:
    void quitRequested();

private:
    UserDefaults& m_defaults;
    KorvelModel& m_model;
    MakeUpdater m_makeUpdater;
    // Before the controller, which shows its answers in it.
    std::unique_ptr<KorvelUpdatePrompt> m_prompt;
    std::unique_ptr<KorvelUpdateController> m_controller;
};

} // namespace korvel
