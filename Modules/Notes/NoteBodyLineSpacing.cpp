/*
 * Keeps a line distance on the blocks of a text document. A new document or a new spacing goes
 * over the whole text, while an edit goes over just the range it changed. Setting a block format
 * is itself a change that reports back through contentsChange; the nested call ends at once
 * because it finds the blocks already spaced.
 */
#include "Modules/Notes/NoteBodyLineSpacing.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace korvel {

namespace {
bool hasSpacing(const QTextBlock& block, qreal spacing)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.lineHeightType() == QTextBlockFormat::LineDistanceHeight && format.lineHeight() == spacing;
}
} // namespace

void applyLineSpacing(QTextDocument& document, qreal spacing, int from, int to)
{
    const QTextBlock first = document.findBlock(from);
    // An end position past the last block gives an invalid block, and the loop then runs to the
    // end of the document.
    const QTextBlock last = to < 0 ? document.lastBlock() : document.findBlock(to);
    QList<int> unspaced;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!hasSpacing(block, spacing))
            unspaced.append(block.position());
        if (block == last)
            break;
    }
    // Leaving here opens no edit block when there is nothing to change.
    if (unspaced.isEmpty())
        return;
    // With nothing to undo (fresh text) the spacing is no step of its own; otherwise it
    // joins the edit that made the blocks, so one undo takes both back.
    const bool fresh = document.isUndoRedoEnabled() && document.availableUndoSteps() == 0
                       && document.availableRedoSteps() == 0;
    // Switching undo off clears the history, which is why both stacks must be empty first.
    if (fresh)
        document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.joinPreviousEditBlock();
    QTextBlockFormat spaced;
    spaced.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    for (const int position : unspaced) {
        cursor.setPosition(position);
        cursor.mergeBlockFormat(spaced);
    }
    cursor.endEditBlock();
    if (fresh)
        document.setUndoRedoEnabled(true);
}

void NoteBodyLineSpacing::setDocument(QQuickTextDocument* document)
{
    if (m_document == document)
        return;
    disconnect(m_changes);
    m_document = document;
    if (document && document->textDocument()) {
        QTextDocument* text = document->textDocument();
        // m_spacing is read at each change, so a new spacing needs no new connection.
        m_changes = connect(text, &QTextDocument::contentsChange, this, [this, text](int position, int, int added) {
            applyLineSpacing(*text, m_spacing, position, position + added);
        });
    }
    applyAll();
    emit documentChanged();
}

void NoteBodyLineSpacing::setSpacing(qreal spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    applyAll();
    emit spacingChanged();
}

void NoteBodyLineSpacing::applyAll()
{
    if (m_document && m_document->textDocument())
        applyLineSpacing(*m_document->textDocument(), m_spacing);
}

} // namespace korvel

#include "moc_NoteBodyLineSpacing.cpp"
