/*
 * Runs the question answerer over HTTP against a loopback server with scripted replies, and pins
 * both what it sends and what it returns. A question takes up to two chat calls: the first asks
 * for an answer with quotes from numbered passages, the second asks which quotes support that
 * answer. Tests script the replies in that order, ask on a worker thread, then compare the
 * recorded request bodies or the outcome. The script has to be in place before the question is
 * asked, because both calls happen inside it.
 */
#include "Core/Text/Utf8Length.h"
#include "Meetings/Questions/MeetingAnswerValidation.h"
#include "Meetings/Questions/MeetingQuestionAnswerer.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "tests/Meetings/Questions/AnswerFixtures.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <future>
#include <variant>

using namespace korvel;
using korvel::test::LoopbackModelServer;
using Reply = LoopbackModelServer::Reply;
using PassageKind = MeetingQuestionPassage::Kind;
using test::answerPassage;

namespace {

using korvel::test::kChat;

// An answerer on the loopback server, asked on a worker as the ask model does.
struct AnswererRun {
    // Members are built top to bottom and destroyed in reverse: path needs dir, and the server
    // outlives the client and the answerer that talk to it.
    LoopbackModelServer server;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("language-model.json"));
    std::shared_ptr<HttpLanguageModelClient> client;
    std::unique_ptr<MeetingQuestionAnswerer> answerer;
    QStringList traced;

    // With `enabled` false no endpoint is configured: the local language model is off.
    explicit AnswererRun(bool enabled = true)
    {
        test::writeFile(path, serializeJson(Json{{"endpoint", enabled ? server.endpoint().toStdString() : ""}}));
        client = std::make_shared<HttpLanguageModelClient>(path);
        answerer = std::make_unique<MeetingQuestionAnswerer>(client);
        answerer->trace = [this](const QString& line) { traced.append(line); };
        // get() waits for the worker, so this state read has finished before a test asks anything.
        std::async(std::launch::async, [this] { return client->freshState(); }).get();
    }

    MeetingAnswer ask(const QString& question, const QList<MeetingQuestionPassage>& passages,
                      const CancellationToken& token = {})
    {
        // Capturing by reference works because get() blocks until the worker is done. It also
        // rethrows what answer() threw, which is how MeetingQuestionFailure and Cancelled reach
        // the tests.
        return std::async(std::launch::async, [&] {
                   return answerer->answer(question, passages, QStringLiteral("en_US"), token);
               }).get();
    }

    QList<Json> chats() const
    {
        QList<Json> bodies;
        // Collects chat requests only, so a request to another path such as /props does not change
        // the expected number of calls.
        for (const auto& request : server.requests(kChat))
            bodies.append(request.body);
        return bodies;
    }
    static QString system(const Json& body) { return toQString(body["messages"][0]["content"].get<std::string>()); }
    static QString prompt(const Json& body) { return toQString(body["messages"][1]["content"].get<std::string>()); }
};

Reply answerReply(Json evidence, const char* answer) { return Reply::answer(Json{{"evidence", evidence}, {"answer", answer}}); }
Reply checkReply(Json supporting, const char* finding = "it says so")
{
    // supporting counts the quotes listed in the check, not the passages. If the answer quotes
    // only passage 2, that quote is number 1 in the check, and a 1 here confirms passage 2.
    return Reply::answer(Json{{"finding", finding}, {"supporting", supporting}});
}
Json quote(int passage, const char* text) { return Json{{"passage", passage}, {"quote", text}}; }

bool isPlainAsciiInTwoParagraphs(const QString& text)
{
    // Plain ASCII takes one byte per character, so the pinned byte lengths are character counts as
    // well.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }) && text.count(u'\n') == 1
        && !text.endsWith(u'\n');
}

} // namespace

