/*
 * Pins down how JSON text becomes values and back, and how dates and UUIDs are checked on the way
 * in. Parsing reports bad text by an empty result, while strict field reads and serializing report
 * trouble by throwing JsonDecodeError. The tests that tell the two readers apart first run
 * simdjson directly on the same bytes, to prove which path parseJson will take, and then check its
 * result. Views are held to parseJson's values where simdjson accepts the text within the depth
 * limit, and to an empty result elsewhere.
 */
#include "Core/Json.h"
#include "Core/JsonView.h"
#include "Core/ReferenceDate.h"
#include "Core/Uuid.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace korvel;

TEST(Json, KeepsInsertionOrderAndExactDoubles)
{
    Json object = Json::object();
    // zeta goes in before alpha, so a container that sorted its keys would fail the prefix check
    // below.
    object["zeta"] = 1;
    // The sum is 0.30000000000000004 as a double, not 0.3, so it needs 17 significant digits to
    // come back equal; a writer that rounded would fail the exact comparison.
    object["alpha"] = 0.1 + 0.2;
    object["start"] = 787654321.123456789;
    const QByteArray text = serializeJson(object);
    EXPECT_TRUE(text.startsWith("{\"zeta\":1,\"alpha\":")) << text.constData();
    const auto back = parseJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["alpha"].get<double>(), 0.1 + 0.2);
    EXPECT_EQ((*back)["start"].get<double>(), 787654321.123456789);
    EXPECT_EQ(serializeJson(*back), text);
}

TEST(Json, RefusesNonFiniteNumbersInsteadOfWritingNull)
{
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // The bad number sits in an object inside an array inside the root, so the check has to
        // walk all the way down; looking at top-level numbers alone would find just 1.5.
        Json object = {{"ok", 1.5}, {"nested", Json::array({1, Json{{"x", bad}}})}};
        EXPECT_FALSE(allNumbersFinite(object));
        EXPECT_THROW(serializeJson(object), JsonDecodeError);
    }
}

TEST(Json, MalformedTextIsNotAValue)
{
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul"})
        EXPECT_FALSE(parseJson(text)) << text;
}

