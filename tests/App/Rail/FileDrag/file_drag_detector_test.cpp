/*
 * Checks when FileDragDetector reports that the user is dragging files, from pointer events and a
 * fake drag pasteboard. A table test plays a list of steps against one detector and compares the
 * answer after each, since an answer depends on what came before: a press, then a pasteboard
 * change, then a dragged event. A second test covers the case where the pasteboard changed before
 * the detector heard of the press, and there the times of the two decide.
 */
#include "TestDoubles/FakeDragPasteboard.h"
#include "App/Rail/FileDrag/FileDragDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

using T = PointerEventType;

// One pointer event, optionally after the drag pasteboard changed.
struct Step {
    // nullopt stands for an update without a pointer event; in the table such a call keeps the
    // answer of the drag under way.
    std::optional<T> type;
    // The buttons held after the event, as a mask: the table uses 1 for left, 4 for right and 5
    // for both.
    unsigned buttons;
    bool suppressed;
    bool expected;
    // Before the event: a new drag takes the pasteboard holding files (1), other content (0).
    int newDrag = -1;
    // Before the event: the current drag's content turns into files (1) or not (0).
    int contentNow = -1;
};

struct DetectorCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    std::vector<Step> steps;
};

class Detector : public ::testing::TestWithParam<DetectorCase> {};

TEST_P(Detector, AnswersEveryEventInTurn)
{
    // Both are new for each case, so no press or drag carries over from one row to the next.
    FakeDragPasteboard pasteboard;
    FileDragDetector detector(pasteboard);
    int index = 0;
    for (const Step& step : GetParam().steps) {
        // The pasteboard changes before the update, so the detector meets the new content together
        // with this step's event. At -1 the pasteboard is left alone.
        if (step.newDrag >= 0)
            pasteboard.beginDrag(step.newDrag == 1);
        if (step.contentNow >= 0)
            pasteboard.setHoldsFilesOrImages(step.contentNow == 1);
        EXPECT_EQ(detector.update(step.type, step.buttons, step.suppressed), step.expected) << "step " << index;
        ++index;
    }
}

// The fifth and sixth values of a step are newDrag and contentNow. {T::leftMouseDragged, 1, false,
// true, 1} starts a file drag and expects true at once, while a step ending in -1, 1 keeps the
// same drag and only turns its content into files.
INSTANTIATE_TEST_SUITE_P(
    FileDrag, Detector,
    ::testing::Values(
        DetectorCase{"MovingWithoutButtonsIsNeverADrag",
                     {{T::mouseMoved, 0, false, false, 1}, {T::leftMouseDragged, 0, false, false}}},
        DetectorCase{"PressAndMoveWithoutDragStaysFalse",
                     {{T::leftMouseDown, 1, false, false}, {T::leftMouseDragged, 1, false, false},
                      {T::leftMouseDragged, 1, false, false}}},
        DetectorCase{"FileDragCountsFromTheFirstDraggedEventAfterTheChange",
                     {{T::leftMouseDown, 1, false, false},
                      {T::leftMouseDragged, 1, false, false},
                      {T::leftMouseDragged, 1, false, true, 1},
                      {T::mouseMoved, 1, false, true},
                      {std::nullopt, 1, false, true},
                      {T::leftMouseDragged, 1, false, true},
                      {T::leftMouseUp, 0, false, false}}},
        DetectorCase{"TextOnlyDragIsNoFileDrag",
                     {{T::leftMouseDown, 1, false, false}, {T::leftMouseDragged, 1, false, false, 0}}},
        DetectorCase{"TheAnswerFollowsThePasteboardDuringTheDrag",
                     {{T::leftMouseDown, 1, false, false},
                      {T::leftMouseDragged, 1, false, false, 0},
                      {T::leftMouseDragged, 1, false, true, -1, 1},
                      {T::leftMouseDragged, 1, false, false, -1, 0}}},
        DetectorCase{"RightButtonDragCountsLikeLeft",
                     {{T::rightMouseDown, 4, false, false}, {T::rightMouseDragged, 4, false, true, 1}}},
        DetectorCase{"ReleaseForgetsThePress",
                     {{T::leftMouseDown, 1, false, false},
                      {T::leftMouseUp, 0, false, false},
                      {T::leftMouseDragged, 1, false, false, 1}}},
        DetectorCase{"SuppressedCallClearsAndTheNextDraggedEventChecksAgain",
                     {{T::leftMouseDown, 1, false, false},
                      {T::leftMouseDragged, 1, false, true, 1},
                      {T::leftMouseDragged, 1, true, false},
                      {T::mouseMoved, 1, false, false},
                      {T::leftMouseDragged, 1, false, true}}},
        DetectorCase{"DragWhosePressWasNotSeenWaitsForTheNextPress",
                     {{T::leftMouseDragged, 1, false, false, 1},
                      {T::leftMouseDragged, 1, false, false},
                      {T::leftMouseDown, 1, false, false},
                      {T::leftMouseDragged, 1, false, true, 1}}},
        DetectorCase{"ANewPressEndsTheDragUntilThePasteboardChangesAgain",
                     {{T::leftMouseDown, 1, false, false},
                      {T::leftMouseDragged, 1, false, true, 1},
                      {T::rightMouseDown, 5, false, false},
                      {T::leftMouseDragged, 5, false, false}}}),
    [](const auto& info) { return info.param.name; });

// The drag that follows a press can reach the pasteboard before the press reaches the
// detector; the display server's clock says which came first.
struct LatePressCase {
    const char* name;
    // When the drag took the pasteboard, in milliseconds on the same clock as the press, which
    // comes at 100.
    std::uint32_t changedAt;
    bool isDrag;
};

class LatePress : public ::testing::TestWithParam<LatePressCase> {};

TEST_P(LatePress, TheChangeIsPlacedByTheDisplayServersClock)
{
    FakeDragPasteboard pasteboard;
    FileDragDetector detector(pasteboard);
    pasteboard.beginDrag(false, 40); // an earlier drag
    // Both changes happen before the first update, so the detector cannot tell from the order of
    // its calls which drag belongs to the press.
    pasteboard.beginDrag(true, GetParam().changedAt);
    // The press carries its time, 100, and answers false in each case; the dragged event after it
    // shows how the change was placed.
    EXPECT_FALSE(detector.update(T::leftMouseDown, 1, false, 100));
    EXPECT_EQ(detector.update(T::leftMouseDragged, 1, false), GetParam().isDrag);
}

// A change at 120 came after the press at 100 and belongs to it, and one at 90 came before and
// does not. At exactly 100 the tie counts as after the press.
INSTANTIATE_TEST_SUITE_P(FileDrag, LatePress,
                         ::testing::Values(LatePressCase{"AfterThePress", 120, true},
                                           LatePressCase{"InThePressMillisecond", 100, true},
                                           LatePressCase{"BeforeThePress", 90, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel
