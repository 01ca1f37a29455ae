#pragma once
// The notes of one transcript chunk as the language model wrote them, before anything in
// them is checked against the transcript.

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

} // namespace korvel