TEST(Json, FieldAccessTellsAbsentFromWrongType)
{
    const Json object = *parseJson(R"({"s":"text","n":2.5,"i":3,"f":4.0,"b":true,"z":null,"o":{},"a":[]})");

    EXPECT_EQ(json::presence(object, "s"), json::Presence::Present);
    EXPECT_EQ(json::presence(object, "z"), json::Presence::Null);
    EXPECT_EQ(json::presence(object, "missing"), json::Presence::Absent);

    EXPECT_EQ(json::requiredString(object, "s"), QStringLiteral("text"));
    EXPECT_EQ(json::requiredNumber(object, "i"), 3.0);
    // 4.0 is written as a floating number but has no fractional part, so it reads as an integer;
    // the 2.5 in n is refused further down.
    EXPECT_EQ(json::requiredInteger(object, "f"), 4);
    EXPECT_TRUE(json::requiredBool(object, "b"));
    EXPECT_TRUE(json::requiredObject(object, "o").is_object());
    EXPECT_TRUE(json::requiredArray(object, "a").is_array());

    // Strict and optional reads throw on a wrong type; optional reads accept absent and null.
    EXPECT_THROW(json::requiredString(object, "n"), JsonDecodeError);
    EXPECT_THROW(json::requiredInteger(object, "n"), JsonDecodeError);
    EXPECT_THROW(json::requiredString(object, "missing"), JsonDecodeError);
    EXPECT_THROW(json::requiredObject(object, "a"), JsonDecodeError);
    EXPECT_THROW(json::optionalBool(object, "s"), JsonDecodeError);
    EXPECT_FALSE(json::optionalString(object, "missing"));
    EXPECT_FALSE(json::optionalString(object, "z"));

    // Tolerant reads fall back on anything unusable.
    EXPECT_EQ(json::stringOr(object, "n", QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(json::numberOr(object, "s", 7), 7);
    EXPECT_EQ(json::integerOr(object, "n", 9), 9);
    EXPECT_EQ(json::boolOr(object, "missing", true), true);

    // Integers beyond the signed 64-bit range are not integers here.
    const Json huge = *parseJson(R"({"u":18446744073709551615,"max":9223372036854775807})");
    EXPECT_THROW(json::optionalInteger(huge, "u"), JsonDecodeError);
    // u is 2^64 - 1, which would turn into -1 if it were cast to a signed 64-bit integer. The
    // fallback of -7 differs from that, so a silent wrap would show.
    EXPECT_EQ(json::integerOr(huge, "u", -7), -7);
    EXPECT_EQ(json::requiredInteger(huge, "max"), std::numeric_limits<qint64>::max());
    // An array has no named fields, and the tolerant read treats that like a missing field instead
    // of throwing.
    EXPECT_EQ(json::stringOr(Json::array(), "s", QStringLiteral("x")), QStringLiteral("x"));

    // EXPECT_THROW above already shows that this call throws; catching the exception here lets the
    // test read which field it blames.
    try {
        json::requiredString(object, "n");
    } catch (const JsonDecodeError& e) {
        EXPECT_EQ(e.path(), "n");
    }
}

TEST(ReferenceDate, ConvertsBothWaysAndRejectsNonNumbers)
{
    const QDateTime epoch2001(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(ReferenceDate::fromDateTime(epoch2001).seconds, 0.0);
    // From 1970-01-01 to 2001-01-01 there are 11,323 days of 86,400 seconds, which is 978,307,200,
    // so Unix time zero lies that far before the reference date.
    EXPECT_EQ(ReferenceDate::fromUnixSeconds(0).seconds, -978307200.0);
    const ReferenceDate date{789012345.678};
    // 789012345.678 seconds are 9,132 whole days and 7,545.678 seconds. The days lead from
    // 2001-01-01 to 2026-01-02, and the rest is 2 h 5 min 45.678 s, so the milliseconds must
    // survive the conversion.
    EXPECT_EQ(date.toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(2, 5, 45, 678), Qt::UTC));
    EXPECT_EQ(referenceDateFromJson(toJson(date)).seconds, 789012345.678);
    EXPECT_THROW(referenceDateFromJson(Json("2026-01-02"), "start"), JsonDecodeError);
}

TEST(Uuid, UppercaseTextAndStrictParsing)
{
    const QString text = newUuidString();
    EXPECT_EQ(text.size(), 36);
    EXPECT_EQ(text, text.toUpper());
    // Parsing accepts lower case and uuidString writes upper case, so the round trip restores the
    // original text.
    EXPECT_EQ(uuidString(*parseUuid(text.toLower())), text);

    // The third text is a well-formed UUID in braces, a form QUuid itself accepts, so parseUuid
    // has to be stricter than a plain QUuid conversion.
    for (const char* bad : {"", "not-a-uuid", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "6F9619FF8B86D011B42D00C04FC964FF"})
        EXPECT_FALSE(parseUuid(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(parseUuid(QStringLiteral("00000000-0000-0000-0000-000000000000")));
    // Passing false makes parseUuid refuse the nil UUID, which it accepts by default.
    EXPECT_FALSE(parseUuid(QStringLiteral("00000000-0000-0000-0000-000000000000"), false));
}

// parseJson reads with simdjson and hands what simdjson refuses to nlohmann's parser, so
// the same document must read the same way through either: each case runs one reader on
// a document that reader accepts. Integers stay integers (unsigned 64-bit ones too),
// doubles round-trip, keys keep their order and a repeated key keeps the last value.
TEST(Json, ParsesEveryKindOfValueTheSameWayWhateverTheReader)
{
    // The text stops short of its closing brace so that each case can end it, one of them after
    // adding another field.
    const QByteArray common = R"({"i":-3,"u":18446744073709551615,"d":0.30000000000000004,"s":"é\n","b":false,)"
                              R"("n":null,"a":[1,[2]],"k":1,"k":2)";
    struct Case {
        const char* reader;
        QByteArray text;
        bool simdjsonAccepts;
    };
    const Case cases[] = {
        {"simdjson", common + "}", true},
        {"nlohmann's parser, for a number beyond 64 bits", common + R"(,"big":123456789012345678901234567890})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        simdjson::dom::parser parser;
        ASSERT_EQ(parser.parse(c.text.constData(), size_t(c.text.size())).error() == simdjson::SUCCESS,
                  c.simdjsonAccepts)
            << "the document no longer reaches the reader it is meant for";

        const auto value = parseJson(c.text);
        ASSERT_TRUE(value);
        std::vector<std::string> keys;
        for (auto it = value->begin(); it != value->end(); ++it)
            keys.push_back(it.key());
        std::vector<std::string> expectedKeys = {"i", "u", "d", "s", "b", "n", "a", "k"};
        if (!c.simdjsonAccepts)
            expectedKeys.push_back("big");
        // The repeated k leaves a single entry, and the check on k below finds 2, its last value.
        // Iteration follows the text's order, so a sorting container would fail here.
        EXPECT_EQ(keys, expectedKeys);
        EXPECT_TRUE((*value)["i"].is_number_integer());
        EXPECT_EQ((*value)["i"].get<int>(), -3);
        // 2^64 - 1 fits an unsigned 64-bit integer but not a signed one, and a reader that fell
        // back to double would round it up to 2^64.
        ASSERT_TRUE((*value)["u"].is_number_unsigned());
        EXPECT_EQ((*value)["u"].get<std::uint64_t>(), 18446744073709551615ull);
        EXPECT_TRUE((*value)["d"].is_number_float());
        EXPECT_EQ((*value)["d"].get<double>(), 0.1 + 0.2);
        EXPECT_EQ((*value)["s"].get<std::string>(), "é\n");
        EXPECT_EQ((*value)["b"], false);
        EXPECT_TRUE((*value)["n"].is_null());
        EXPECT_EQ((*value)["a"], Json::array({1, Json::array({2})}));
        EXPECT_EQ((*value)["k"], 2);
        if (!c.simdjsonAccepts) {
            // No 64-bit integer can hold this number, so nlohmann's parser keeps it as a double
            // and its low digits are lost.
            EXPECT_TRUE((*value)["big"].is_number_float());
        }
    }
    EXPECT_EQ(parseJson("[1, 2] trailing"), std::nullopt);
}

// Deeper documents are refused whichever reader takes them: simdjson counts only arrays and
// objects that hold something and refuses only from 1,024 on, nlohmann's parser has no limit
// of its own. Each case names the reader it reaches, as above.
TEST(Json, RefusesDocumentsNestedDeeperThanTheLimit)
{
    const QByteArray big = "123456789012345678901234567890"; // sends the document to nlohmann's parser
    // The depth counts the containers around inner: arrays(2, "0") gives [[0]], and objects(2,
    // "0") gives {"k":{"k":0}}.
    const auto arrays = [](int depth, const QByteArray& inner) {
        return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
    };
    const auto objects = [](int depth, const QByteArray& inner) {
        return QByteArray("{\"k\":").repeated(depth) + inner + QByteArray(depth, '}');
    };
    struct Case {
        const char* name;
        QByteArray text;
        bool simdjsonAccepts;
        bool accepted;
    };
    // An empty container counts as a level here although simdjson leaves it out: one array fewer
    // than the limit around [] is accepted, while as many objects as the limit around {} is one
    // level too many. The last two cases are past simdjson's own limit as well, so parseJson must
    // still refuse them after simdjson has.
    const Case cases[] = {
        {"arrays at the limit", arrays(kMaxJsonDepth, "0"), true, true},
        {"arrays one deeper", arrays(kMaxJsonDepth + 1, "0"), true, false},
        {"objects at the limit", objects(kMaxJsonDepth, "0"), true, true},
        {"objects one deeper", objects(kMaxJsonDepth + 1, "0"), true, false},
        {"an empty array at the limit", arrays(kMaxJsonDepth - 1, "[]"), true, true},
        {"an empty object one deeper", objects(kMaxJsonDepth, "{}"), true, false},
        {"nlohmann's parser, arrays at the limit", arrays(kMaxJsonDepth, big), false, true},
        {"nlohmann's parser, arrays one deeper", arrays(kMaxJsonDepth + 1, big), false, false},
        {"nlohmann's parser, objects at the limit", objects(kMaxJsonDepth, big), false, true},
        {"nlohmann's parser, objects one deeper", objects(kMaxJsonDepth + 1, big), false, false},
        {"arrays 400,000 deep", arrays(400'000, "0"), false, false},
        {"objects 60,000 deep", objects(60'000, "0"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simdjson::dom::parser parser;
        ASSERT_EQ(parser.parse(c.text.constData(), size_t(c.text.size())).error() == simdjson::SUCCESS,
                  c.simdjsonAccepts)
            << "the document no longer reaches the reader it is meant for";
        const auto value = parseJson(c.text);
        EXPECT_EQ(value.has_value(), c.accepted);
        JsonViewParser viewParser;
        // A view has no second reader to turn to, so the documents with the big number get no view
        // even at the permitted depth, where parseJson reads them.
        EXPECT_EQ(viewParser.parse(c.text).has_value(), c.simdjsonAccepts && c.accepted);
        // A failed EXPECT does not end the test, so value is tested here too before the walk below
        // dereferences it.
        if (!value || !c.accepted)
            continue;
        const Json* inner = &*value;
        int depth = 0;
        // An empty container ends the loop before it is counted, so the check below adds one for
        // it. With a limit of 3, [[[]]] would give 2 plus 1 and [[[0]]] would give 3 plus 0.
        while (inner->is_structured() && !inner->empty()) {
            inner = inner->is_array() ? &(*inner)[0] : &(*inner)["k"];
            ++depth;
        }
        EXPECT_EQ(depth + (inner->is_structured() ? 1 : 0), kMaxJsonDepth);
    }
}

// A view reads every kind of value as parseJson does, repeated keys included, whether
// simdjson reads the text in place (spare bytes after it) or from its own copy.
TEST(JsonView, ReadsValuesAsParseJsonDoes)
{
    const QByteArray text = R"({"i":-3,"u":18446744073709551615,"d":0.30000000000000004,"s":"\u00e9\n\"","b":false,)"
                            R"("n":null,"a":[1,[2],{"x":[]}],"k":1,"k":2})";
    // The padding is made of closing brackets, so a reader that ran past the end of the text would
    // meet characters that break the document.
    QByteArray spare = text + QByteArray(200, ']');
    spare.truncate(text.size()); // keeps the allocation: the text is followed by stray bytes
    // Without room behind the text this input would take the copying path too, and reading in
    // place would go untested.
    ASSERT_GE(spare.capacity() - spare.size(), 64);
    QByteArray exact(text.constData(), text.size());
    // Gives up any capacity beyond the text, which leaves no spare room for reading in place.
    exact.squeeze();
    const auto expected = parseJson(text);
    ASSERT_TRUE(expected);

    for (const QByteArray* input : {&spare, &exact}) {
        SCOPED_TRACE(input == &spare ? "read in place" : "copied");
        JsonViewParser parser;
        const auto root = parser.parse(*input);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->toJson(), *expected);

        std::vector<std::string> keys;
        std::vector<JsonView::Type> types;
        std::vector<double> numbers;
        root->forEachField([&](std::string_view key, const JsonView& value) {
            keys.emplace_back(key);
            types.push_back(value.type());
            if (value.isNumber())
                numbers.push_back(value.number());
            if (value.isString()) {
                EXPECT_EQ(value.string(), "\u00e9\n\"");
            }
            if (key == "a") {
                EXPECT_EQ(value.sizeHint(), 3u);
                std::vector<Json> elements;
                value.forEachElement([&](const JsonView& element) { elements.push_back(element.toJson()); });
                EXPECT_EQ(elements, (std::vector<Json>{1, Json::array({2}), (*expected)["a"][2]}));
            }
        });
        using T = JsonView::Type;
        // The view reports fields as the text has them, so k comes twice, first 1 and then 2.
        // toJson folds them into the last value, as the comparison with parseJson above requires.
        EXPECT_EQ(keys, (std::vector<std::string>{"i", "u", "d", "s", "b", "n", "a", "k", "k"}));
        EXPECT_EQ(types, (std::vector<T>{T::signedInteger, T::unsignedInteger, T::floating, T::string, T::boolean, T::null,
                                         T::array, T::signedInteger, T::signedInteger}));
        // number() gives integers as doubles too. u is therefore compared after the same rounding
        // on both sides, where 18446744073709551615 becomes 2^64.
        EXPECT_EQ(numbers, (std::vector<double>{(*expected)["i"].get<double>(), (*expected)["u"].get<double>(), 0.1 + 0.2, 1, 2}));
    }
    JsonViewParser parser;
    EXPECT_FALSE(parser.parse("[1, 2] trailing"));
    EXPECT_FALSE(parser.parse("[123456789012345678901234567890]")) << "simdjson refuses it; parseJson reads it otherwise";
}
