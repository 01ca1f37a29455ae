#pragma once
// One shown meeting's detail view model (`MeetingDetailModel`): the view state every piece of
// the detail view reads and writes (tab, rename, delete confirmation, dismissed actions,
// spelling, toggled chapters, the original-transcript switch) and the rules of the shell.
// The store's playback clock and focus are not watched here: a tick re-evaluates nothing
// bound to this model.

#include "Core/UserDefaults.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>

namespace korvel {

enum class MeetingDetailSection { summary, transcript };

// The tab captions, in tab order.
QString meetingDetailSectionTitle(MeetingDetailSection section);
QString meetingDetailSectionName(MeetingDetailSection section);

// The user default holding the transcript tab's clean/original choice.
inline const QString kMeetingTranscriptShowsOriginalKey = QStringLiteral("meetingTranscriptShowsOriginal");

class MeetingDetailModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    // View state.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool showTranscriptInitially MEMBER m_showTranscriptInitially NOTIFY showTranscriptInitiallyChanged)
    Q_PROPERTY(QString renameID READ renameID WRITE setRenameID NOTIFY renameChanged)
    Q_PROPERTY(QString speakerName READ speakerName WRITE setSpeakerName NOTIFY renameChanged)
    Q_PROPERTY(bool canSaveSpeakerName READ canSaveSpeakerName NOTIFY renameChanged)
    Q_PROPERTY(bool confirmDelete READ confirmDelete WRITE setConfirmDelete NOTIFY confirmDeleteChanged)
    Q_PROPERTY(bool showsDismissedActions READ showsDismissedActions WRITE setShowsDismissedActions NOTIFY
                   showsDismissedActionsChanged)
    Q_PROPERTY(QString spellingTurnID READ spellingTurnID WRITE setSpellingTurnID NOTIFY spellingTurnIDChanged)
    Q_PROPERTY(bool correctsSpellingFromMenu READ correctsSpellingFromMenu WRITE setCorrectsSpellingFromMenu NOTIFY
                   correctsSpellingFromMenuChanged)
    Q_PROPERTY(QStringList toggledTopics READ toggledTopics NOTIFY toggledTopicsChanged)
    Q_PROPERTY(bool showsOriginalTranscript READ showsOriginalTranscript WRITE setShowsOriginalTranscript NOTIFY
                   showsOriginalTranscriptChanged)
    // Where the original-transcript choice persists; without it the choice lasts as long as the model.
    Q_PROPERTY(UserDefaults* defaults READ defaults WRITE setDefaults NOTIFY showsOriginalTranscriptChanged)
    // The clipboard and mail composer (`MeetingDetailServices`) the copies and sharing use.
    Q_PROPERTY(MeetingDetailServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QStringList sectionTitles READ sectionTitles CONSTANT)
    // The shell's rules.
    Q_PROPERTY(bool hasMeeting READ hasMeeting NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY changed)
    Q_PROPERTY(bool isRecordingAny READ isRecordingAny NOTIFY changed)
    Q_PROPERTY(bool showsProcessingStrip READ showsProcessingStrip NOTIFY changed)
    Q_PROPERTY(QString processingText READ processingText NOTIFY changed)
    Q_PROPERTY(bool showsModelStatus READ showsModelStatus NOTIFY changed)
    Q_PROPERTY(QString stopReasonText READ stopReasonText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY changed)
    Q_PROPERTY(bool showsPrepareNotes READ showsPrepareNotes NOTIFY changed)
    Q_PROPERTY(bool canPrepareNotes READ canPrepareNotes NOTIFY changed)
    // The speaker menu's calendar names.
    Q_PROPERTY(QStringList attendeeNames READ attendeeNames NOTIFY changed)
public:
    explicit MeetingDetailModel(QObject* parent = nullptr);

