#pragma once
// The question asked in the search window (`viewModel.question`): the Ask button, whether an
// answer shows, asking, and opening one of the answer's sources.

#include "Meetings/Search/Views/MeetingSearchViewPart.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvel {

class MeetingSearchQuestionModel : public MeetingSearchViewPart {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view's model owns its question")

    Q_PROPERTY(bool showsAsk READ showsAsk NOTIFY showsAskChanged)
    Q_PROPERTY(bool showsAnswer READ showsAnswer NOTIFY showsAnswerChanged)

public:
    explicit MeetingSearchQuestionModel(MeetingSearchViewModel& view);

    bool showsAsk() const;
    bool showsAnswer() const;
    // The meetings a question listed by its words while the typed text matches nothing; the
    // count shows them then.
    std::optional<int> meetingsFoundByAsking() const;

    // Return in the field: asks when the query looks like a question, else nothing.
    Q_INVOKABLE void submit();
    // The Ask button: asks whatever the query is.
    Q_INVOKABLE void askNow();
    // Opens source `index` of the answer, moving the calendar to its meeting.
    Q_INVOKABLE void openSource(int index);

signals:
    void showsAskChanged();
    void showsAnswerChanged();
};

} // namespace korvel
