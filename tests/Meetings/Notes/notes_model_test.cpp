/*
 * Runs the notes model over real HTTP against a loopback server that gives scripted replies, and
 * checks the requests it sends, the values it returns and the error kinds it raises. A run object
 * writes a configuration file that points at the server, builds the client and model from it, and
 * does the model's work on a second thread while the test thread waits. Replies are queued before
 * the call that uses them, and the recorded requests are read afterwards. Later tests cover what
 * outlasts a single call: a timeout or a cancellation also ends the calls that follow in the same
 * run.
 */
#include "Meetings/Notes/MeetingNotesError.h"
#include "Meetings/Notes/MeetingNotesSchemas.h"
#include "Meetings/Notes/MeetingSystemNotesModel.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <future>

using namespace korvel;
using korvel::test::LoopbackModelServer;

namespace korvel {
// Must sit in the enum's own namespace, where GoogleTest finds it by argument-dependent lookup. A
// failed comparison then prints the error's message instead of a bare value.
void PrintTo(MeetingNotesError error, std::ostream* out) { *out << errorMessage(error).toStdString(); }
} // namespace korvel
using Reply = LoopbackModelServer::Reply;

namespace {

using korvel::test::kChat;

// One notes run against the loopback server, its calls made on a worker as in the app.
struct SystemModelRun {
    // Members are destroyed from the bottom up, so the model and client go before the directory
    // and the server they use.
    LoopbackModelServer server;
    QTemporaryDir dir;
    // Built from dir, so it has to be declared after it.
    QString path = dir.filePath(QStringLiteral("language-model.json"));
    // Its token is given to the model once, at construction, so cancelling ends the whole run and
    // not just the call in progress.
    CancellationSource cancellation;
    std::shared_ptr<HttpLanguageModelClient> client;
    std::unique_ptr<MeetingSystemNotesModel> model;

    explicit SystemModelRun(double timeoutSeconds = 30, std::optional<std::string> endpoint = std::nullopt)
    {
        // Written before the client gets the path, so the file is there whenever the client reads
        // it. An endpoint passed in replaces the loopback server's, which then simply receives
        // nothing.
        test::writeFile(path, serializeJson(Json{{"endpoint", endpoint.value_or(server.endpoint().toStdString())},
                                                 {"timeoutSeconds", timeoutSeconds}}));
        client = std::make_shared<HttpLanguageModelClient>(path);
        // The context size is given outright here; the last test uses forRun instead, which asks
        // the server for it.
        model = std::make_unique<MeetingSystemNotesModel>(client, MeetingSystemNotesModel::kDefaultContextSize,
                                                          cancellation.token());
    }

    // Starts the work on a new thread at once and returns its future, through which get() hands
    // back the result or rethrows what the work threw. The task keeps a pointer to this run, so
    // the run must outlive it.
    template <typename F>
    auto onWorker(F work)
    {
        return std::async(std::launch::async, [this, work] { return work(*model); });
    }

    // The error kind `call` fails with, or nullopt when it succeeds.
    std::optional<MeetingNotesError> failureOf(std::function<void(MeetingSystemNotesModel&)> call)
    {
        // Only MeetingNotesFailure becomes a value. Another exception, such as Cancelled, passes
        // through the future and is rethrown by get(), so it cannot be mistaken for an error kind
        // or a success.
        return onWorker([call](MeetingSystemNotesModel& model) -> std::optional<MeetingNotesError> {
                   try {
                       call(model);
                       return std::nullopt;
                   } catch (const MeetingNotesFailure& failure) {
                       return failure.code();
                   }
               })
            .get();
    }
};

// Drops the answer, for tests that care only whether the call fails and how.
void chunkOnce(MeetingSystemNotesModel& model) { model.chunkNotes(QStringLiteral("Take notes."), QStringLiteral("1 Ann: Hi")); }

// A complete answer with all four properties, so that a test can spoil one thing and know that
// this is what was rejected.
Json chunkAnswer(Json action)
{
    return Json{{"topic", "Pricing"}, {"points", Json::array()}, {"decisions", Json::array()},
                {"actions", Json::array({action})}};
}

// Takes the kind as raw text rather than as the enum, which lets a test send spellings the enum
// cannot express.
Json chunkAction(const char* kind)
{
    return Json{{"line", 7},      {"quote", "I will send the deck"}, {"kind", kind}, {"acceptedLine", 0},
                {"task", "Send the pricing deck to finance"}, {"owner", ""}, {"dueText", "by Friday"}};
}

} // namespace

