/*
 * Lets decoders walk a document inside simdjson's own memory while the header stays free of
 * simdjson's types. JsonViewParser::parse fills that memory and returns the root as a view; the
 * visit methods wrap each child the same way, so a view is a small handle and not a copy of its
 * value. toJson is the way out to an independent Json value.
 */
#include "Core/JsonView.h"

#include "Core/SimdjsonJson.h"

#include <cstring>
#include <type_traits>

namespace korvel {

using SimdjsonElement = simdjson::dom::element;

// The one place that knows what m_element's bytes mean. Copying them with memcpy relies on the
// asserted size, alignment and trivial copying, so a simdjson whose element no longer fits stops
// the build.
struct JsonView::Access {
    static_assert(sizeof(SimdjsonElement) <= sizeof(JsonView::m_element) && alignof(SimdjsonElement) <= alignof(JsonView)
                      && std::is_trivially_copyable_v<SimdjsonElement>,
                  "a JsonView holds a simdjson element");

    static SimdjsonElement element(const JsonView& view)
    {
        SimdjsonElement element;
        std::memcpy(static_cast<void*>(&element), view.m_element, sizeof element);
        return element;
    }
    static JsonView view(const SimdjsonElement& element)
    {
        JsonView view;
        std::memcpy(view.m_element, static_cast<const void*>(&element), sizeof element);
        return view;
    }
};

JsonView::Type JsonView::type() const
{
    using T = simdjson::dom::element_type;
    switch (Access::element(*this).type()) {
    case T::ARRAY: return Type::array;
    case T::OBJECT: return Type::object;
    case T::INT64: return Type::signedInteger;
    case T::UINT64: return Type::unsignedInteger;
    case T::DOUBLE: return Type::floating;
    case T::STRING: return Type::string;
    case T::BOOL: return Type::boolean;
    case T::NULL_VALUE: return Type::null;
    }
    return Type::null;
}

bool JsonView::isNumber() const
{
    const Type t = type();
    return t == Type::signedInteger || t == Type::unsignedInteger || t == Type::floating;
}

// The characters stay in the parser's memory, so the result lives no longer than the view does.
std::string_view JsonView::string() const { return std::string_view(Access::element(*this)); }

double JsonView::number() const
{
    const SimdjsonElement element = Access::element(*this);
    switch (element.type()) {
    case simdjson::dom::element_type::INT64: return double(std::int64_t(element));
    case simdjson::dom::element_type::UINT64: return double(std::uint64_t(element));
    default: return double(element);
    }
}

std::size_t JsonView::sizeHint() const { return simdjson::dom::array(Access::element(*this)).size(); }

// A plain function pointer with a context lets the header's templates pass any callable while the
// simdjson loop stays in this file.
void JsonView::visitElements(void (*visit)(void*, JsonView), void* context) const
{
    for (const SimdjsonElement child : simdjson::dom::array(Access::element(*this)))
        visit(context, Access::view(child));
}

void JsonView::visitFields(void (*visit)(void*, std::string_view, JsonView), void* context) const
{
    for (const simdjson::dom::key_value_pair field : simdjson::dom::object(Access::element(*this)))
        visit(context, field.key, Access::view(field.value));
}

Json JsonView::toJson() const
{
    // The parser refused anything nested too deep, so no part of the document is.
    return simdjson_json::toJson(Access::element(*this), 0);
}

struct JsonViewParser::State {
    simdjson::dom::parser parser;
};

JsonViewParser::JsonViewParser() : m_state(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to delete it.
JsonViewParser::~JsonViewParser() = default;

std::optional<JsonView> JsonViewParser::parse(const QByteArray& text)
{
    // Bytes the array holds beyond its text are read in place, as simdjson's padding.
    const bool padded = std::size_t(text.capacity() - text.size()) >= simdjson::SIMDJSON_PADDING;
    // Set only when the parse succeeds, which is why the error is tested before nestsWithinLimit
    // walks the tree. Checking the whole depth here is what lets toJson start at 0 from any inner
    // view.
    SimdjsonElement root;
    if (m_state->parser.parse(text.constData(), std::size_t(text.size()), /*realloc_if_needed=*/!padded).get(root)
            != simdjson::SUCCESS
        || !simdjson_json::nestsWithinLimit(root, 0))
        return std::nullopt;
    return JsonView::Access::view(root);
}

} // namespace korvel
