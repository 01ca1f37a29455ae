/*
 * Turns a monitor's identity into a name-based UUID: the same input bytes hash to the same key, so
 * no key table is needed.
 */
#include "Platform/DisplayServer/DisplayKey.h"

#include "Core/Uuid.h"

#include <QUuid>

namespace korvel {

namespace {

// The namespace of Korvel's display keys; fixed for good, or every stored key changes.
const QUuid kDisplayNamespace("{6f1d3c2a-8b47-4e59-9a0c-2d7e5b13f846}");

constexpr unsigned char kEdidHeader[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};

} // namespace

QString displayKeyFromEdid(const QByteArray& edid, const QString& connector)
{
    // Anything shorter than one 128-byte block or without the fixed header yields an empty key,
    // which lets the caller fall back to a description.
    if (edid.size() < 128 || !edid.startsWith(QByteArray(reinterpret_cast<const char*>(kEdidHeader), 8)))
        return {};
    // Extension blocks stay out of the hash.
    const QByteArray base = edid.left(128);
    // The unsigned step keeps bytes from 0x80 up from sign-extending into the higher bits.
    const auto byte = [&base](int i) { return std::uint32_t(static_cast<unsigned char>(base[i])); };
    // Little-endian: bytes 01 02 00 00 give 0x0201, 513.
    const std::uint32_t serial = byte(12) | byte(13) << 8 | byte(14) << 16 | byte(15) << 24;
    QByteArray input = base;
    if (serial == 0)
        input += '\0' + connector.toUtf8();
    return uuidString(QUuid::createUuidV5(kDisplayNamespace, input));
}

QString displayKeyFromDescription(const QString& manufacturer, const QString& model, const QString& serialNumber,
                                  const QString& name)
{
    // The zero separator keeps "AB", "C" apart from "A", "BC".
    const QString input = QStringList{manufacturer, model, serialNumber, name}.join(QChar(0));
    return uuidString(QUuid::createUuidV5(kDisplayNamespace, input));
}

bool isBuiltInConnector(const QString& connector)
{
    for (const char* prefix : {"eDP", "LVDS", "DSI"}) {
        if (connector.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace korvel
