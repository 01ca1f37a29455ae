/*
 * Checks how a monitor's stored key is derived, from its EDID block or, separately, from its
 * description, and which connector names count as built in. The tests build small EDID blocks that
 * differ only in serial and model, then compare the keys they give. A key has to be repeatable
 * across runs, differ between monitors, and come back empty when the block cannot be used.
 */
#include "Platform/DisplayServer/DisplayKey.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace korvel {
namespace {

// A 128-byte EDID base block of one monitor model with the given serial number.
QByteArray edid(std::uint32_t serial, char model = 'A')
{
    QByteArray block(128, '\0');
    const unsigned char header[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
    for (int i = 0; i < 8; ++i)
        block[i] = char(header[i]);
    block[8] = 0x10, block[9] = 0xac, block[10] = model;
    // The serial is stored with its lowest byte first: 0x01020304 becomes 04 03 02 01 in bytes 12
    // to 15.
    for (int i = 0; i < 4; ++i)
        block[12 + i] = char((serial >> (8 * i)) & 0xff);
    // The last byte is the same for every serial and model, so two blocks differ only in the bytes
    // set from the arguments.
    block[127] = 0x5a;
    return block;
}

TEST(DisplayKey, EdidKeysAreStableUpperCaseUuids)
{
    const QString key = displayKeyFromEdid(edid(0x01020304), QStringLiteral("DP-1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"))
                    .match(key)
                    .hasMatch())
        << key.toStdString();
    // The same monitor keeps its key on another connector and in another run (a fixed namespace).
    EXPECT_EQ(displayKeyFromEdid(edid(0x01020304), QStringLiteral("HDMI-2")), key);
    // Pins the exact result for this input. Any change to the namespace or to the bytes that are
    // hashed shows up here, even when the keys still agree among themselves.
    EXPECT_EQ(key, QStringLiteral("36B4D47F-2F32-5544-A6BE-BCFF48E2B410")) << "keys stored by earlier runs must still match";
    // Extension blocks after the base block do not change it.
    EXPECT_EQ(displayKeyFromEdid(edid(0x01020304) + QByteArray(128, 'x'), QStringLiteral("DP-1")), key);
    EXPECT_NE(displayKeyFromEdid(edid(0x01020305), QStringLiteral("DP-1")), key);
    EXPECT_NE(displayKeyFromEdid(edid(0x01020304, 'B'), QStringLiteral("DP-1")), key);
}

// With serial 0 the two blocks are equal byte for byte, so only the connector can tell the
// monitors apart. With a real serial the connector leaves the key unchanged.
TEST(DisplayKey, TwoSerialZeroMonitorsGetTwoKeys)
{
    const QString left = displayKeyFromEdid(edid(0), QStringLiteral("DP-1"));
    const QString right = displayKeyFromEdid(edid(0), QStringLiteral("DP-2"));
    EXPECT_NE(left, right);
    EXPECT_EQ(displayKeyFromEdid(edid(0), QStringLiteral("DP-1")), left);
}

TEST(DisplayKey, WithoutEdid)
{
    EXPECT_TRUE(displayKeyFromEdid(QByteArray(), QStringLiteral("DP-1")).isEmpty());
    EXPECT_TRUE(displayKeyFromEdid(QByteArray(128, 'x'), QStringLiteral("DP-1")).isEmpty()) << "no EDID header";
    // The header and serial are good here, so the length of 100 bytes is the only reason for the
    // empty key.
    EXPECT_TRUE(displayKeyFromEdid(edid(7).left(100), QStringLiteral("DP-1")).isEmpty()) << "cut short";
    const QString key = displayKeyFromDescription("Dell", "U2720Q", "ABC123", "DP-1");
    // 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(key.size(), 36);
    EXPECT_EQ(key, key.toUpper());
    EXPECT_EQ(displayKeyFromDescription("Dell", "U2720Q", "ABC123", "DP-1"), key);
    EXPECT_NE(displayKeyFromDescription("Dell", "U2720Q", "ABC124", "DP-1"), key);
    // Fields do not run into each other.
    EXPECT_NE(displayKeyFromDescription("ab", "c", "", ""), displayKeyFromDescription("a", "bc", "", ""));
}

TEST(DisplayKey, BuiltInConnectors)
{
    for (const char* name : {"eDP-1", "eDP1", "LVDS-1", "DSI-1"})
        EXPECT_TRUE(isBuiltInConnector(QString::fromLatin1(name))) << name;
    // "DP-1" is also the tail of "eDP-1", so the names must be told apart by how they start.
    for (const char* name : {"DP-1", "HDMI-A-1", "screen", ""})
        EXPECT_FALSE(isBuiltInConnector(QString::fromLatin1(name))) << name;
}

} // namespace
} // namespace korvel
