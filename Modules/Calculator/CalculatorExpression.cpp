/*
 * Evaluates arithmetic text with a recursive descent parser that computes while it reads. Control
 * runs from sum through product, unary and primary to number, each level binding tighter than the
 * one before, and parentheses lead back to sum. All levels advance the shared m_position over
 * m_characters. Errors inside the parser are thrown as EvaluationError, and evaluate turns them
 * into an Outcome, so callers see no exception.
 */
#include "Modules/Calculator/CalculatorExpression.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/Trimming.h"

#include <QCoreApplication>

#include <charconv>
#include <clocale>
#include <cstdlib>

namespace korvel {

namespace {

using EvaluationError = CalculatorExpression::EvaluationError;

// The one character `character` is exactly, or 0 when it is longer (a cluster).
char16_t single(const QString& character) { return character.size() == 1 ? character[0].unicode() : 0; }

// Accepting ASCII digits alone keeps the later narrowing to char lossless.
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The C locale, for the rare conversions std::from_chars reports as out of range.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

// The whole of `text` (ASCII) as a double, or nullopt when the conversion does not take all of
// it or the value overflows. A value too small for a double underflows to zero or a subnormal.
std::optional<double> convertWhole(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Catches text that is a number only at its start: for "1.2.3" the conversion stops before the
    // second point.
    if (end != last || text.empty())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike; strtod tells them apart.
        value = strtod_l(first, nullptr, cLocale());
        if (std::isinf(value))
            return std::nullopt;
        return value;
    }
    if (error != std::errc())
        return std::nullopt;
    return value;
}

} // namespace

bool CalculatorExpression::isAt(char16_t character) const
{
    // The bounds check must come first. A cluster such as a digit with a combining mark yields 0
    // from single(), so it matches no operator or digit.
    return m_position < m_characters.size() && single(m_characters[m_position]) == character;
}

void CalculatorExpression::skipWhitespace()
{
    while (m_position < m_characters.size() && isWhitespaceCharacter(m_characters[m_position]))
        ++m_position;
}

bool CalculatorExpression::consume(char16_t character)
{
    skipWhitespace();
    if (!isAt(character))
        return false;
    ++m_position;
    return true;
}

double CalculatorExpression::sum()
{
    // Looping over the operands groups them from the left: 8-3-2 is 5-2 = 3, where recursion on
    // the right side would give 8-(3-2) = 7.
    double value = product();
    for (;;) {
        if (consume(u'+'))
            value += product();
        else if (consume(u'-'))
            value -= product();
        else
            return value;
    }
}

double CalculatorExpression::product()
{
    double value = unary();
    for (;;) {
        if (consume(u'*')) {
            value *= unary();
        } else if (consume(u'/')) {
            const double divisor = unary();
            // Caught before dividing, since the quotient would be infinite or NaN and evaluate
            // would report it as too large. Negative zero compares equal to 0 as well.
            if (divisor == 0)
                throw EvaluationError::divisionByZero;
            value /= divisor;
        } else {
            return value;
        }
    }
}

double CalculatorExpression::unary()
{
    if (consume(u'+'))
        return unary();
    if (consume(u'-'))
        return -unary();
    // Percent signs bind tighter than a leading sign and may repeat: -50% is -(50/100) = -0.5, and
    // 50%% is 0.005. Each one only divides its own operand by 100, so 200+10% is 200.1.
    double value = primary();
    while (consume(u'%'))
        value /= 100;
    return value;
}

double CalculatorExpression::primary()
{
    if (!consume(u'('))
        return number();
    const double value = sum();
    if (!consume(u')'))
        throw EvaluationError::invalid;
    return value;
}

double CalculatorExpression::number()
{
    // White space is skipped only before the number. "1 2" therefore reads as 1, and evaluate
    // refuses the 2 left over.
    skipWhitespace();
    std::string run;
    const auto takeWhile = [&](auto accepts) {
        while (m_position < m_characters.size() && accepts(single(m_characters[m_position])))
            run.push_back(char(single(m_characters[m_position++])));
    };
    takeWhile([](char16_t c) { return isAsciiDigit(c) || c == u'.'; });
    // A sign is taken only directly after the exponent letter, so "2e+3" is 2000 while the plus in
    // "2+3" is left to sum. With "2e" the run has no exponent digits, and convertWhole refuses it.
    if (isAt(u'e') || isAt(u'E')) {
        run.push_back(char(single(m_characters[m_position++])));
        if (isAt(u'+') || isAt(u'-'))
            run.push_back(char(single(m_characters[m_position++])));
        takeWhile(isAsciiDigit);
    }
    const std::optional<double> value = convertWhole(run);
    if (!value)
        throw EvaluationError::invalid;
    return *value;
}

std::optional<CalculatorExpression::Outcome> CalculatorExpression::evaluate(const QString& text)
{
    // Blank input is kept apart from an invalid expression, so a caller can simply ignore it.
    if (trimmedWhere(text, [](char32_t c) { return QChar::isSpace(c); }).isEmpty())
        return std::nullopt;
    QString normalised = text;
    normalised.replace(u'×', u'*').replace(u'÷', u'/').replace(u'−', u'-');
    QStringList characters = graphemes(normalised);
    // Counted in grapheme clusters. The limit also bounds how deep nested parentheses and repeated
    // signs can recurse.
    if (characters.size() > maximumLength)
        return Outcome{{}, EvaluationError::invalid};

    CalculatorExpression parser(std::move(characters));
    double value = 0;
    try {
        value = parser.sum();
    } catch (EvaluationError error) {
        return Outcome{{}, error};
    }
    // sum() stops at the first character it cannot use, so "2)" yields 2 with the parenthesis left
    // over. Only a fully read text is valid.
    parser.skipWhitespace();
    if (parser.m_position < parser.m_characters.size())
        return Outcome{{}, EvaluationError::invalid};
    // Arithmetic can overflow although each number fits: 1e308*10 ends here, whereas the literal
    // 1e400 was already refused as invalid.
    if (!std::isfinite(value))
        return Outcome{{}, EvaluationError::tooLarge};
    return Outcome{format(value), std::nullopt};
}

QString CalculatorExpression::format(double value)
{
    if (value == 0)
        value = 0; // drops the sign of negative zero
    // Twelve significant digits need at most 19 characters, as in -1.23456789012e-308. The
    // rounding also hides binary residue: 0.1+0.2 gives "0.3".
    char buffer[32];
    // The same digits as printf's "%.12g" in the C locale, whatever the process locale is.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
    return error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString();
}

QString CalculatorExpression::errorDescription(EvaluationError error)
{
    switch (error) {
    case EvaluationError::invalid:
        return QCoreApplication::translate("CalculatorExpression", "Check your expression.",
                                           "Calculator error for an expression that cannot be evaluated");
    case EvaluationError::divisionByZero:
        return QCoreApplication::translate("CalculatorExpression", "Cannot divide by zero.");
    case EvaluationError::tooLarge:
        return QCoreApplication::translate("CalculatorExpression", "This result is too large.", "Calculator error");
    }
    return {};
}

} // namespace korvel
