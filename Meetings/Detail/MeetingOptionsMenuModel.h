#pragma once
// The options menu of a shown meeting (`MeetingOptionsMenuModel`): which items it shows and
// enables, the rewrite styles, and the items' actions on the clipboard, the mail composer, the
// store and the detail view's state.

#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/MeetingNoteTemplatesModel.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Platform/Email/EmailComposer.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace korvel {

// The menu's items as shown and enabled for the meeting now.
struct MeetingOptionsMenuState {
    bool showsNotesItems = false;      // "Share notes…" and "Copy notes"
    bool canCopyTranscript = false;    // "Copy transcript"
    bool showsCorrectSpelling = false; // "Correct a spelling…"
    bool canCorrectSpelling = false;
    bool showsRewrite = false;         // "Rewrite notes as"
    bool canRewrite = false;
    bool canDelete = false;            // "Delete…"
    QString rewriteBlockedText;        // why no rewrite style can be chosen now; empty when one can
    bool operator==(const MeetingOptionsMenuState&) const = default;
};
// `notes`: whether the language model can write notes now.
MeetingOptionsMenuState meetingOptionsMenuState(const MeetingRecord& meeting, const MeetingStore& store,
                                                MeetingIntelligence notes = MeetingIntelligence::available);

// The shared notes' subject: the event's title, else "Meeting notes".
QString meetingShareSubject(const QString& title);
// The notes as a message: plain text without the transcript, with the footer when asked.
EmailDraft meetingNotesEmail(const MeetingRecord& meeting, bool attribution);

class MeetingOptionsMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingDetailModel* detail READ detail WRITE setDetail NOTIFY changed)
    Q_PROPERTY(bool hasMeeting READ hasMeeting NOTIFY changed)
    Q_PROPERTY(bool showsNotesItems READ showsNotesItems NOTIFY changed)
    Q_PROPERTY(bool canCopyTranscript READ canCopyTranscript NOTIFY changed)
    Q_PROPERTY(bool showsCorrectSpelling READ showsCorrectSpelling NOTIFY changed)
    Q_PROPERTY(bool canCorrectSpelling READ canCorrectSpelling NOTIFY changed)
    Q_PROPERTY(bool showsRewrite READ showsRewrite NOTIFY changed)
    Q_PROPERTY(bool canRewrite READ canRewrite NOTIFY changed)
    // Shown atop the styles, which are disabled, while notes cannot be written.
    Q_PROPERTY(QString rewriteBlockedText READ rewriteBlockedText NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    // Changed row by row with the meeting.
    Q_PROPERTY(korvel::MeetingNoteTemplatesModel* noteTemplates READ noteTemplates CONSTANT)
public:
    explicit MeetingOptionsMenuModel(QObject* parent = nullptr);

    MeetingDetailModel* detail() const { return m_detail; }
    void setDetail(MeetingDetailModel* detail);
    bool hasMeeting() const;
    bool showsNotesItems() const { return state().showsNotesItems; }
    bool canCopyTranscript() const { return state().canCopyTranscript; }
    bool showsCorrectSpelling() const { return state().showsCorrectSpelling; }
    bool canCorrectSpelling() const { return state().canCorrectSpelling; }
    bool showsRewrite() const { return state().showsRewrite; }
    bool canRewrite() const { return state().canRewrite; }
    QString rewriteBlockedText() const { return state().rewriteBlockedText; }
    bool canDelete() const { return state().canDelete; }
    MeetingNoteTemplatesModel* noteTemplates() { return &m_noteTemplates; }

    // Reads every item again; the menu calls it as it opens.
    Q_INVOKABLE void refresh() { emit changed(); }
    Q_INVOKABLE void shareNotes();
    Q_INVOKABLE void copyNotes();
    Q_INVOKABLE void copyTranscript();
    // Asks where to save the notes with the transcript (Markdown, or plain text for ".txt")
    // and hands the chosen file to the store, which reports a failure.
    Q_INVOKABLE void exportNotes();
    // Writes the notes again in the style at `index` of noteTemplates; nothing while notes
    // cannot be written.
    Q_INVOKABLE void rewrite(int index);
    // Opens the spelling form; its save and its cancel close it.
    Q_INVOKABLE void beginSpelling();
    Q_INVOKABLE void saveSpelling(const QString& heard, const QString& term, bool remember);
    Q_INVOKABLE void cancelSpelling();
    // Asks the detail view to confirm the deletion.
    Q_INVOKABLE void requestDelete();

signals:
    void changed();

private:
    MeetingOptionsMenuState state() const;
    const MeetingRecord* meeting() const;
    void refreshNoteTemplates();

    QPointer<MeetingDetailModel> m_detail;
    QMetaObject::Connection m_detailConnection;
    MeetingNoteTemplatesModel m_noteTemplates{this};
};

} // namespace korvel
