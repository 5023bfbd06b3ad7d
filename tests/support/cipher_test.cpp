/*
 * Checks the cipher layer: the byte stream cipher against fixed outputs, crypt as a self-inverse
 * QString wrapper, hex text conversion, and the refusal of characters outside Latin-1. Refused
 * text is not replaced with something else: the call fails and shows a box through the prompter
 * that RecordingPorts records.
 */
#include "support/cipher.h"

#include "common/recorders.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quorvel;

// Two fixed plaintext and key pairs, each with its expected hex output, pin CryptBytes to the
// standard RC4 keystream.
TEST(Rc4, PublishedTestVectors) {
    EXPECT_EQ(CryptBytes("Plaintext", "Key").toHex(), QByteArray("bbf316e8d940af0ad3"));
    EXPECT_EQ(CryptBytes("Attack at dawn", "Secret").toHex(),
              QByteArray("45a01f645fc35b383552544b9bf5"));
}

TEST(Crypt, IsItsOwnInverseWithTheFixedKeyPartAfterTheCallerKey) {
    // All 256 Latin-1 code points go through, so every byte value crosses the cipher and must come
    // back unchanged on the second pass.
    QString all;
    for (int c = 0; c < 256; ++c)
        all += QChar(c);
    const QString once = crypt(all, "abc");
    EXPECT_NE(once, all);
    EXPECT_EQ(crypt(once, "abc"), all);
    // Empty text gives empty output, whatever the key.
    EXPECT_TRUE(quorvel::crypt(QString(), "key").isEmpty());
    // The key is the caller's text followed by the reversed stored part, so an
    // empty key still enciphers.
    EXPECT_EQ(quorvel::crypt(QString("secret"), "k").toLatin1(),
              CryptBytes("secret", "klarchmoist"));
    EXPECT_EQ(quorvel::crypt(QString("secret"), "").toLatin1(), CryptBytes("secret", "larchmoist"));
}

TEST(HexText, PairsOddLengthNonHexAndEncipheredRoundTrip) {
    EXPECT_EQ(HexToText("414243"), QString("ABC"));
    // An odd trailing digit is read on its own, so "4" becomes the character with code 4.
    EXPECT_EQ(HexToText("41424"), QString("AB") + QChar(4));
    // A pair that is not hex, such as "zz", becomes code 0 rather than failing the whole text.
    EXPECT_EQ(HexToText("zz41"), QString(QChar(0)) + "A");
    EXPECT_EQ(HexToText(""), QString());
    EXPECT_EQ(TextToHex(QString("AB") + QChar(0xFF)), QString("4142FF"));
    const QString hex = EncryptHex("s3cr&t pass", "tlu");
    // EncryptHex writes only uppercase hex digits.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(hex).hasMatch()) << hex.toStdString();
    EXPECT_EQ(DecryptHex(hex, "tlu"), QString("s3cr&t pass"));
}

TEST(Crypt, CharactersBeyondLatin1AreRefusedNotTurnedIntoQuestionMarks) {
    quorvel::testing::RecordingPorts ports;
    const QString euro = QString::fromUtf8("pa\u20acss");
    // The euro sign is not silently turned into "?", so the refused output differs from the output
    // for "pa?ss".
    EXPECT_NE(EncryptHex(euro, "tlu"), EncryptHex("pa?ss", "tlu"));
    // crypt refuses by returning an empty string.
    EXPECT_EQ(quorvel::crypt(euro, "tlu"), QString());
    // Two refusals give two boxes, neither of them timed; the first names the character, its code
    // 8364 and, after CR LF, crypt.
    ASSERT_EQ(ports.prompter.shown.size(), 2u); // one box for each refused call
    EXPECT_EQ(ports.prompter.shown[0].message,
              QString::fromUtf8("The text cannot be enciphered: its character \"\u20ac\" (code "
                                "8364) is not one of the 256 Latin-1 characters the cipher "
                                "carries\r\ncrypt"));
    EXPECT_FALSE(ports.prompter.shown[0].timed);
    // A character outside the basic plane is named whole.
    EXPECT_TRUE(Uncipherable(QString::fromUtf8("\U0001F600")).contains("(code 128512)"));
    // Latin-1 text, the only kind older files hold, still goes both ways.
    const QString latin1 = QString::fromUtf8("p\u00e4\u00df\u00ff");
    // Uncipherable returns empty text when every character has a code up to 255, as ä, ß and ÿ do.
    EXPECT_TRUE(Uncipherable(latin1).isEmpty());
    EXPECT_EQ(DecryptHex(EncryptHex(latin1, "tlu"), "tlu"), latin1);
    // The Latin-1 round trip adds no further box.
    EXPECT_EQ(ports.prompter.shown.size(), 2u);
}
