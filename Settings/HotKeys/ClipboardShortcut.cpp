/*
 * Converts shortcuts between key events, display text, X11-style keysyms and stored JSON. One
 * table links key codes to characters and is searched in both directions, so a key outside it
 * cannot be recorded from an event. The key code is what identifies the key; the text in key
 * serves the label. Modifiers are kept as the class's own bits and translated at the edges, from
 * Qt flags on the way in and to hot key flags on the way out.
 */
#include "Settings/HotKeys/ClipboardShortcut.h"

#include <QStringList>

#include <array>
#include <limits>

namespace korvel {

namespace {

struct KeyEntry {
    std::uint32_t keyCode;
    char character; // the key's keysym is this character's code (Latin-1 keysyms equal their code)
};

// The keys that type a character on a US layout, by their Apple key codes.
constexpr std::array<KeyEntry, 48> kKeys{{
    {0, 'a'},   {1, 's'},   {2, 'd'},   {3, 'f'},   {4, 'h'},   {5, 'g'},   {6, 'z'},   {7, 'x'},
    {8, 'c'},   {9, 'v'},   {11, 'b'},  {12, 'q'},  {13, 'w'},  {14, 'e'},  {15, 'r'},  {16, 'y'},
    {17, 't'},  {18, '1'},  {19, '2'},  {20, '3'},  {21, '4'},  {22, '6'},  {23, '5'},  {24, '='},
    {25, '9'},  {26, '7'},  {27, '-'},  {28, '8'},  {29, '0'},  {30, ']'},  {31, 'o'},  {32, 'u'},
    {33, '['},  {34, 'i'},  {35, 'p'},  {37, 'l'},  {38, 'j'},  {39, '\''}, {40, 'k'},  {41, ';'},
    {42, '\\'}, {43, ','},  {44, '/'},  {45, 'n'},  {46, 'm'},  {47, '.'},  {49, ' '},  {50, '`'},
}};

} // namespace

// Returns 0 for a code outside the table. No entry has the character 0, so this cannot be mistaken
// for a key.
std::uint32_t keysymForKeyCode(std::uint32_t keyCode)
{
    for (const KeyEntry& entry : kKeys) {
        if (entry.keyCode == keyCode)
            return std::uint32_t(static_cast<unsigned char>(entry.character));
    }
    return 0;
}

// Here 0 is a valid result, the code of 'a', so a missing key needs an empty optional. Only
// unshifted characters match: 97 ('a') is found, 65 ('A') is not.
std::optional<std::uint32_t> keyCodeForKeysym(std::uint32_t keysym)
{
    for (const KeyEntry& entry : kKeys) {
        if (std::uint32_t(static_cast<unsigned char>(entry.character)) == keysym)
            return entry.keyCode;
    }
    return std::nullopt;
}

std::optional<ClipboardShortcut> ClipboardShortcut::fromKeyEvent(std::uint32_t baseKeysym,
                                                                 Qt::KeyboardModifiers modifiers)
{
    // Shift alone is not enough, since such a shortcut would take over ordinary typing of
    // capitals.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    const auto keyCode = keyCodeForKeysym(baseKeysym);
    if (!keyCode)
        return std::nullopt;
    ClipboardShortcut shortcut;
    shortcut.keyCode = *keyCode;
    // The lookup above succeeded, so the keysym is a plain character code and converts directly:
    // 99 becomes 'c' and then "C".
    shortcut.key = QString(QChar(char16_t(baseKeysym))).toUpper();
    if (modifiers & Qt::ControlModifier)
        shortcut.modifiers |= kControl;
    if (modifiers & Qt::AltModifier)
        shortcut.modifiers |= kOption;
    if (modifiers & Qt::ShiftModifier)
        shortcut.modifiers |= kShift;
    if (modifiers & Qt::MetaModifier)
        shortcut.modifiers |= kCommand;
    return shortcut;
}

// The order of the modifiers is fixed, whatever order they were pressed in, as in "Ctrl+Shift+C".
QString ClipboardShortcut::label() const
{
    QStringList parts;
    if (modifiers & kControl)
        parts << QStringLiteral("Ctrl");
    if (modifiers & kOption)
        parts << QStringLiteral("Alt");
    if (modifiers & kShift)
        parts << QStringLiteral("Shift");
    if (modifiers & kCommand)
        parts << QStringLiteral("Super");
    // A bare space would be invisible at the end of the label, so it is spelled out.
    parts << (key == QLatin1String(" ") ? QStringLiteral("Space") : key);
    return parts.join(QLatin1Char('+'));
}

// Derived from the key code, not the label text; it is 0 if a decoded shortcut holds a code
// outside the table.
std::uint32_t ClipboardShortcut::keysym() const { return keysymForKeyCode(keyCode); }

HotKeyModifiers ClipboardShortcut::hotKeyModifiers() const
{
    HotKeyModifiers result;
    result.setFlag(HotKeyModifier::control, modifiers & kControl);
    result.setFlag(HotKeyModifier::alt, modifiers & kOption);
    result.setFlag(HotKeyModifier::shift, modifiers & kShift);
    result.setFlag(HotKeyModifier::super, modifiers & kCommand);
    return result;
}

// No shortcut is written as an explicit null, which decodeStoredShortcut can tell apart from
// malformed data.
Json storedShortcut(const std::optional<ClipboardShortcut>& shortcut)
{
    if (!shortcut)
        return Json(nullptr);
    Json object = Json::object();
    object["keyCode"] = shortcut->keyCode;
    object["modifiers"] = shortcut->modifiers;
    object["key"] = toStdString(shortcut->key);
    return object;
}

// The outer optional tells whether the data was readable, the inner one whether a shortcut is set.
// Callers must check the outer one first.
std::optional<std::optional<ClipboardShortcut>> decodeStoredShortcut(const Json& stored)
{
    // The typed empty value fills the outer optional; std::nullopt here would report the data as
    // malformed.
    if (stored.is_null())
        return std::optional<ClipboardShortcut>();
    if (!stored.is_object())
        return std::nullopt;
    // Values are read as 64-bit and checked before narrowing; otherwise 4294967296 would wrap to 0
    // and become the key 'a'.
    const auto fits = [](qint64 value) {
        return value >= 0 && value <= qint64(std::numeric_limits<std::uint32_t>::max());
    };
    try {
        const qint64 keyCode = json::requiredInteger(stored, "keyCode");
        const qint64 modifiers = json::requiredInteger(stored, "modifiers");
        const QString key = json::requiredString(stored, "key");
        if (!fits(keyCode) || !fits(modifiers))
            return std::nullopt;
        return std::optional<ClipboardShortcut>(ClipboardShortcut{std::uint32_t(keyCode), std::uint32_t(modifiers), key});
    } catch (const JsonDecodeError&) {
        // A field that fails to decode rejects the whole shortcut, so no half-filled one is
        // returned.
        return std::nullopt;
    }
}

} // namespace korvel
