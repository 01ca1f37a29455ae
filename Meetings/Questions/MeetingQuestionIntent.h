#pragma once
// What a question asks about, read from its words: decisions, action items, or neither.

#include <QString>

namespace korvel {

struct MeetingQuestionIntent {
    bool decision = false; // asks what was decided or agreed
    bool action = false;   // asks about tasks, owners or who will do something

    explicit MeetingQuestionIntent(const QString& question);
};

} // namespace korvel
