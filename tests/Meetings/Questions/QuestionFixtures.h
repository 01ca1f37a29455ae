#pragma once
// Small saved meetings for the question tests, decoded from "meeting.json" text.

#include "Meetings/Model/MeetingRecord.h"

#include <QByteArray>
#include <QString>

namespace korvel::test {

inline constexpr const char* kPricingMeetingID = "6F1C2B3A-0D4E-4F5A-9B8C-7D6E5F4A3B2C";
inline constexpr const char* kOtherMeetingID = "0D1E2F30-4152-4637-8899-AABBCCDDEEFF";

// A meeting with notes and a transcript: a duplicate segment id ("system-1" at 13 s and at
// 5 s), a turn of fillers only ("system-2"), an unknown speaker ("speaker-7"), a dismissed,
// a completed and an owner-less action item, and a decision citing a missing segment.
inline QByteArray pricingMeetingJson(const char* id = kPricingMeetingID, const char* title = "Zephyr sync",
                                     double startedAt = 1000)
{
    return QByteArray(R"({"id":")") + id + R"(","event":{"title":")" + title
        + R"(","attendees":["Ana Lima"]},"startedAt":)" + QByteArray::number(startedAt) + R"(,"duration":600,)"
        + R"("status":"ready","microphoneOffset":0,"systemOffset":0,)"
          R"("speakers":[{"id":"you","name":"You"},{"id":"speaker-1","name":"Ben"}],)"
          R"("transcript":[)"
          R"({"id":"system-1","speakerID":"speaker-1","text":"We raise prices by ten percent.","start":13,"end":15,"track":"system"},)"
          R"({"id":"system-1","speakerID":"speaker-1","text":"Starting in May.","start":5,"end":6,"track":"system"},)"
          R"({"id":"microphone-1","speakerID":"you","text":"Agreed, Ana sends the memo.","start":20,"end":22,"track":"microphone"},)"
          R"({"id":"system-2","speakerID":"speaker-7","text":"Um, uh.","start":40,"end":41,"track":"system"},)"
          R"({"id":"system-3","speakerID":"speaker-7","text":"The budget stays flat.","start":60,"end":62,"track":"system"}],)"
          R"("summary":{"overview":[{"id":"o1","text":"Prices rise.","segmentIDs":["system-1"]}],)"
          R"("decisions":[{"id":"d1","text":"Raise prices","segmentIDs":["nowhere"]}],)"
          R"("actionItems":[)"
          R"({"id":"a1","text":"Send the memo","owner":"Ana","dueText":"Friday","segmentIDs":["microphone-1"]},)"
          R"({"id":"a2","text":"Dropped idea","segmentIDs":[],"isDismissed":true},)"
          R"({"id":"a3","text":"Check the numbers","ownerSpeakerID":"speaker-1","isCompleted":true,"segmentIDs":["system-3","system-2"]},)"
          R"({"id":"a4","text":"Book a room","segmentIDs":[]}],)"
          R"("sections":[{"id":"s1","title":"Budget","points":[{"id":"p1","text":"Budget flat.","segmentIDs":["system-2"]}]}]},)"
          R"("warnings":[]})";
}

inline MeetingRecord pricingMeeting(const char* id = kPricingMeetingID, const char* title = "Zephyr sync",
                                    double startedAt = 1000)
{
    return decodeMeetingRecord(pricingMeetingJson(id, title, startedAt));
}

// A meeting with neither notes nor transcript.
inline MeetingRecord emptyMeeting(const char* id, const char* title, double startedAt)
{
    return decodeMeetingRecord(QByteArray(R"({"id":")") + id + R"(","event":{"title":")" + title
                               + R"(","attendees":[]},"startedAt":)" + QByteArray::number(startedAt)
                               + R"(,"duration":0,"status":"recorded","microphoneOffset":0,"systemOffset":0,)"
                                 R"("speakers":[],"transcript":[],"warnings":[]})");
}

} // namespace korvel::test
