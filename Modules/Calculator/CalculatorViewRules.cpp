/*
 * Supplies the calculator view with its fixed texts, the keypad's order, each key's look and
 * spoken label, and the history toggle's animation values. Answers are worked out from the
 * arguments and constants alone, so the order of calls does not matter. The strings that keys()
 * returns are the ones keyLabel() and face() compare against, so the three must spell a symbol
 * with the same character. The one real calculation is the "=" key's text colour, which passes
 * through the OKLab helpers.
 */
#include "Modules/Calculator/CalculatorViewRules.h"

#include "Rendering/Design/Tokens/MotionCurve.h"

#include <QCoreApplication>

#include <cmath>

namespace korvel {

namespace {

// Stiffness and damping are both derived from this one curve, so replacing it keeps the pair
// matched.
constexpr SpringCurve toggleCurve = motion::screenChange;
constexpr double reducedToggleSeconds = motion::reducedScreenChangeSeconds;

QString translated(const char* text, const char* comment = nullptr)
{
    // The context is a fixed name, not this class's own: tr() would search under the class name
    // and miss translations filed under this one.
    return QCoreApplication::translate("CalculatorModuleView", text, comment);
}

// A colour in OKLab: lightness, then two colour axes that are both about 0 for white and greys.
struct Lab {
    double l, a, b;
};

// Undoes the sRGB transfer curve for one channel in 0 to 1. The straight part ends at 0.04045 /
// 12.92, about 0.00313, which is where encoded() switches too, so the two functions reverse each
// other.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double encoded(double c)
{
    // Rounding, or a mix that leaves the sRGB gamut, can put a channel slightly below 0 or above
    // 1; QColor's float channels are meant to stay within that range.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// sRGB to OKLab and back (Björn Ottosson's matrices).
Lab toOklab(const QColor& colour)
{
    const double r = linear(colour.redF()), g = linear(colour.greenF()), b = linear(colour.blueF());
    // Each row of factors adds up to 1, so white gives 1 for all three cube roots and ends as
    // lightness 1 with both colour axes at 0.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

QColor fromOklab(const Lab& lab, double alpha)
{
    // Cubing reverses the cube roots taken in toOklab(); the result is linear light, which
    // encoded() turns back into sRGB.
    const double l = std::pow(lab.l + 0.3963377774 * lab.a + 0.2158037573 * lab.b, 3);
    const double m = std::pow(lab.l - 0.1055613458 * lab.a - 0.0638541728 * lab.b, 3);
    const double s = std::pow(lab.l - 0.0894841775 * lab.a - 1.2914855480 * lab.b, 3);
    return QColor::fromRgbF(float(encoded(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s)),
                            float(encoded(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s)),
                            float(encoded(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)), float(alpha));
}

} // namespace

QStringList CalculatorViewRules::keys() const
{
    // Twenty keys at four to a row make five rows, so inserting one shifts those after it into
    // other columns. Divide, multiply and minus are the typographic signs, not "/", "*" and the
    // ASCII hyphen.
    return {
        QStringLiteral("AC"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("÷"),
        QStringLiteral("7"),  QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("×"),
        QStringLiteral("4"),  QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("−"),
        QStringLiteral("1"),  QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("+"),
        QStringLiteral("%"),  QStringLiteral("0"), QStringLiteral("."), QStringLiteral("="),
    };
}

QString CalculatorViewRules::historyTitle() const { return translated("History"); }
QString CalculatorViewRules::deleteLabel() const { return translated("Delete last character"); }
QString CalculatorViewRules::copyLabel() const { return translated("Copy result"); }
QString CalculatorViewRules::fieldLabel() const { return translated("Calculation expression"); }
QString CalculatorViewRules::fieldHint() const { return translated("Type an expression and press Return"); }
QString CalculatorViewRules::emptyHistory() const { return translated("No calculations yet."); }
double CalculatorViewRules::toggleSpring() const { return quickSpringStiffness(toggleCurve); }
double CalculatorViewRules::toggleDamping() const { return quickSpringDamping(toggleCurve); }
// Rounds instead of cutting off, so a product that lands just under a whole number does not lose a
// millisecond.
int CalculatorViewRules::reducedToggleMilliseconds() const { return int(std::lround(reducedToggleSeconds * 1000)); }

QString CalculatorViewRules::keyLabel(const QString& key) const
{
    if (key == QStringLiteral("AC"))
        return translated("Clear calculation", "Accessibility label for the calculator AC key");
    if (key == QStringLiteral("%"))
        return translated("Percent, divide by one hundred", "Accessibility label for the calculator % key");
    if (key == QStringLiteral("÷"))
        return translated("Divide", "Accessibility label for the calculator ÷ key");
    if (key == QStringLiteral("×"))
        return translated("Multiply", "Accessibility label for the calculator × key");
    if (key == QStringLiteral("−"))
        return translated("Subtract", "Accessibility label for the calculator − key");
    if (key == QStringLiteral("+")) // the comment keeps it apart from an "Add" button's text
        return translated("Add", "Accessibility label for the calculator + key (the arithmetic operation, not the Add button)");
    if (key == QStringLiteral("="))
        return translated("Equals", "Accessibility label for the calculator = key");
    if (key == QStringLiteral("("))
        return translated("Open parenthesis", "Accessibility label for the calculator ( key");
    if (key == QStringLiteral(")"))
        return translated("Close parenthesis", "Accessibility label for the calculator ) key");
    if (key == QStringLiteral("."))
        return translated("Decimal point", "Accessibility label for the calculator . key");
    // A symbol without a branch above also comes back unchanged, so a new operator key needs its
    // own branch to get a spoken name.
    return key;
}

CalculatorViewRules::Face CalculatorViewRules::face(const QString& key) const
{
    if (key == QStringLiteral("="))
        return EqualsFace;
    if (key == QStringLiteral("AC"))
        return ClearFace;
    // "%" counts as an operator here, while the parentheses and the decimal point share the
    // digits' plain face.
    static const QStringList operators = {QStringLiteral("÷"), QStringLiteral("×"), QStringLiteral("−"),
                                          QStringLiteral("+"), QStringLiteral("%")};
    return operators.contains(key) ? OperatorFace : PlainFace;
}

QColor CalculatorViewRules::equalsTextColor(const QColor& accent) const
{
    const Lab white = toOklab(Qt::white);
    const Lab target = toOklab(accent);
    // Each component moves a fifth of the way from white: an accent of lightness 0.5 gives 1 +
    // (0.5 - 1) * 0.2 = 0.9. The accent's own alpha is dropped and the result is opaque.
    constexpr double t = 0.2;
    return fromOklab({white.l + (target.l - white.l) * t, white.a + (target.a - white.a) * t,
                      white.b + (target.b - white.b) * t},
                     1.0);
}

QString CalculatorViewRules::historyToggleLabel(bool showsHistory) const
{
    return showsHistory ? translated("Back to calculator") : translated("Show calculation history");
}

QString CalculatorViewRules::historyToggleHint(bool showsHistory) const
{
    return showsHistory ? translated("Back to calculator") : translated("History");
}

QString CalculatorViewRules::resultLabel(const QString& result) const { return translated("Result, %1").arg(result); }

QString CalculatorViewRules::historyEntryLabel(const QString& expression, const QString& value) const
{
    // Both values go in with one arg() call, which does not search inserted text again. Chained
    // calls would go wrong for "50%2" with value "1": the first gives "50%2, %2" and the second
    // turns that into "501, 1".
    return QStringLiteral("%1, %2").arg(expression, value);
}

} // namespace korvel

#include "moc_CalculatorViewRules.cpp"
