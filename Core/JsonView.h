#pragma once
// Read-only views of parsed JSON text, for decoders of large documents that read the
// parser's values directly instead of building Json values first. A view is valid until
// its parser parses again or ends.

#include "Core/Json.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace korvel {

class JsonView {
public:
    // A number keeps the kind it was read as, as in Json: signed if it fits 64 signed bits,
    // unsigned if it fits only 64 unsigned bits, floating otherwise.
    enum class Type { null, boolean, signedInteger, unsignedInteger, floating, string, array, object };

    Type type() const;
    bool isString() const { return type() == Type::string; }
    bool isNumber() const;

    // Each reader below expects its type; check it first.
    std::string_view string() const;
    // The number as Json's get<double>() gives it: integers converted to the nearest double.
    double number() const;
    // Arrays only: the number of elements, as a hint (simdjson saturates large counts).
    std::size_t sizeHint() const;

    // Calls visit(element) for each element of an array, in order.
    template <typename Visit>
    void forEachElement(Visit&& visit) const
    {
        visitElements([](void* context, JsonView element) { (*static_cast<Visit*>(context))(element); }, &visit);
    }
    // Calls visit(key, value) for each field of an object in document order, repeated keys
    // included (Json keeps the last of them).
    template <typename Visit>
    void forEachField(Visit&& visit) const
    {
        visitFields([](void* context, std::string_view key, JsonView value) { (*static_cast<Visit*>(context))(key, value); },
                    &visit);
    }

    // The value as Json, as parseJson reads it.
    Json toJson() const;

private:
    friend class JsonViewParser;
    struct Access; // converts to and from simdjson's element
    void visitElements(void (*visit)(void*, JsonView), void* context) const;
    void visitFields(void (*visit)(void*, std::string_view, JsonView), void* context) const;

    alignas(8) unsigned char m_element[16]; // a simdjson::dom::element
};

// Parses JSON text into views; one parser reads one text at a time and reuses its memory.
class JsonViewParser {
public:
    JsonViewParser();
    ~JsonViewParser();
    JsonViewParser(const JsonViewParser&) = delete;
    JsonViewParser& operator=(const JsonViewParser&) = delete;

    // The root value of `text`; nullopt when simdjson refuses the text (parseJson then
    // decides whether it is JSON) or it nests deeper than kMaxJsonDepth (parseJson refuses it too).
    std::optional<JsonView> parse(const QByteArray& text);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace korvel