TEST(MeetingQuestionAnswerer, RequestBodiesOfTheAnswerAndTheCheck)
{
    test::UsEnglishDates dates;
    AnswererRun run;
    // 21 characters forty times make 840, more than the 700 a passage may take in the prompt,
    // hence left(700) in the expected text.
    const QString long_ = QStringLiteral("Prices rise in June. ").repeated(40);
    MeetingQuestionPassage memo =
        answerPassage(u"a1"_qs, u"Send the pricing memo (Friday)"_qs, PassageKind::action, u"Action item · Ana"_qs);
    memo.owner = u"Ana"_qs;
    run.server.script(kChat, {answerReply(Json::array({quote(2, "Send the pricing memo")}),
                                          "Ana sends the pricing memo on Friday [2]."),
                              checkReply(Json::array({1}), "Ana sends it")});

    // The blanks and the newline around the question must be gone in both prompts.
    const MeetingAnswer answer = run.ask(u"  Who sends the pricing memo?\n"_qs, {answerPassage(u"s1"_qs, long_), memo});

    // The marker [2] leaves the text together with the space before it, and memo is the only
    // source because it is the only passage quoted.
    EXPECT_EQ(answer, (MeetingAnswer{u"Ana sends the pricing memo on Friday."_qs, {memo}, false}));
    const QList<Json> chats = run.chats();
    ASSERT_EQ(chats.size(), 2);

    const QString answerInstructions = MeetingQuestionAnswerer::answerInstructions();
    // A reworded middle sentence usually changes this count even when the pinned start and end
    // still match.
    EXPECT_EQ(utf8Length(answerInstructions), 754);
    EXPECT_TRUE(isPlainAsciiInTwoParagraphs(answerInstructions));
    EXPECT_TRUE(answerInstructions.startsWith(u"You answer a question about the user's past meetings using only"_qs));
    EXPECT_TRUE(answerInstructions.endsWith(u"Never guess or add facts that are not in the quotes."_qs));
    const QByteArray answerSchema =
        R"({"type":"object","properties":{"evidence":{"type":"array","description":"Passages that state the fact asked for, with quotes; empty when none do.",)"
        R"("items":{"type":"object","properties":{"passage":{"type":"integer","description":"The passage's number."},)"
        R"("quote":{"type":"string","description":"A short exact quotation of 2 to 20 words copied from that passage that states the fact asked for."}},)"
        R"("required":["passage","quote"],"additionalProperties":false},"maxItems":4},)"
        R"("answer":{"type":"string","description":"The short answer, in the language of the question."}},)"
        R"("required":["evidence","answer"],"additionalProperties":false})";
    // Compared as serialised text, so the order of keys counts. The same text must also close the
    // system message, after a blank line.
    EXPECT_EQ(serializeJson(chats[0]["response_format"]["json_schema"]["schema"]), answerSchema);
    EXPECT_EQ(chats[0]["response_format"]["json_schema"]["name"], "GeneratedMeetingAnswer");
    EXPECT_EQ(AnswererRun::system(chats[0]), answerInstructions + u"\n\n"_qs + QString::fromUtf8(answerSchema));
    EXPECT_EQ(AnswererRun::prompt(chats[0]),
              u"Question: Who sends the pricing memo?\n\nPassages:\n[1] Zephyr sync, Mar 5, 2025, Ben: "_qs
                  + long_.left(700)
                  + u"\n[2] Zephyr sync, Mar 5, 2025, action item owned by Ana: Send the pricing memo (Friday)"_qs
                  + u"\n\nQuestion: Who sends the pricing memo?"_qs);
    EXPECT_EQ(chats[0]["temperature"], 0);
    EXPECT_EQ(chats[0]["max_tokens"], 400);

    const QString checkInstructions = MeetingQuestionAnswerer::checkInstructions();
    EXPECT_EQ(utf8Length(checkInstructions), 619);
    EXPECT_TRUE(isPlainAsciiInTwoParagraphs(checkInstructions));
    EXPECT_TRUE(checkInstructions.startsWith(u"You check an answer about the user's past meetings against"_qs));
    EXPECT_TRUE(checkInstructions.endsWith(u"or when no quote answers the question."_qs));
    const QByteArray checkSchema =
        R"({"type":"object","properties":{"finding":{"type":"string","description":"In a few words, what the quotes say about the question."},)"
        R"("supporting":{"type":"array","description":"Numbers of the quotes that state the answer; empty when none do.",)"
        R"("items":{"type":"integer"},"maxItems":5}},"required":["finding","supporting"],"additionalProperties":false})";
    EXPECT_EQ(serializeJson(chats[1]["response_format"]["json_schema"]["schema"]), checkSchema);
    EXPECT_EQ(chats[1]["response_format"]["json_schema"]["name"], "GeneratedAnswerCheck");
    EXPECT_EQ(AnswererRun::system(chats[1]), checkInstructions + u"\n\n"_qs + QString::fromUtf8(checkSchema));
    // The check sees the answer without its marker and the quoted words instead of the whole
    // passage, so "(Friday)" is absent. The quote's number changes from passage 2 to 1.
    EXPECT_EQ(AnswererRun::prompt(chats[1]),
              u"Question: Who sends the pricing memo?\nAnswer: Ana sends the pricing memo on Friday.\nQuotes:\n"
              "[1] Zephyr sync, Mar 5, 2025, action item owned by Ana: \"Send the pricing memo\""_qs);
    EXPECT_EQ(chats[1]["temperature"], 0);
    EXPECT_EQ(chats[1]["max_tokens"], 200);

    // The trace keeps the model's raw answer, marker included, and the original passage number.
    EXPECT_EQ(run.traced, (QStringList{u"answer: Ana sends the pricing memo on Friday [2]. | evidence: [2] Send the pricing memo"_qs,
                                       u"check: [1] | Ana sends it"_qs}));
}

