/*
 * Checks that a transcript written beside an audio file can be read back unchanged, and which of
 * its two sidecars, JSON or plain text, supplies the result when one is absent or malformed. Only
 * the audio file's path is used, to derive the sidecar paths; no audio is written. The first test
 * goes through the real writer, the second places raw bytes on disk to reach input the writer
 * would not produce.
 */
#include "Core/Json.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

class RecorderTranscriptFilesTest : public ::testing::Test {
protected:
    QString audioPath() const { return home.path() + QStringLiteral("/Recordings/4F1C6A2E-0000-4000-8000-000000000001.m4a"); }
    void SetUp() override { QDir().mkpath(home.path() + QStringLiteral("/Recordings")); }

    TemporaryHome home;
};

} // namespace

TEST_F(RecorderTranscriptFilesTest, ADocumentRoundTripsThroughItsSidecars)
{
    // The times need exact double output: 1.0000000000000002 is the next double after 1 and would
    // collapse to 1 with fewer digits, and 1e-7 is small enough to invite an exponent.
    const RecorderTranscriptDocument document{
        QStringLiteral("Grüße / 東京 0.1"),
        std::vector<RecorderTranscriptSegment>{
            {QStringLiteral("Grüße / 東京"), 0.1, 1.0000000000000002,
             std::vector<RecorderTranscriptWord>{{QStringLiteral(" Grüße"), 0.1, 0.7},
                                                 {QStringLiteral(" / 東京 "), 0.7, 1.0000000000000002}}},
            {QStringLiteral("0.1"), 1e-7, 12345.678901234567, std::nullopt},
        }};
    writeRecorderTranscript(document, audioPath());

    // Compared as bytes, so the file must be plain UTF-8 with no added newline. The literal is
    // split after \x9f because the following "e" would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(readFile(recorderTranscriptTextPath(audioPath())), QByteArray("Gr\xc3\xbc\xc3\x9f" "e / \xe6\x9d\xb1\xe4\xba\xac 0.1"));
    EXPECT_TRUE(recorderTranscriptJsonPath(audioPath()).endsWith(QStringLiteral("-000000000001.json")));
    const auto json = parseJson(readFile(recorderTranscriptJsonPath(audioPath())));
    ASSERT_TRUE(json);
    EXPECT_EQ(recorderTranscriptDocumentFromJson(*json), document);
    // Absent words are left out of the JSON and not written as null, though the reader accepts
    // null too.
    EXPECT_FALSE(json->at("segments").at(1).contains("words"));

    const StoredRecorderTranscript stored = readRecorderTranscript(audioPath());
    EXPECT_EQ(stored.transcript, document.text);
    EXPECT_EQ(stored.segments, document.segments);
}

TEST_F(RecorderTranscriptFilesTest, TheJsonSidecarWinsWhenItReadsAndTheTextOneOtherwise)
{
    const std::vector<RecorderTranscriptSegment> oneSegment{{QStringLiteral("hi"), 0, 1, std::nullopt}};
    // JSON that parses but has one bad segment or word is rejected whole: its text "a" is not used
    // and "b" comes from the text file. Text is trimmed from either source, and blank JSON text
    // still wins if segments came with it.
    const struct {
        const char* name;
        std::optional<QByteArray> json;
        std::optional<QByteArray> text;
        StoredRecorderTranscript stored;
    } cases[] = {
        {"no segments", R"({"text":" hi "})", "other", {QStringLiteral("hi"), std::nullopt}},
        {"null segments", R"({"text":"hi","segments":null})", std::nullopt, {QStringLiteral("hi"), std::nullopt}},
        {"null words and an extra key", R"({"v":2,"segments":[{"end":1,"words":null,"start":0,"text":"hi"}],"text":"hi"})",
         std::nullopt, {QStringLiteral("hi"), oneSegment}},
        {"escaped slash", R"({"text":"a\/b"})", std::nullopt, {QStringLiteral("a/b"), std::nullopt}},
        {"blank text keeps segments", R"({"text":"  ","segments":[{"text":"hi","start":0,"end":1}]})", "x",
         {QString(), oneSegment}},
        {"no text", R"({"segments":[]})", "\n from the text file \n", {QStringLiteral("from the text file"), std::nullopt}},
        {"a segment without end", R"({"text":"a","segments":[{"text":"a","start":0}]})", "b",
         {QStringLiteral("b"), std::nullopt}},
        {"a word of the wrong type", R"({"text":"a","segments":[{"text":"a","start":0,"end":1,"words":[{"text":1,"start":0,"end":1}]}]})",
         "b", {QStringLiteral("b"), std::nullopt}},
        {"not JSON", "{", "b", {QStringLiteral("b"), std::nullopt}},
        {"only the text file", std::nullopt, "b", {QStringLiteral("b"), std::nullopt}},
        {"neither", std::nullopt, std::nullopt, {QString(), std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files go before each case, or a leftover would decide the result: "neither" would
        // still read the "b" of the case before it.
        QFile::remove(recorderTranscriptJsonPath(audioPath()));
        QFile::remove(recorderTranscriptTextPath(audioPath()));
        if (c.json)
            writeFile(recorderTranscriptJsonPath(audioPath()), *c.json);
        if (c.text)
            writeFile(recorderTranscriptTextPath(audioPath()), *c.text);
        EXPECT_EQ(readRecorderTranscript(audioPath()), c.stored);
    }
}
