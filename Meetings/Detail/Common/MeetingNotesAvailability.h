#pragma once
// Whether the local language model can write meeting notes now, and the way to its settings,
// as the notes-pending card asks for them (`MeetingNotesAvailability`). The application hands
// the views one built on its language-model client and its link opener.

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
    // Opens the model's settings; false when they could not be opened.
    virtual bool openSettings() = 0;
};

// The language-model client's last verdict, and its settings file through the link opener.
class LocalModelNotesAvailability final : public MeetingNotesAvailability {
    Q_OBJECT
public:
    LocalModelNotesAvailability(LanguageModelClient& client, LinkOpener& links, std::function<QString()> localeIdentifier,
                                QObject* parent = nullptr);
    MeetingIntelligence state() const override;
    QString serverAddress() const override;
    bool openSettings() override;

private:
    LanguageModelClient& m_client;
    LinkOpener& m_links;
    std::function<QString()> m_localeIdentifier;
};

} // namespace korvel