TEST(MeetingSystemNotesModel, EachCallAsksOnceUnderItsSchemaAndConvertsTheAnswer)
{
    // The check makes the call itself, since the methods return different types, and compares the
    // result on the worker thread.
    struct Case {
        MeetingNotesCall call;
        const char* answer;
        std::function<void(MeetingSystemNotesModel&, const QString&, const QString&)> check;
    };
    using Item = MeetingNotesDraft::Item;
    using Verdict = MeetingNotesStatementReview::Verdict;
    const Case cases[] = {
        {MeetingNotesCall::chunkNotes,
         R"({"topic":"Pricing","points":[{"text":"Prices rise.","lines":[3,4],"quote":"prices go up in May"}],
             "decisions":[],"actions":[{"line":7,"quote":"I will send it","kind":"alreadyDone","acceptedLine":0,
             "task":"Send the deck","owner":"","dueText":"by Friday"}]})",
         [](MeetingSystemNotesModel& m, const QString& i, const QString& p) {
             const MeetingNotesDraft draft = m.chunkNotes(i, p);
             EXPECT_EQ(draft.topic, QStringLiteral("Pricing"));
             EXPECT_EQ(draft.points, QList<Item>({Item{"Prices rise.", {3, 4}, "prices go up in May"}}));
             EXPECT_TRUE(draft.decisions.isEmpty());
             ASSERT_EQ(draft.actions.size(), 1);
             EXPECT_EQ(draft.actions[0], (MeetingNotesDraft::Action{MeetingActionKind::alreadyDone, "Send the deck", "",
                                                                    "by Friday", 7, 0, "I will send it"}));
         }},
        {MeetingNotesCall::overview, R"({"bullets":[{"text":"One.","sources":[2,1]},{"text":"Two.","sources":[3]}]})",
         [](MeetingSystemNotesModel& m, const QString& i, const QString& p) {
             // The sources keep the order the model gave, {2, 1}, without sorting.
             EXPECT_EQ(m.overview(i, p), QList<MeetingNotesBullet>({{"One.", {2, 1}}, {"Two.", {3}}}));
         }},
        {MeetingNotesCall::actions, R"({"actions":[{"sources":[1],"task":"Book a room","owner":"Ann","dueText":""}]})",
         [](MeetingSystemNotesModel& m, const QString& i, const QString& p) {
             EXPECT_EQ(m.actions(i, p), QList<MeetingNotesFinalAction>({{"Book a room", {1}, "Ann", ""}}));
         }},
        {MeetingNotesCall::selection, R"({"indices":[4,2,4]})",
         [](MeetingSystemNotesModel& m, const QString& i, const QString& p) {
             // The repeated 4 and the odd order come through untouched, so a caller must cope with
             // duplicates.
             EXPECT_EQ(m.selection(i, p), QList<int>({4, 2, 4}));
         }},
        {MeetingNotesCall::markedMoment, R"({"text":"A marked point.","lines":[9],"quote":"this is the one"})",
         [](MeetingSystemNotesModel& m, const QString& i, const QString& p) {
             EXPECT_EQ(m.markedMoment(i, p), (Item{"A marked point.", {9}, "this is the one"}));
         }},
        {MeetingNotesCall::review,
         R"({"reviews":[{"statement":2,"verdict":"inMeeting","task":"","owner":"Ann","dueText":""},
                        {"statement":3,"verdict":"task","task":"Send the draft","owner":"","dueText":"today"}]})",
         [](MeetingSystemNotesModel& m, const QString& i, const QString& p) {
             EXPECT_EQ(m.review(i, p), QList<MeetingNotesStatementReview>({{2, Verdict::inMeeting, "", "Ann", ""},
                                                                           {3, Verdict::task, "Send the draft", "", "today"}}));
         }},
        {MeetingNotesCall::subjects, R"({"items":[{"number":1,"text":"Rewritten"}]})",
         [](MeetingSystemNotesModel& m, const QString& i, const QString& p) {
             EXPECT_EQ(m.subjects(i, p), QList<MeetingNotesRewrite>({{1, "Rewritten"}}));
         }},
        {MeetingNotesCall::titles, R"({"sections":[{"number":3,"title":"Budget planning"}]})",
         [](MeetingSystemNotesModel& m, const QString& i, const QString& p) {
             EXPECT_EQ(m.titles(i, p), QList<MeetingNotesRewrite>({{3, "Budget planning"}}));
         }},
    };
    // One run serves all the cases, which also shows that one call leaves nothing behind that
    // changes the next.
    SystemModelRun run;
    for (const Case& c : cases) {
        const std::string name = callName(c.call).toStdString();
        const QString instructions = QStringLiteral("Instructions for ") + callName(c.call);
        const QString prompt = QStringLiteral("Prompt for ") + callName(c.call);
        run.server.script(kChat, {Reply::answer(*parseJson(c.answer))});
        // The server's list grows from case to case, so the test compares with the count before
        // the call. One more request means that the call neither asked twice nor sent a separate
        // token count to this path.
        const qsizetype before = run.server.requests(kChat).size();
        // The references captured here stay valid because get() waits for the worker within the
        // same statement.
        run.onWorker([&](MeetingSystemNotesModel& model) { c.check(model, instructions, prompt); return 0; }).get();

        const auto requests = run.server.requests(kChat);
        ASSERT_EQ(requests.size(), before + 1) << name;
        const Json& body = requests.last().body;
        const Json& schema = MeetingNotesSchemas::forCall(c.call);
        EXPECT_EQ(body["model"], "test-model") << name;
        // The schema goes out twice: as text below the instructions, after a blank line, and again
        // as the strict response format checked further down. The user message holds the prompt
        // alone.
        EXPECT_EQ(body["messages"],
                  Json::array({Json{{"role", "system"},
                                    {"content", instructions.toStdString() + "\n\n" + serializeJson(schema).toStdString()}},
                               Json{{"role", "user"}, {"content", prompt.toStdString()}}}))
            << name;
        // Temperature 0 and a constant seed ask the server for the same answer to the same prompt.
        EXPECT_EQ(body["temperature"], 0) << name;
        EXPECT_EQ(body["seed"], HttpLanguageModelClient::kSeed) << name;
        EXPECT_EQ(body["max_tokens"], maximumResponseTokens(c.call)) << name;
        EXPECT_EQ(body["response_format"],
                  (Json{{"type", "json_schema"},
                        {"json_schema",
                         {{"name", MeetingNotesSchemas::nameForCall(c.call).toStdString()}, {"strict", true}, {"schema", schema}}}}))
            << name;
    }
}

