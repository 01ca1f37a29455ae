#include "Modules/Calculator/CalculatorExpression.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace korvel {
namespace {

using Error = CalculatorExpression::EvaluationError;
using Outcome = CalculatorExpression::Outcome;

Outcome value(const char* formatted) { return {QString::fromUtf8(formatted), std::nullopt}; }
Outcome failure(Error error) { return {{}, error}; }

// "1+1+…+1" of `length` characters (odd).
QString ones(int length)
{
    QString text = QStringLiteral("1");
    while (text.size() < length)
        text += QStringLiteral("+1");
    return text;
}

struct Case {
    QString text;
    Outcome expected;
};

TEST(CalculatorExpression, EvaluatesAndFormatsLikeTheCalculatorShowsIt)
{
    const std::vector<Case> cases = {
        // formatting: 12 significant digits, exponent below -4 and from 12
        {"0.1+0.2", value("0.3")},
        {"2/3", value("0.666666666667")},
        {"1e12", value("1e+12")},
        {"99999999999", value("99999999999")},
        {"0.00001", value("1e-05")},
        {"-0", value("0")},
        {"0*-1", value("0")},
        {"-0/5", value("0")},
        // associativity, signs, percent
        {"8-3-2", value("3")},
        {"8/4/2", value("1")},
        {"-2*3", value("-6")},
        {"--5", value("5")},
        {"+-+5", value("-5")},
        {"2+3*4", value("14")},
        {"(2+3)*4", value("20")},
        {"50%", value("0.5")},
        {"-5%", value("-0.05")},
        {"200+10%", value("200.1")},
        {"50%*2", value("1")},
        {"50%%", value("0.005")},
        // the keypad's symbols, white space between tokens (Unicode white space included)
        {QStringLiteral("3 × 4 − 2 ÷ 4"), value("11.5")},
        {QStringLiteral("1\u00a0+\n2\t*\u20033"), value("7")},
        {QStringLiteral("( 1 + 2 )"), value("3")},
        // numbers: the whole run converts or the text is invalid
        {".5+1.", value("1.5")},
        {"1E3", value("1000")},
        {"2e-3", value("0.002")},
        {"1e+5", value("100000")},
        {"007", value("7")},
        {"1e-400", value("0")},
        {"1e999", failure(Error::invalid)},
        {".", failure(Error::invalid)},
        {"1.2.3", failure(Error::invalid)},
        {"2e", failure(Error::invalid)},
        {"2e+", failure(Error::invalid)},
        {"e5", failure(Error::invalid)},
        {"1 2", failure(Error::invalid)},
        // division and size
        {"1/0", failure(Error::divisionByZero)},
        {"0/0", failure(Error::divisionByZero)},
        {"1/(2-2)", failure(Error::divisionByZero)},
        {"1/-0", failure(Error::divisionByZero)},
        {"1/0.5", value("2")},
        {"1e308*10", failure(Error::tooLarge)},
        {"1e308*10-1e308*10", failure(Error::tooLarge)},
        {"-1e308*10", failure(Error::tooLarge)},
        // grammar errors
        {"(1+2", failure(Error::invalid)},
        {"1+", failure(Error::invalid)},
        {"2%3", failure(Error::invalid)},
        {"2(3)", failure(Error::invalid)},
        {"(2)(3)", failure(Error::invalid)},
        {"(1*2", failure(Error::invalid)},
        {"1)", failure(Error::invalid)},
        {"*2", failure(Error::invalid)},
        {"2^3", failure(Error::invalid)},
        {"abc", failure(Error::invalid)},
        // characters that only look like the accepted ones
        {QStringLiteral("5\u0301+1"), failure(Error::invalid)},  // a combining mark makes "5́" one character
        {QStringLiteral("1+\u0663"), failure(Error::invalid)},   // Arabic-Indic three
        {QStringLiteral("\uff11+1"), failure(Error::invalid)},   // full-width one
        {QStringLiteral("5\u20102"), failure(Error::invalid)},   // hyphen
        {QStringLiteral("5\u20132"), failure(Error::invalid)},   // en dash
        {QStringLiteral("5\u20142"), failure(Error::invalid)},   // em dash
        {QStringLiteral("5\ufe632"), failure(Error::invalid)},   // small hyphen-minus
        {QStringLiteral("5x2"), failure(Error::invalid)},
        {QStringLiteral("5\u00b72"), failure(Error::invalid)},   // middle dot
        {QStringLiteral("5\u22172"), failure(Error::invalid)},   // asterisk operator
        {QStringLiteral("5\u20442"), failure(Error::invalid)},   // fraction slash
        {QStringLiteral("5-2"), value("3")},
        // the length limit counts characters (grapheme clusters), not code units
        {ones(511) + QStringLiteral("\r\n"), value("256")},                           // 512, CR LF is one
        {ones(511) + QStringLiteral(" \U0001F3FD"), value("256")},                    // 512: a space carrying a skin-tone modifier
        {ones(511) + QStringLiteral(" \U0001F3FD "), failure(Error::invalid)},        // 513
        {ones(513), failure(Error::invalid)},
        {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467+1"), failure(Error::invalid)},
    };
    for (const Case& c : cases) {
        const std::optional<Outcome> outcome = CalculatorExpression::evaluate(c.text);
        ASSERT_TRUE(outcome) << c.text.toStdString();
        EXPECT_EQ(outcome->value, c.expected.value) << c.text.toStdString();
        EXPECT_EQ(outcome->error, c.expected.error) << c.text.toStdString();
    }
}

TEST(CalculatorExpression, BlankTextIsNotEvaluated)
{
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\n\t\u00a0\u2028\u3000")})
        EXPECT_FALSE(CalculatorExpression::evaluate(text)) << text.toStdString();
}

TEST(CalculatorExpression, ProcessLocaleChangesNeitherParsingNorFormatting)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "the test's German locale is missing (LOCPATH)";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the locale writes a decimal comma";

    const std::vector<Case> cases = {
        {"0.1+0.2", value("0.3")},
        {"1.5*3", value("4.5")},
        {"2/3", value("0.666666666667")},
        {"1e-400", value("0")},
        {"1e999", failure(Error::invalid)},
        {"1,5", failure(Error::invalid)},
    };
    for (const Case& c : cases) {
        const std::optional<Outcome> outcome = CalculatorExpression::evaluate(c.text);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, c.expected) << c.text.toStdString();
    }
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace korvel
