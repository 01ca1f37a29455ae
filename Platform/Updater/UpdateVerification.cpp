/*
 * Wraps OpenSSL for the two checks an archive needs. The digest is built up piece by piece, so it
 * can follow a stream, while a signature is verified over the whole message at once. Keys travel
 * as 32 raw bytes: the PEM reader produces them and verifyEd25519 turns them back into an OpenSSL
 * key at each call.
 */
#include "Platform/Updater/UpdateVerification.h"

#include "Core/RegularFile.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace korvel {

// Owns the digest context for the life of the Sha256 object and frees it with it.
struct Sha256::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : m_state(std::make_unique<State>())
{
    EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr);
}

// Defaulted here, where State is complete, because destroying m_state needs State's destructor.
Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes)
{
    EVP_DigestUpdate(m_state->context, bytes.data(), std::size_t(bytes.size()));
}

// Ends the digest: the context takes no more bytes and no second finish without a new
// initialisation, so each object serves one message.
QByteArray Sha256::finish()
{
    // The buffer has room for OpenSSL's largest digest and is cut to the length reported, 32 bytes
    // for SHA-256.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_state->context, reinterpret_cast<unsigned char*>(digest.data()), &length);
    digest.truncate(qsizetype(length));
    return digest;
}

std::optional<QByteArray> ed25519PublicKeyFromPem(const QByteArray& pem)
{
    // The BIO reads from pem's own memory without copying it, so pem has to stay unchanged until
    // BIO_free.
    BIO* input = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    if (!input)
        return std::nullopt;
    EVP_PKEY* key = PEM_read_bio_PUBKEY(input, nullptr, nullptr, nullptr);
    BIO_free(input);
    if (!key)
        return std::nullopt;
    std::optional<QByteArray> raw;
    // A PEM public key can be of another type, such as RSA; that gives none.
    if (EVP_PKEY_get_id(key) == EVP_PKEY_ED25519) {
        QByteArray bytes(32, Qt::Uninitialized);
        std::size_t length = std::size_t(bytes.size());
        if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(bytes.data()), &length) == 1
            && length == 32)
            raw = bytes;
    }
    EVP_PKEY_free(key);
    return raw;
}

bool verifyEd25519(const QByteArray& publicKey, QByteArrayView message, const QByteArray& signature)
{
    // The key is passed on below with a fixed length of 32, so a shorter array would be read past
    // its end.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(publicKey.constData()), 32);
    if (!key)
        return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 hashes the message itself, so no digest is named and the message goes in whole.
    const bool valid = context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1
                       && EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.constData()),
                                           std::size_t(signature.size()),
                                           reinterpret_cast<const unsigned char*>(message.data()),
                                           std::size_t(message.size()))
                              == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return valid;
}

bool verifyFileEd25519(const QByteArray& publicKey, const QString& path, const QByteArray& signature)
{
    RegularFileDescriptor opened(path);
    QFile file;
    if (!opened.handOverTo(file))
        return false;
    // An empty file cannot be mapped, so it is verified as an empty message, for which a valid
    // signature can exist.
    if (file.size() == 0)
        return verifyEd25519(publicKey, {}, signature);
    // The mapping presents the file as one continuous message, as Ed25519 needs, without reading
    // it into a buffer first.
    const uchar* bytes = file.map(0, file.size());
    if (!bytes)
        return false;
    const bool valid = verifyEd25519(publicKey, QByteArrayView(bytes, file.size()), signature);
    // Unmapped only after the verification, since the view passed to it points into the mapping.
    file.unmap(const_cast<uchar*>(bytes));
    return valid;
}

} // namespace korvel
