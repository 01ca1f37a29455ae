/*
 * Carries out the notes stages' model calls through a language model client and measures text in
 * tokens for them. Each kind of call pairs a schema with a reader: answered sends the request
 * through respond, then reads the JSON into a plain value. Client failures and unreadable answers
 * both surface as MeetingNotesFailure. The object shares one cancellation token and one
 * unavailability flag among its calls; once the client has reported itself unavailable, requests
 * fail at once and token counts fall back to estimates.
 */
#include "Meetings/Notes/MeetingSystemNotesModel.h"

#include "Meetings/Notes/MeetingNotesAnswers.h"
#include "Meetings/Notes/MeetingNotesError.h"
#include "Meetings/Notes/MeetingNotesSchemas.h"
#include "Meetings/Notes/MeetingNotesTokenEstimate.h"
#include "Platform/LanguageModel/LanguageModelError.h"
#include "Platform/LanguageModel/LanguageModelLog.h"

namespace korvel {

namespace {

MeetingNotesError notesError(LanguageModelError error)
{
    // There is no default case, so a compiler can warn when a new error code is not handled.
    // `failed` leaves the switch and becomes `other`.
    switch (error) {
    case LanguageModelError::contextOverflow:
        return MeetingNotesError::contextOverflow;
    case LanguageModelError::invalidAnswer:
        return MeetingNotesError::decodingFailure;
    case LanguageModelError::unavailable:
        return MeetingNotesError::unavailable;
    case LanguageModelError::failed:
        break;
    }
    return MeetingNotesError::other;
}

} // namespace

MeetingSystemNotesModel::MeetingSystemNotesModel(std::shared_ptr<LanguageModelClient> client, int contextSize,
                                                 CancellationToken token)
    : m_client(std::move(client)), m_contextSize(contextSize), m_token(std::move(token))
{
}

std::unique_ptr<MeetingSystemNotesModel> MeetingSystemNotesModel::forRun(std::shared_ptr<LanguageModelClient> client,
                                                                         CancellationToken token)
{
    // Read in its own statement because `client` is moved from in the next one. The client must
    // not be null, as it is used right here.
    const int size = client->contextSize().value_or(kDefaultContextSize);
    return std::make_unique<MeetingSystemNotesModel>(std::move(client), size, std::move(token));
}

int MeetingSystemNotesModel::estimatedTokens(const QString& text)
{
    // Includes the fixed overhead for a text: 330 bytes give 330 × 10 / 33 + 2 = 102 tokens.
    return int(MeetingNotesPipeline::estimatedTokens(text));
}

int MeetingSystemNotesModel::estimatedFixedTokens(MeetingNotesCall call, const QString& instructions)
{
    // The constant stands for the whole schema, so the text's + 2 is left out.
    return int(MeetingNotesPipeline::estimatedTokens(instructions, 0)) + fixedCostTokens(call);
}

std::optional<int> MeetingSystemNotesModel::countedTokens(const QString& text)
{
    // Nothing here clears the flag, so after one report of unavailability the client is no longer
    // asked to count.
    if (m_unavailable.load())
        return std::nullopt;
    try {
        return m_client->tokenCount(text, m_token);
    } catch (...) {
        return std::nullopt; // counting never fails a run; a cancelled run stops at its next call
    }
}

int MeetingSystemNotesModel::tokenCount(const QString& text)
{
    if (auto counted = countedTokens(text))
        return *counted;
    return estimatedTokens(text);
}

int MeetingSystemNotesModel::fixedTokens(MeetingNotesCall call, const QString& instructions)
{
    // Both counts must succeed. If either is missing, the whole sum is estimated, not put together
    // from a count and an estimate.
    if (auto counted = countedTokens(instructions)) {
        const QString schema = QString::fromUtf8(serializeJson(MeetingNotesSchemas::forCall(call)));
        // The schema's count is raised by a quarter, multiplying first so that integer division
        // loses less: instructions of 200 tokens and a schema of 120 give 200 + 600 / 4 = 350.
        if (auto schemaTokens = countedTokens(schema))
            return *counted + *schemaTokens * 5 / 4;
    }
    return estimatedFixedTokens(call, instructions);
}

Json MeetingSystemNotesModel::respond(MeetingNotesCall call, const QString& instructions, const QString& prompt)
{
    // Checked before the flag, so a cancelled run ends as cancelled even if the model is
    // unavailable too.
    m_token.throwIfCancelled();
    if (m_unavailable.load())
        throw MeetingNotesFailure(MeetingNotesError::unavailable);
    LanguageModelChat chat;
    chat.callName = callName(call);
    chat.instructions = instructions;
    chat.prompt = prompt;
    chat.schemaName = MeetingNotesSchemas::nameForCall(call);
    chat.schema = MeetingNotesSchemas::forCall(call);
    chat.maximumResponseTokens = maximumResponseTokens(call);
    try {
        // Only LanguageModelFailure is translated below; any other exception passes through to the
        // caller unchanged.
        return m_client->chat(chat, m_token);
    } catch (const LanguageModelFailure& failure) {
        const MeetingNotesError error = notesError(failure.code());
        // Only unavailability is remembered. An overflow or an invalid answer concerns this one
        // request, and the next call may still succeed.
        if (error == MeetingNotesError::unavailable)
            m_unavailable.store(true);
        throw MeetingNotesFailure(error);
    }
}

// The answer read into its plain value; a value that cannot be read is a decoding failure.
template <typename Read>
auto MeetingSystemNotesModel::answered(MeetingNotesCall call, const QString& instructions, const QString& prompt,
                                       Read read) -> decltype(read(Json()))
{
    // Stays outside the try block, so that block deals only with reading. The return type is
    // whatever the reader gives, which lets one function serve every kind of call.
    const Json answer = respond(call, instructions, prompt);
    try {
        return read(answer);
    } catch (const JsonDecodeError& error) {
        // The failure thrown next carries only a code, so the call's name and the reader's message
        // are logged here.
        qCWarning(lcLanguageModel, "%s: the answer could not be read (%s)", qPrintable(callName(call)), error.what());
        throw MeetingNotesFailure(MeetingNotesError::decodingFailure);
    }
}

MeetingNotesDraft MeetingSystemNotesModel::chunkNotes(const QString& instructions, const QString& prompt)
{
    // The call decides which schema is sent and the reader expects that shape, so the two
    // arguments must be changed together.
    return answered(MeetingNotesCall::chunkNotes, instructions, prompt, MeetingNotesAnswers::chunkNotes);
}

QList<MeetingNotesStatementReview> MeetingSystemNotesModel::review(const QString& instructions, const QString& prompt)
{
    return answered(MeetingNotesCall::review, instructions, prompt, MeetingNotesAnswers::review);
}

QList<MeetingNotesRewrite> MeetingSystemNotesModel::titles(const QString& instructions, const QString& prompt)
{
    // The entries' numbers refer to the bracketed sections of the prompt; titled checks their
    // range before using them.
    return answered(MeetingNotesCall::titles, instructions, prompt, MeetingNotesAnswers::titles);
}

QList<MeetingNotesBullet> MeetingSystemNotesModel::overview(const QString& instructions, const QString& prompt)
{
    return answered(MeetingNotesCall::overview, instructions, prompt, MeetingNotesAnswers::overview);
}

QList<int> MeetingSystemNotesModel::selection(const QString& instructions, const QString& prompt)
{
    return answered(MeetingNotesCall::selection, instructions, prompt, MeetingNotesAnswers::selection);
}

QList<MeetingNotesFinalAction> MeetingSystemNotesModel::actions(const QString& instructions, const QString& prompt)
{
    return answered(MeetingNotesCall::actions, instructions, prompt, MeetingNotesAnswers::actions);
}

QList<MeetingNotesRewrite> MeetingSystemNotesModel::subjects(const QString& instructions, const QString& prompt)
{
    return answered(MeetingNotesCall::subjects, instructions, prompt, MeetingNotesAnswers::subjects);
}

MeetingNotesDraft::Item MeetingSystemNotesModel::markedMoment(const QString& instructions, const QString& prompt)
{
    // The answer is a single item, not a whole draft, so its reader is evidenceItem and does not
    // share the call's name as the others do.
    return answered(MeetingNotesCall::markedMoment, instructions, prompt, MeetingNotesAnswers::evidenceItem);
}

} // namespace korvel
