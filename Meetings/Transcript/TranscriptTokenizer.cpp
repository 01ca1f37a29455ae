#include "Meetings/Transcript/TranscriptTokenizer.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"

namespace korvel::MeetingTranscriptText {

QStringList tokens(const QString& text)
{
    QString folded = foldedCaseDiacriticsAndWidth(text);
    folded.replace(QChar(0x2019), QLatin1Char('\''));

    QStringList result;
    qsizetype runStart = -1;
    const auto closeRun = [&](qsizetype end) {
        if (runStart < 0)
            return;
        QStringView run = QStringView(folded).mid(runStart, end - runStart);
        while (!run.isEmpty() && run.front() == u'\'')
            run = run.mid(1);
        while (!run.isEmpty() && run.back() == u'\'')
            run.chop(1);
        if (!run.isEmpty())
            result.append(run.toString());
        runStart = -1;
    };
    forEachGrapheme(folded, [&](QStringView character, qsizetype offset) {
        const bool apostrophe = character.size() == 1 && character[0] == u'\'';
        const bool inRun = apostrophe || isLetterCharacter(character) || isNumberCharacter(character);
        if (inRun && runStart < 0)
            runStart = offset;
        else if (!inRun)
            closeRun(offset);
        return true;
    });
    closeRun(folded.size());
    return result;
}

} // namespace korvel::MeetingTranscriptText
