#pragma once
// Answers a question about saved meetings from ranked passages with the local language
// model: one call asks for quotes and a short answer, the reply is checked against the
// passages, and a second, independent call must confirm the answer from the quotes.

#include "Core/Json.h"
#include "Meetings/Questions/MeetingQuestionAnswering.h"
#include "Platform/LanguageModel/LanguageModelClient.h"

#include <functional>
#include <memory>

namespace korvel {

class MeetingQuestionAnswerer final : public MeetingQuestionAnswering {
public:
    explicit MeetingQuestionAnswerer(std::shared_ptr<LanguageModelClient> client);

    MeetingIntelligence intelligence(const QString& localeIdentifier) override;
    MeetingAnswer answer(const QString& question, const QList<MeetingQuestionPassage>& passages,
                         const QString& localeIdentifier, const CancellationToken& token) override;

    // Whether the check confirms `answer` from `quotes`: the confirming quotes' positions
    // (from 0), or none when the check could not run. No call for an empty list. Throws
    // only Cancelled.
    std::optional<QList<int>> confirmed(const QList<MeetingAnswerQuote>& quotes, const QString& answer,
                                        const QString& question, const CancellationToken& token);

    // Diagnostic lines (the raw reply, the check's verdict); unset, so nothing is written.
    // Set it before the first question; it is called on the answering worker.
    std::function<void(const QString&)> trace;

    static constexpr qsizetype kQuestionCharacters = 500;
    static constexpr qsizetype kPassageCharacters = 700;
    static constexpr qsizetype kFallbackQuoteCharacters = 400;
    static constexpr int kAnswerTokens = 400;
    static constexpr int kCheckTokens = 200;
    static constexpr int kDefaultContextSize = 4096;

    static QString answerInstructions();
    static QString checkInstructions();
    static Json answerSchema(); // GeneratedMeetingAnswer
    static Json checkSchema();  // GeneratedAnswerCheck
    // "The answer could not be created. Try asking another way."
    static QString generationFailureText();

private:
    // Tokens left for the question and the passage lines.
    int availableTokens(const CancellationToken& token);
    std::optional<Json> respond(const QString& callName, const QString& instructions, const QString& prompt,
                                const char* schemaName, const Json& schema, int maximumTokens,
                                const CancellationToken& token);

    std::shared_ptr<LanguageModelClient> m_client;
};

} // namespace korvel
