#pragma once
// The calculator's arithmetic: decimal numbers, + − × ÷, unary signs, a postfix percent and
// parentheses in double precision, parsed character by character (grapheme clusters) and
// computed as it parses. Independent of the process locale.

#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

class CalculatorExpression {
public:
    enum class EvaluationError { invalid, divisionByZero, tooLarge };

    // The most characters a text may hold to be evaluated.
    static constexpr qsizetype maximumLength = 512;

    // What evaluating a text gave: the formatted value, or the error.
    struct Outcome {
        QString value;
        std::optional<EvaluationError> error;

        bool succeeded() const { return !error; }
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // Evaluates `text` as typed (×, ÷ and − are the keypad's symbols for *, / and -).
    // A text of white space only is not evaluated: nullopt.
    static std::optional<Outcome> evaluate(const QString& text);
    // `value` as "%.12g" in the C locale; zero of either sign is "0".
    static QString format(double value);
    // The sentence the calculator shows for `error`.
    static QString errorDescription(EvaluationError error);

private:
    explicit CalculatorExpression(QStringList characters) : m_characters(std::move(characters)) {}

    // Skips white space; then, when the character at the position is `character`, moves
    // past it and returns true.
    bool consume(char16_t character);
    double sum();
    double product();
    double unary();
    double primary();
    double number();
    void skipWhitespace();
    bool isAt(char16_t character) const;

    QStringList m_characters;
    qsizetype m_position = 0;
};

} // namespace korvel
