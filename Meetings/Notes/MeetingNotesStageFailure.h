#pragma once
// Model calls whose failure a notes stage absorbs: the failure is logged with the stage and
// its kind (never the model's text) and the stage goes on with its own fallback, while a
// cancellation always passes through.

#include "Core/Cancellation.h"
#include "Core/Log.h"
#include "Meetings/Notes/MeetingNotesError.h"

#include <optional>
#include <type_traits>

KORVEL_DECLARE_LOG(lcMeetingNotes)

namespace korvel::MeetingNotesPipeline {

// The kind of a model failure as logs name it ("contextOverflow").
const char* failureKind(MeetingNotesError error);

// Logs that `stage`'s model call failed with `error` and what the stage does instead.
void logStageFailure(const char* stage, MeetingNotesError error, const char* outcome);

// Runs `call`, which makes a model call. The kind of its failure, or nullopt when it
// succeeded; a cancellation passes through.
template <typename Call>
std::optional<MeetingNotesError> modelCallFailure(Call&& call)
{
    try {
        call();
        return std::nullopt;
    } catch (const Cancelled&) {
        throw Cancelled();
    } catch (const MeetingNotesFailure& failure) {
        return failure.code();
    } catch (const KorvelError&) {
        return MeetingNotesError::other;
    }
}

// Runs `call`, the model call of `stage`. Its answer, or nullopt when it failed: the failure
// is logged, and the token is checked again so a run cancelled meanwhile ends with Cancelled.
template <typename Call>
std::optional<std::invoke_result_t<Call>> absorbingFailure(const char* stage, const CancellationToken& token,
                                                           const char* outcome, Call&& call)
{
    std::optional<std::invoke_result_t<Call>> answer;
    const std::optional<MeetingNotesError> error = modelCallFailure([&] { answer = call(); });
    if (!error)
        return answer;
    logStageFailure(stage, *error, outcome);
    token.throwIfCancelled();
    return std::nullopt;
}

} // namespace korvel::MeetingNotesPipeline
