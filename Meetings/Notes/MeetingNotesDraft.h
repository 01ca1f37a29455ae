#pragma once
// The plain values the language model's answers become: the notes of one transcript chunk
// and the answers of the later notes stages, before anything in them is checked against
// the transcript.

#include <QList>
#include <QString>

namespace korvel {

// How a task came up: taken on by the speaker, asked of someone, suggested, still open, done.
enum class MeetingActionKind { commitment, request, suggestion, question, alreadyDone };

struct MeetingNotesDraft {
    // One cited point, decision or marked-moment note.
    struct Item {
        QString text;
        QList<int> lines; // cited line numbers
        QString quote;

        bool operator==(const Item&) const = default;
    };

    // One task the chunk notes found.
    struct Action {
        MeetingActionKind kind = MeetingActionKind::commitment;
        QString task;
        QString owner;   // empty when none
        QString dueText; // empty when none
        int line = 0;
        int acceptedLine = 0; // 0 when none
        QString quote;

        bool operator==(const Action&) const = default;
    };

    QString topic;
    QList<Item> points;
    QList<Item> decisions;
    QList<Action> actions;

    bool operator==(const MeetingNotesDraft&) const = default;
};

// One overview bullet.
struct MeetingNotesBullet {
    QString text;
    QList<int> sources; // note numbers

    bool operator==(const MeetingNotesBullet&) const = default;
};

// One action item from the final action call.
struct MeetingNotesFinalAction {
    QString task;
    QList<int> sources; // candidate numbers
    QString owner;
    QString dueText;

    bool operator==(const MeetingNotesFinalAction&) const = default;
};

// A rewritten text or a title for a numbered item or section.
struct MeetingNotesRewrite {
    int number = 0;
    QString text;

    bool operator==(const MeetingNotesRewrite&) const = default;
};

// The review of one numbered statement.
struct MeetingNotesStatementReview {
    enum class Verdict { task, routine, inMeeting, hedged, none };

    int statement = 0;
    Verdict verdict = Verdict::none;
    QString task;
    QString owner;
    QString dueText;

    bool operator==(const MeetingNotesStatementReview&) const = default;
};

// One place where a transcript line misspells a known name or term, as the name-repair
// call of the meeting analysis answers it.
struct GeneratedNameFix {
    int line = 0;
    QString correct;
    QString written;

    bool operator==(const GeneratedNameFix&) const = default;
};

} // namespace korvel
