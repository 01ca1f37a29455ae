/*
 * Turns keypad keys and text edits into an expression, evaluates it and records results in a
 * bounded history. The m_evaluated flag links these steps: calculate and chooseHistoryEntry set
 * it, and the next key in enter reads it to decide between continuing from the result and starting
 * anew. State changes go through the setters, which signal only real changes.
 */
#include "Modules/Calculator/CalculatorStoreModel.h"

#include "Core/Text/Graphemes.h"
#include "Modules/Calculator/CalculatorExpression.h"

#include <QVariantMap>

namespace korvel {

namespace {
// Keys that, right after "=", continue from the result instead of starting anew.
bool continuesResult(const QString& key)
{
    // These are the keypad's own symbols. After a result of 12, "+" gives "12+", while "5" gives
    // just "5".
    static const QStringList operators = {QStringLiteral("+"), QStringLiteral("−"), QStringLiteral("×"),
                                          QStringLiteral("÷"), QStringLiteral("%")};
    return operators.contains(key);
}
} // namespace

CalculatorStoreModel::CalculatorStoreModel(std::shared_ptr<ClipboardWriter> clipboard, QObject* parent)
    : CalculatorStore(parent), m_clipboard(std::move(clipboard))
{
}

CalculatorStoreModel::~CalculatorStoreModel() = default;

void CalculatorStoreModel::enter(const QString& key)
{
    setError({});
    if (key == QStringLiteral("AC")) {
        setExpression({});
        setResult(QStringLiteral("0"));
        m_evaluated = false;
        return;
    }
    if (key == QStringLiteral("⌫")) {
        if (!m_expression.isEmpty()) {
            // Removes a whole grapheme cluster, which may span several UTF-16 units, so no half
            // character remains.
            const QStringList characters = graphemes(m_expression);
            setExpression(m_expression.chopped(characters.last().size()));
        }
        m_evaluated = false;
        return;
    }
    if (key == QStringLiteral("=")) {
        calculate();
        return;
    }
    QString expression = m_expression;
    if (m_evaluated) {
        expression = continuesResult(key) ? m_result : QString();
        m_evaluated = false;
    }
    // At the limit the key is dropped, but the expression is still set because it may just have
    // been replaced by the result.
    if (graphemeCount(expression) < CalculatorExpression::maximumLength)
        expression += key;
    setExpression(expression);
}

void CalculatorStoreModel::calculate()
{
    const std::optional<CalculatorExpression::Outcome> outcome = CalculatorExpression::evaluate(m_expression);
    if (!outcome)
        return;
    if (outcome->error) {
        // The expression and the last result stay as they were, so the user can correct the input.
        setError(CalculatorExpression::errorDescription(*outcome->error));
        return;
    }
    // Must precede the comparison below, which reads the new m_result.
    setResult(outcome->value);
    const std::vector<CalculatorResult>& past = history();
    // Repeating the newest calculation adds no second row; an equal entry further down does not
    // prevent one.
    if (past.empty() || past.front().expression != m_expression || past.front().value != m_result) {
        std::vector<CalculatorResult> next;
        next.reserve(past.size() + 1);
        next.push_back({QUuid::createUuid(), m_expression, m_result});
        // Keeps at most 29 earlier rows beside the new one, 30 in all. The rows are copied into a
        // new vector because past refers to the model's own rows, which setRows replaces.
        next.insert(next.end(), past.begin(), past.begin() + std::ptrdiff_t(std::min<size_t>(past.size(), historyLimit - 1)));
        m_history.setRows(std::move(next));
    }
    setError({});
    m_evaluated = true;
}

void CalculatorStoreModel::copyResult()
{
    // Without a clipboard writer, copying does nothing.
    if (m_clipboard)
        m_clipboard->write({{kPlainTextMimeType, m_result.toUtf8()}});
}

void CalculatorStoreModel::edit(const QString& text)
{
    // Cuts at the limit evaluate applies, between grapheme clusters.
    setExpression(graphemePrefix(text, CalculatorExpression::maximumLength));
    m_evaluated = false;
    setError({});
}

void CalculatorStoreModel::chooseHistoryEntry(int index)
{
    if (index < 0 || size_t(index) >= history().size())
        return;
    const QString value = history()[size_t(index)].value;
    setExpression(value);
    setResult(value);
    setError({});
    // Treats the chosen value like a fresh result, so an operator continues from it and a digit
    // replaces it.
    m_evaluated = true;
}

void CalculatorStoreModel::setExpression(const QString& expression)
{
    if (m_expression == expression)
        return;
    m_expression = expression;
    emit expressionChanged();
}

void CalculatorStoreModel::setResult(const QString& result)
{
    if (m_result == result)
        return;
    m_result = result;
    emit resultChanged();
}

void CalculatorStoreModel::setError(const QString& error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

} // namespace korvel

#include "moc_CalculatorStoreModel.cpp"
