#pragma once
// A text as an X11 selection owner sends it, in the encoding its answer's type names:
// UTF8_STRING is UTF-8; COMPOUND_TEXT is converted by Xlib; STRING, TEXT and any other type
// name no other encoding and are Latin-1, as the X11 conventions define.

#include <QByteArray>

namespace korvel {

// The text's UTF-8, NUL bytes kept (COMPOUND_TEXT's separators of its elements too); empty
// when a compound text cannot be converted.
QByteArray utf8FromX11Text(const QByteArray& bytes, const QByteArray& encoding);

} // namespace korvel