TEST(MeetingQuestionAnswerer, EstimatedBudgetOf2966SkipsWhatDoesNotFitAndNumbersWithoutGaps)
{
    test::UsEnglishDates dates;
    const QString question = u"Who sends the pricing memo?"_qs;
    // The estimate for one line is its UTF-8 bytes times 10 / 33, rounded down, plus 2. The line
    // of s0 has 62 bytes: 620 / 33 = 18, so 20 tokens. A line with 700 CJK characters has 35 +
    // 2100 bytes, which gives 646 + 2 = 648.
    const auto lineCost = [](int number, const MeetingQuestionPassage& passage) {
        const QString line = u'[' + QString::number(number) + u"] "_qs + MeetingAnswerValidation::source(passage)
            + u": "_qs + passage.text;
        return utf8Length(line) * 10 / 33 + 2;
    };
    QList<MeetingQuestionPassage> filled{answerPassage(u"s0"_qs, u"Ana sends the pricing memo."_qs)};
    for (int i = 1; i <= 4; ++i)
        filled.append(answerPassage(u"c"_qs + QString::number(i), QString(700, QChar(0x4F1A))));
    // The question's 27 bytes give 8, plus 22 makes 30. With 20 for s0 and four times 648 the sum
    // is 2642, which leaves 324 of the 2966.
    qsizetype used = utf8Length(question) * 10 / 33 + 22;
    for (int i = 0; i < filled.size(); ++i)
        used += lineCost(i + 1, filled[i]);
    // A passage whose line takes the budget left plus `extra` tokens.
    const qsizetype labelBytes = utf8Length(u"[6] "_qs + MeetingAnswerValidation::source(filled.front()) + u": "_qs);
    const auto filler = [&](qsizetype extra) {
        // Mixes three-byte and one-byte characters to hit an exact cost within 700 characters,
        // since longer text would be cut and cost less. For extra 0 the line must cost 324, which
        // takes at least 1063 bytes: 35 of label, 164 CJK characters and 536 x.
        for (int cjk = 0; cjk <= 700; ++cjk) {
            for (int ascii = 0; cjk + ascii <= 700; ++ascii) {
                if (used + (labelBytes + 3 * cjk + ascii) * 10 / 33 + 2 == 2966 + extra)
                    return answerPassage(u"fill"_qs, QString(cjk, QChar(0x8B70)) + QString(ascii, u'x'));
            }
        }
        ADD_FAILURE() << "no filler of that size";
        return MeetingQuestionPassage{};
    };
    // This line costs 18 tokens, so it fits when the filler is left out and cannot fit once the
    // filler has used the last token.
    const MeetingQuestionPassage tail = answerPassage(u"tail"_qs, u"Ana sends it Friday."_qs);

    for (const qsizetype extra : {qsizetype(0), qsizetype(1)}) {
        AnswererRun run;
        run.server.script(kChat, {answerReply(Json::array(), "Ana sends it."), checkReply(Json::array())});
        const MeetingQuestionPassage fill = filler(extra);
        run.ask(question, filled + QList<MeetingQuestionPassage>{fill, tail});
        ASSERT_FALSE(run.chats().isEmpty());
        const QString prompt = AnswererRun::prompt(run.chats().front());
        EXPECT_TRUE(prompt.contains(u"[5] Zephyr sync, Mar 5, 2025, Ben: "_qs + QString(700, QChar(0x4F1A))));
        if (extra == 0) {
            EXPECT_TRUE(prompt.contains(u"[6] Zephyr sync, Mar 5, 2025, Ben: "_qs + fill.text + u"\n\nQuestion"_qs));
            EXPECT_FALSE(prompt.contains(tail.text)) << "the budget is spent";
        } else {
            EXPECT_FALSE(prompt.contains(fill.text)) << "one token over the budget";
            // The filler is skipped whole and the search goes on. tail takes number 6, so numbers
            // count the passages kept, not positions in the list.
            EXPECT_TRUE(prompt.contains(u"[6] Zephyr sync, Mar 5, 2025, Ben: Ana sends it Friday.\n\nQuestion"_qs));
        }
    }
}