TEST(MeetingSystemNotesModel, FailuresArriveAsKindsCallersCanTellApart)
{
    struct Case {
        const char* name;
        Reply reply;
        MeetingNotesError expected;
    };
    Json tooBig = chunkAnswer(chunkAction("commitment"));
    // The topic alone is 1,048,586 characters, ten more than 1 MiB, so the reply is oversized
    // although its structure is valid.
    tooBig["topic"] = std::string((1 << 20) + 10, 'x');
    Json missingQuote = chunkAction("commitment");
    // The other properties stay as they were, so the absent quote is the only reason to reject the
    // answer.
    missingQuote.erase("quote");
    Json fivePoints = chunkAnswer(chunkAction("request"));
    // Five well-formed points: their number is what breaks the schema, not their content.
    fivePoints["points"] = Json::array();
    for (int i = 0; i < 5; ++i)
        fivePoints["points"].push_back(Json{{"text", "a"}, {"lines", {1}}, {"quote", "q"}});
    // An overflow is told by the error's type or code, not by the HTTP status: the same type
    // counts under 400 and 500, while a plain 500 is just "other". The row cut short carries
    // complete JSON, so "length" is what makes it fail; without that check a truncated answer that
    // happened to parse could pass as whole.
    const Case cases[] = {
        {"llama-server overflow, 400",
         Reply::json(Json{{"error",
                           {{"code", 400}, {"message", "the request exceeds the available context size"},
                            {"type", "exceed_context_size_error"}, {"n_prompt_tokens", 5000}, {"n_ctx", 4096}}}},
                     400),
         MeetingNotesError::contextOverflow},
        {"llama-server overflow, 500",
         Reply::json(Json{{"error", {{"code", 500}, {"type", "exceed_context_size_error"}}}}, 500),
         MeetingNotesError::contextOverflow},
        {"OpenAI overflow",
         Reply::json(Json{{"error",
                           {{"message", "maximum context length"}, {"type", "invalid_request_error"},
                            {"code", "context_length_exceeded"}}}},
                     400),
         MeetingNotesError::contextOverflow},
        {"loading", Reply::json(Json{{"error", {{"code", 503}, {"message", "Loading model"}}}}, 503),
         MeetingNotesError::unavailable},
        {"server error", Reply::json(Json{{"error", {{"code", 500}, {"message", "boom"}}}}, 500), MeetingNotesError::other},
        {"oversized body", Reply::answer(tooBig), MeetingNotesError::decodingFailure},
        {"kind with a capital", Reply::answer(chunkAnswer(chunkAction("Commitment"))), MeetingNotesError::decodingFailure},
        {"kind with a space", Reply::answer(chunkAnswer(chunkAction("already done"))), MeetingNotesError::decodingFailure},
        {"missing property", Reply::answer(chunkAnswer(missingQuote)), MeetingNotesError::decodingFailure},
        {"list over its bound", Reply::answer(fivePoints), MeetingNotesError::decodingFailure},
        {"cut short", Reply::answer(chunkAnswer(chunkAction("commitment")), "length"), MeetingNotesError::decodingFailure},
        {"not JSON", Reply::answerText("{\"topic\": \"Pri"), MeetingNotesError::decodingFailure},
        {"no choices", Reply::json(Json{{"choices", Json::array()}}), MeetingNotesError::decodingFailure},
    };
    for (const Case& c : cases) {
        // A fresh run for each row, because one failed call can decide the fate of later calls in
        // its run, as the timeout test below shows.
        SystemModelRun run;
        run.server.script(kChat, {c.reply});
        EXPECT_EQ(run.failureOf(chunkOnce), c.expected) << c.name;
    }
    // The counterpart to the rows above: the same helpers with an exact kind are accepted, so the
    // rejected rows fail for their own change and not because the basic answer is unfit.
    SystemModelRun accepted;
    accepted.server.script(kChat, {Reply::answer(chunkAnswer(chunkAction("alreadyDone")))});
    EXPECT_EQ(accepted.failureOf(chunkOnce), std::nullopt);
}