    QString section() const { return meetingDetailSectionName(m_section); }
    void setSection(const QString& name);
    MeetingDetailSection currentSection() const { return m_section; }
    QString renameID() const { return m_renameID; }
    void setRenameID(const QString& id);
    QString speakerName() const { return m_speakerName; }
    void setSpeakerName(const QString& name);
    bool canSaveSpeakerName() const;
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool confirm);
    bool showsDismissedActions() const { return m_showsDismissedActions; }
    void setShowsDismissedActions(bool shows);
    QString spellingTurnID() const { return m_spellingTurnID; }
    void setSpellingTurnID(const QString& id);
    bool correctsSpellingFromMenu() const { return m_correctsSpellingFromMenu; }
    void setCorrectsSpellingFromMenu(bool corrects);
    QStringList toggledTopics() const;
    bool showsOriginalTranscript() const { return m_showsOriginalTranscript; }
    void setShowsOriginalTranscript(bool shows);
    UserDefaults* defaults() const { return m_defaults; }
    void setDefaults(UserDefaults* defaults);
    QStringList sectionTitles() const;
    void setServices(MeetingDetailServices* services);
    MeetingDetailServices* services() const { return m_services; }
    // The store and the shown meeting, for the pieces of the view.
    using MeetingRecordView::id;
    using MeetingRecordView::meeting;

    bool hasMeeting() const { return meeting() != nullptr; }
    bool isPlaying() const;
    bool isDeleting() const;
    bool isRecordingAny() const;
    bool showsProcessingStrip() const;
    QString processingText() const;
    bool showsModelStatus() const;
    QString stopReasonText() const;
    QString errorText() const;
    QStringList warnings() const;
    bool showsPrepareNotes() const;
    bool canPrepareNotes() const;

    // The view came on screen: opens the transcript when asked to, and lets the store
    // suggest topics.
    Q_INVOKABLE void appear();
    // Flips a topic chapter's open state against its default.
    Q_INVOKABLE void toggleTopic(const QString& sectionID);
    Q_INVOKABLE bool isTopicToggled(const QString& sectionID) const { return m_toggledTopics.contains(sectionID); }
    // Opens the rename dialog for the speaker, seeded with its shown name.
    Q_INVOKABLE void beginRename(const QString& speakerID);
    Q_INVOKABLE void saveRename();
    Q_INVOKABLE void cancelRename() { setRenameID({}); }
    Q_INVOKABLE void prepareNotes();
    Q_INVOKABLE void cancelProcessing();
    QStringList attendeeNames() const;
    // The shown name of the meeting's speaker with this id.
    Q_INVOKABLE QString speakerDisplayName(const QString& speakerID) const;
    // "Name speaker Ana".
    Q_INVOKABLE QString speakerMenuLabel(const QString& speakerID) const;
    // Names the speaker after a calendar attendee.
    Q_INVOKABLE void nameSpeaker(const QString& speakerID, const QString& name);
    // The speaker's colour; null or undefined for no speaker.
    Q_INVOKABLE QColor speakerColor(const QVariant& speakerID) const;

signals:
    void sectionChanged();
    void showTranscriptInitiallyChanged();
    void renameChanged();
    void confirmDeleteChanged();
    void showsDismissedActionsChanged();
    void spellingTurnIDChanged();
    void correctsSpellingFromMenuChanged();
    void toggledTopicsChanged();
    void showsOriginalTranscriptChanged();
    void servicesChanged();

private:
    void watchPlayback();

    MeetingDetailSection m_section = MeetingDetailSection::summary;
    bool m_showTranscriptInitially = false;
    QString m_renameID;
    QString m_speakerName;
    bool m_confirmDelete = false;
    bool m_showsDismissedActions = false;
    QString m_spellingTurnID;
    bool m_correctsSpellingFromMenu = false;
    QSet<QString> m_toggledTopics;
    bool m_showsOriginalTranscript = false;
    QPointer<UserDefaults> m_defaults;
    QPointer<MeetingDetailServices> m_services;
    QList<QMetaObject::Connection> m_playbackConnections;
    QMetaObject::Connection m_defaultsConnection;
};

// The shell's rules, for a meeting's status and the store's state.
bool meetingShowsPrepareNotes(MeetingStatus status, const MeetingSpeakerModelState& speakerModel);
bool meetingCanPrepareNotes(MeetingStatus status, bool anyMeetingRecords);
// A speaker name can be saved once it holds more than white space.
bool meetingSpeakerNameIsSavable(const QString& name);

} // namespace korvel