TEST(MeetingQuestionAnswerer, FailureTable)
{
    test::UsEnglishDates dates;
    // 40 + 25 * 21 = 565 characters: short enough to appear whole in the answer prompt, but over
    // the 400 that the fallback check quotes.
    const MeetingQuestionPassage prices = answerPassage(
        u"s1"_qs, u"We raise prices by ten percent in June. "_qs + u"Details follow here. "_qs.repeated(25));
    MeetingQuestionPassage memo =
        answerPassage(u"a1"_qs, u"Send the pricing memo to Ana on Friday."_qs, PassageKind::action, u"Action item · Ana"_qs);
    memo.owner = u"Ana"_qs;
    const QList<MeetingQuestionPassage> both{prices, memo};
    const QString question = u"Who books the room?"_qs;
    const MeetingAnswer unanswered = MeetingAnswerValidation::unansweredAnswer();
    // A failed generation is a different outcome from an unanswered question: it has its own text,
    // no sources and true as its last field.
    const MeetingAnswer notCreated{MeetingQuestionAnswerer::generationFailureText(), {}, true};
    const Json memoQuote = Json::array({quote(2, "Send the pricing memo")});
    // The replies are copied into the returned function because it runs later, when the argument
    // is gone.
    const auto chatting = [](QList<Reply> replies) {
        return [replies](LoopbackModelServer& server) { server.script(kChat, replies); };
    };
    const auto nothing = [](LoopbackModelServer&) {};
    using Expected = std::variant<MeetingAnswer, QString>; // the answer, or the message it fails with

    // The first two rows expect unanswered with the model off, so a blank question or an empty
    // passage list is settled before the model's state matters. When the check cannot run, an
    // answer with a quote is kept, but one without quotes becomes unanswered.
    const struct Case {
        const char* name;
        bool enabled;
        std::function<void(LoopbackModelServer&)> script;
        QString question;
        QList<MeetingQuestionPassage> passages;
        Expected expected;
        // Shows where the flow stops. A refusal or an answer that cleans to nothing ends after one
        // call, even with a check reply scripted. A check that names quote 9 when there is one
        // quote confirms nothing, but does cost the second call.
        qsizetype chats;
    } cases[] = {
        {"blank question, model off", false, nothing, u" \n\t"_qs, both, unanswered, 0},
        {"no passages, model off", false, nothing, question, {}, unanswered, 0},
        {"model off", false, nothing, question, both,
         u"The language model is off, so questions can’t be answered."_qs, 0},
        {"no passage fits", true,
         [](LoopbackModelServer& server) {
             // With a reported context of 1150 there is no room for either passage, so the
             // question ends unanswered without a chat call.
             server.script("/props", {Reply::json(Json{{"default_generation_settings", {{"n_ctx", 1150}}}})});
         },
         question, both, unanswered, 0},
        {"HTTP error", true, chatting({Reply::json(Json{{"error", "boom"}}, 500)}), question, both, notCreated, 1},
        {"reply breaks the schema", true, chatting({Reply::answer(Json{{"evidence", Json::array()}, {"answer", 3}})}),
         question, both, notCreated, 1},
        {"answer declines", true, chatting({answerReply(memoQuote, "That was not discussed.")}), question, both,
         unanswered, 1},
        {"check lists nothing", true,
         chatting({answerReply(memoQuote, "Ana sends the pricing memo [2]."), checkReply(Json::array({9}))}), question,
         both, unanswered, 2},
        {"check cannot run", true,
         chatting({answerReply(memoQuote, "Ana sends the pricing memo [2]."), Reply::json(Json::object(), 500)}),
         question, both, MeetingAnswer{u"Ana sends the pricing memo."_qs, {memo}, false}, 2},
        {"no quotes, the check confirms passage 2", true,
         chatting({answerReply(Json::array(), "Ana books the room."), checkReply(Json::array({2}))}), question, both,
         MeetingAnswer{u"Ana books the room."_qs, {memo}, false}, 2},
        {"no quotes, the check cannot run", true,
         chatting({answerReply(Json::array(), "Ana books the room."), Reply::json(Json::object(), 500)}), question,
         both, unanswered, 2},
        {"no quotes and an answer that cleans to nothing", true,
         chatting({answerReply(Json::array(), " [1] "), checkReply(Json::array({1}))}), question, both, unanswered, 1},
        {"no quotes and a refusal", true,
         chatting({answerReply(Json::array(), "The passages don't say."), checkReply(Json::array({1}))}), question,
         both, unanswered, 1},
    };
    for (const Case& c : cases) {
        AnswererRun run(c.enabled);
        c.script(run.server);
        Expected outcome;
        // The variant keeps a failure message apart from a returned answer, so a row expecting one
        // cannot pass with the other.
        try {
            outcome = run.ask(c.question, c.passages);
        } catch (const MeetingQuestionFailure& failure) {
            outcome = failure.message();
        }
        EXPECT_EQ(outcome, c.expected) << c.name;
        EXPECT_EQ(run.chats().size(), c.chats) << c.name;
    }

    // The check of the fallback quotes the first passages, each cut to 400 characters.
    AnswererRun fallback;
    // Without quotes in the answer, the check lists the passages in prompt order, so the 2 here is
    // both the quote's and the passage's number.
    fallback.server.script(kChat, {answerReply(Json::array(), "Ana books the room."), checkReply(Json::array({2}))});
    fallback.ask(question, both);
    ASSERT_EQ(fallback.chats().size(), 2);
    EXPECT_EQ(AnswererRun::prompt(fallback.chats()[1]),
              u"Question: Who books the room?\nAnswer: Ana books the room.\nQuotes:\n[1] Zephyr sync, Mar 5, 2025, Ben: \""_qs
                  + prices.text.left(400)
                  + u"\"\n[2] Zephyr sync, Mar 5, 2025, action item owned by Ana: \"Send the pricing memo to Ana on Friday.\""_qs);
}