TEST(MeetingSystemNotesModel, AnUnreachableServerFailsAsUnavailable)
{
    // Nothing listens on this port, so the connection is refused long before the 30 seconds are
    // over.
    SystemModelRun refused(30, "http://127.0.0.1:" + std::to_string(LoopbackModelServer::unusedPort()) + "/v1");
    EXPECT_EQ(refused.failureOf(chunkOnce), MeetingNotesError::unavailable);

    // The server takes the request and never answers, which leaves the one-second limit to end the
    // call. Callers see the same kind as for a refused connection.
    SystemModelRun stalled(1);
    stalled.server.script(kChat, {Reply::stalled()});
    EXPECT_EQ(stalled.failureOf(chunkOnce), MeetingNotesError::unavailable) << "ended by the time limit";
    EXPECT_TRUE(stalled.server.waitForAbandonedConnections(1)) << "the stalled connection is closed";
}

TEST(MeetingSystemNotesModel, ARedirectIsNotFollowed)
{
    LoopbackModelServer elsewhere;
    SystemModelRun run;
    // Status 307 keeps the method and body, so a client that followed it would post the whole
    // prompt to the second server.
    Reply redirect = Reply::json(Json::object(), 307);
    redirect.headers = {"Location: " + elsewhere.endpoint().toUtf8() + "/chat/completions"};
    run.server.script(kChat, {redirect});
    EXPECT_EQ(run.failureOf(chunkOnce), MeetingNotesError::other);
    // Asks for the requests on all paths, so a request to a different address on that server would
    // be noticed too.
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the prompt went to another server";
}

TEST(MeetingSystemNotesModel, AfterOneTimedOutCallTheRunsNextCallsFailAtOnce)
{
    SystemModelRun run(1);
    run.server.script(kChat, {Reply::stalled()});
    EXPECT_EQ(run.failureOf(chunkOnce), MeetingNotesError::unavailable);
    // The server reads the request on its own thread, which a busy machine may run only after
    // the call's time limit.
    ASSERT_TRUE(test::pumpUntil([&] { return run.server.requests(kChat).size() == 1; }));
    // A good answer is waiting, so the next failure can only come from the run having given up,
    // not from the server.
    run.server.script(kChat, {Reply::answer(Json{{"indices", {1}}})});
    EXPECT_EQ(run.failureOf([](MeetingSystemNotesModel& m) { m.selection({}, {}); }), MeetingNotesError::unavailable);
    EXPECT_EQ(run.server.requests(kChat).size(), 1);
    // Token counts of the run no longer ask the server either.
    EXPECT_EQ(run.onWorker([](MeetingSystemNotesModel& m) { return m.tokenCount(QString(33, QLatin1Char('a'))); }).get(), 12);
    EXPECT_TRUE(run.server.requests("/tokenize").isEmpty());
}

