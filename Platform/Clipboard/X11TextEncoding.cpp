#include "Platform/Clipboard/X11TextEncoding.h"

#include <QString>

// Xlib last: its macros clash with Qt names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace korvel {

namespace {

// Xlib's conversion asks the X server for the names of encodings: a display of its own, for
// the rare owner that offers nothing else.
QByteArray utf8FromCompoundText(const QByteArray& bytes)
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return {};
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData()));
    property.encoding = XInternAtom(display.get(), "COMPOUND_TEXT", False);
    property.format = 8;
    property.nitems = static_cast<unsigned long>(bytes.size());
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters without a form in UTF-8, drawn as a stand-in.
    if (Xutf8TextPropertyToTextList(display.get(), &property, &list, &count) < 0)
        return {};
    QByteArray text;
    for (int index = 0; index < count; ++index) {
        if (index > 0)
            text.append('\0');
        text.append(list[index]);
    }
    XFreeStringList(list);
    return text;
}

} // namespace

QByteArray utf8FromX11Text(const QByteArray& bytes, const QByteArray& encoding)
{
    if (encoding == "UTF8_STRING")
        return bytes;
    if (encoding == "COMPOUND_TEXT")
        return utf8FromCompoundText(bytes);
    return QString::fromLatin1(bytes).toUtf8();
}

} // namespace korvel
