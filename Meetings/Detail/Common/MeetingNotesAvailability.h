#pragma once
// Whether the local language model can write meeting notes now, and the way to its settings,
// as the notes-pending card asks for them (`MeetingNotesAvailability`). The application hands
// the views one built on its language-model client and its link opener.

#include "Core/SerialWorker.h"
#include "Meetings/Analysis/MeetingIntelligence.h"

#include <QObject>

#include <functional>

namespace korvel {

class LinkOpener;

class MeetingNotesAvailability : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The model's state for the meetings' speech language; never waits.
    virtual MeetingIntelligence state() const = 0;
    // The language-model server's address the last look tried; empty when none is known. Never waits.
    virtual QString serverAddress() const = 0;
    // Opens the model's settings, once they are found or written off the main thread; a
    // failure is logged.
    virtual void openSettings() = 0;
};

// The language-model client's last verdict, and its settings file at `configurationPath`
// through the link opener: written with its defaults when missing, on a worker of its own.
class LocalModelNotesAvailability final : public MeetingNotesAvailability {
    Q_OBJECT
public:
    LocalModelNotesAvailability(LanguageModelClient& client, LinkOpener& links, std::function<QString()> localeIdentifier,
                                QString configurationPath = LanguageModelConfiguration::defaultFilePath(),
                                QObject* parent = nullptr);
    MeetingIntelligence state() const override;
    QString serverAddress() const override;
    void openSettings() override;

private:
    LanguageModelClient& m_client;
    LinkOpener& m_links;
    std::function<QString()> m_localeIdentifier;
    QString m_configurationPath;
    SerialWorker m_worker{QStringLiteral("Language model settings")};
};

} // namespace korvel
