/*
 * Tests Ed25519 verification, reading a public key from PEM, and SHA-256 hashing in pieces. Known
 * vectors first tie both the test key pair and the verifier to fixed values, so that the two
 * cannot agree merely by sharing a mistake. A key pair then signs the bytes of a larger file,
 * which is verified by its path.
 */
#include "Platform/Updater/UpdateVerification.h"
#include "tests/Platform/Updater/UpdateFixtures.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvel {
namespace {

// fromHex() skips characters that are not hex digits, so a typing slip in a vector changes the
// bytes without an error here. Empty text gives an empty array, which the first vector uses as its
// message.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

TEST(UpdateVerification, Ed25519MatchesTheStandardTestVectors)
{
    struct Vector {
        const char* secret;
        const char* publicKey;
        const char* message;
        const char* signature;
    };
    const Vector vectors[] = {
        {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
         "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
        {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
         "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
         "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
        {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
         "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
         "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a"},
        {"833fe62409237b9d62ec77587520911e9a759cec1d19755b7da901b96dca3d42",
         "ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f",
         "dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b58909351fc9ac90b3ecfdfbc7c66431e0303dca179c138ac17ad9bef1177331a704"},
    };
    for (const Vector& v : vectors) {
        const QByteArray publicKey = hex(v.publicKey);
        const QByteArray message = hex(v.message);
        const QByteArray signature = hex(v.signature);
        // Ed25519 signing uses no random input, so the same secret and message give the same
        // signature and the result can be compared byte for byte.
        const test::Ed25519KeyPair pair(hex(v.secret));
        EXPECT_EQ(pair.publicKey(), publicKey) << v.publicKey;
        EXPECT_EQ(pair.sign(message), signature) << v.publicKey;
        EXPECT_TRUE(verifyEd25519(publicKey, message, signature)) << v.publicKey;

        // Any flipped bit of the signature, the message or the key fails.
        QByteArray badSignature = signature;
        // The XOR flips the lowest bit of one byte. It yields an int, hence the cast back to char.
        badSignature[5] = char(badSignature[5] ^ 0x01);
        EXPECT_FALSE(verifyEd25519(publicKey, message, badSignature)) << v.publicKey;
        // A byte is appended here instead of a bit flipped, which also works for the empty
        // message.
        EXPECT_FALSE(verifyEd25519(publicKey, message + 'x', signature)) << v.publicKey;
        QByteArray badKey = publicKey;
        badKey[0] = char(badKey[0] ^ 0x01);
        EXPECT_FALSE(verifyEd25519(badKey, message, signature)) << v.publicKey;
        // A signature has 64 bytes; one that is a byte short must give false as well.
        EXPECT_FALSE(verifyEd25519(publicKey, message, signature.left(63))) << v.publicKey;
    }
}

TEST(UpdateVerification, FileSignaturesAndPemKeysAndStreamedHashes)
{
    const test::Ed25519KeyPair key;
    EXPECT_EQ(ed25519PublicKeyFromPem(key.publicKeyPem()), key.publicKey());
    // The PEM frame is well formed, but its four base64 characters hold only three bytes, far
    // fewer than the 32 of a key.
    EXPECT_FALSE(ed25519PublicKeyFromPem("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));

    QTemporaryDir folder;
    const QByteArray bytes(300000, 'k');
    QFile file(folder.filePath(QStringLiteral("archive")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The file is verified by name below, so its buffered bytes must be on disk first.
    file.close();
    EXPECT_TRUE(verifyFileEd25519(key.publicKey(), file.fileName(), key.sign(bytes)));
    // A signature over only the first 1000 bytes must fail, so the verifier has to take in the
    // whole file.
    EXPECT_FALSE(verifyFileEd25519(key.publicKey(), file.fileName(), key.sign(bytes.left(1000))));
    // A file that cannot be opened counts as not verified.
    EXPECT_FALSE(verifyFileEd25519(key.publicKey(), folder.filePath(QStringLiteral("missing")), key.sign(bytes)));

    Sha256 hash;
    // 300000 bytes make 42 pieces of 7000 and a last one of 6000, which std::min keeps within the
    // array. 7000 is no multiple of SHA-256's 64-byte block, so the hash must carry a part block
    // from one add() to the next.
    for (qsizetype at = 0; at < bytes.size(); at += 7000)
        hash.add(QByteArrayView(bytes.constData() + at, std::min<qsizetype>(7000, bytes.size() - at)));
    EXPECT_EQ(hash.finish(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

} // namespace
} // namespace korvel
