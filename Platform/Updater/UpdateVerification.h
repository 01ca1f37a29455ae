#pragma once
// The checks a downloaded release passes before anything of it is unpacked: its SHA-256,
// computed while it streams in, and an Ed25519 signature over its bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace korvel {

// SHA-256 fed piece by piece.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView bytes);
    // The 32-byte digest; the hash cannot be fed afterwards.
    QByteArray finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The 32 raw bytes of an Ed25519 public key given as PEM ("BEGIN PUBLIC KEY"); none when the
// text holds no Ed25519 public key.
std::optional<QByteArray> ed25519PublicKeyFromPem(const QByteArray& pem);

// Whether `signature` (64 raw bytes) signs `message` under the raw 32-byte `publicKey`.
bool verifyEd25519(const QByteArray& publicKey, QByteArrayView message, const QByteArray& signature);

// Whether `signature` signs the whole file at `path`; the file is mapped, not read into memory.
bool verifyFileEd25519(const QByteArray& publicKey, const QString& path, const QByteArray& signature);

} // namespace korvel
