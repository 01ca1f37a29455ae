#pragma once
// A save dialog that records what it was asked and answers with the path a test chose
// (none: cancelled), at once or when the test says so.

#include "Platform/FileChooser/SaveFileChooser.h"

#include <QList>

namespace korvel::test {

class ScriptedSaveFileChooser final : public SaveFileChooser {
public:
    struct Request {
        QString title;
        QString proposedPath;
        QStringList nameFilters;
    };

    void chooseSaveFile(const QString& title, const QString& proposedPath, const QStringList& nameFilters,
                        std::function<void(std::optional<QString>)> done) override
    {
        requests.append({title, proposedPath, nameFilters});
        if (answersAtOnce)
            done(answer);
        else
            pending = std::move(done);
    }
    // Answers the last request kept back.
    void answerPending(std::optional<QString> path)
    {
        if (auto done = std::exchange(pending, nullptr))
            done(std::move(path));
    }

    QList<Request> requests;
    std::optional<QString> answer;
    bool answersAtOnce = true;
    std::function<void(std::optional<QString>)> pending;
};

} // namespace korvel::test