TEST(MeetingQuestionAnswerer, CancellingAbortsTheCallAndThrows)
{
    AnswererRun run;
    const QList<MeetingQuestionPassage> passages{answerPassage(u"s1"_qs, u"Ana sends the memo."_qs)};
    CancellationSource before;
    before.cancel();
    EXPECT_THROW(run.ask(u"Who sends the memo?"_qs, passages, before.token()), Cancelled);

    run.server.script(kChat, {Reply::stalled()});
    CancellationSource during;
    // Starts its own worker because run.ask() would block this thread, which has to do the
    // cancelling.
    auto asked = std::async(std::launch::async, [&] {
        return run.answerer->answer(u"Who sends the memo?"_qs, passages, u"en_US"_qs, during.token());
    });
    // Waits until the request has reached the server; cancelling sooner could merely repeat the
    // case above.
    ASSERT_TRUE(test::pumpUntil([&] { return run.server.requests(kChat).size() == 1; }));
    during.cancel();
    EXPECT_THROW(asked.get(), Cancelled);
    // Throwing is not enough: the server must also see the connection dropped while its reply is
    // stalled.
    EXPECT_TRUE(run.server.waitForAbandonedConnections(1));
}

TEST(MeetingQuestionAnswerer, AnEmptyQuoteListIsConfirmedByNothingWithoutACall)
{
    AnswererRun run;
    // With no quotes a check has nothing to support, so the result is an empty list and no chat
    // call is spent.
    EXPECT_EQ(run.answerer->confirmed({}, u"Ana sends it."_qs, u"Who sends it?"_qs, {}), QList<int>{});
    EXPECT_TRUE(run.chats().isEmpty());
}