TEST(MeetingSystemNotesModel, CancellationAbortsTheCallAndClosesItsConnection)
{
    SystemModelRun run;
    run.server.script(kChat, {Reply::stalled()});
    auto call = run.onWorker([](MeetingSystemNotesModel& m) { chunkOnce(m); return 0; });
    // Without this wait the cancellation could come before the request is sent, and the test would
    // pass with no open connection to abort.
    ASSERT_TRUE(test::pumpUntil([&] { return !run.server.requests(kChat).isEmpty(); }));
    run.cancellation.cancel();
    // Cancellation has its own exception type, so callers can tell it from a failed call.
    EXPECT_THROW(call.get(), Cancelled);
    EXPECT_TRUE(run.server.waitForAbandonedConnections(1));
    // The token stays cancelled, so a later call throws as well, even though no reply was scripted
    // for it.
    EXPECT_THROW(run.onWorker([](MeetingSystemNotesModel& m) { return m.selection({}, {}); }).get(), Cancelled);
}

TEST(MeetingSystemNotesModel, TokenEstimatesWhereTheServerCannotCount)
{
    // No reply is scripted for "/tokenize", so the counts fall back to an estimate. The expected
    // values fit 2 tokens plus one for every 3.3 bytes: nothing gives 2, and 33 bytes give 10 + 2
    // = 12.
    SystemModelRun run;
    const auto onWorker = [&](std::function<int(MeetingSystemNotesModel&)> work) { return run.onWorker(work).get(); };
    const QString instructions(330, QLatin1Char('i'));
    EXPECT_EQ(onWorker([](MeetingSystemNotesModel& m) { return m.tokenCount({}); }), 2);
    EXPECT_EQ(onWorker([](MeetingSystemNotesModel& m) { return m.tokenCount(QString(33, QLatin1Char('a'))); }), 12);
    // The 330 bytes of instructions come to 102 by that rule, which leaves 100 tokens for this
    // call's schema and 520 for the chunk schema in the next check.
    EXPECT_EQ(onWorker([&](MeetingSystemNotesModel& m) { return m.fixedTokens(MeetingNotesCall::titles, instructions); }), 202);
    EXPECT_EQ(onWorker([&](MeetingSystemNotesModel& m) { return m.fixedTokens(MeetingNotesCall::chunkNotes, instructions); }), 622);
    // "ä" is two UTF-8 bytes: 33 bytes, 12 tokens.
    EXPECT_EQ(onWorker([](MeetingSystemNotesModel& m) { return m.tokenCount(QString(16, QChar(0xE4)) + 'a'); }), 12);

    SystemModelRun failing;
    failing.server.script("/tokenize", {Reply::json(Json{{"error", "broken"}}, 500)});
    EXPECT_EQ(failing.onWorker([](MeetingSystemNotesModel& m) { return m.tokenCount(QString(33, 'a')); }).get(), 12)
        << "a count that fails falls back to the estimate";
}

TEST(MeetingSystemNotesModel, CountedTokensAddAQuarterToTheSchema)
{
    SystemModelRun run;
    // Only the length of the list matters to a count, so the ids are all the same.
    const auto tokens = [](int n) { return Reply::json(Json{{"tokens", Json(std::vector<int>(std::size_t(n), 7))}}); };
    // Used up in order: the instructions, then the schema, then the separate text counted at the
    // end.
    run.server.script("/tokenize", {tokens(300), tokens(401), tokens(55)});
    // 300 for the instructions and 401 for the schema, plus a quarter of 401, about 100, makes
    // 801. The instructions get no such addition.
    EXPECT_EQ(run.onWorker([](MeetingSystemNotesModel& m) { return m.fixedTokens(MeetingNotesCall::titles, QStringLiteral("Title these.")); }).get(),
              801);
    const auto counts = run.server.requests("/tokenize");
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[0].body["content"], "Title these.");
    // What is counted is the serialized schema, the same text that goes into the system message.
    EXPECT_EQ(counts[1].body["content"], serializeJson(MeetingNotesSchemas::sectionTitles()).toStdString());
    // A text counted by the server is taken as it is, with neither the quarter nor the estimate's
    // 2 tokens added.
    EXPECT_EQ(run.onWorker([](MeetingSystemNotesModel& m) { return m.tokenCount(QStringLiteral("hello")); }).get(), 55);
}

TEST(MeetingSystemNotesModel, ContextSizeForARunComesFromTheServerOr4096)
{
    SystemModelRun run;
    // No reply is scripted for "/props", so the size falls back to 4096 instead of failing the
    // run.
    EXPECT_EQ(std::async(std::launch::async, [&] { return MeetingSystemNotesModel::forRun(run.client)->contextSize(); }).get(),
              4096);
    SystemModelRun llama;
    // The size is read from n_ctx inside the default generation settings.
    llama.server.script("/props", {Reply::json(Json{{"default_generation_settings", {{"n_ctx", 8192}}}})});
    EXPECT_EQ(std::async(std::launch::async, [&] { return MeetingSystemNotesModel::forRun(llama.client)->contextSize(); }).get(),
              8192);
}
