/*
 * Turns feed text into items ready for use. Only a wrong outer shape fails the whole feed; each
 * entry is decoded on its own and dropped when a field does not fit, so one bad entry does not
 * hide the others. Digests and signatures are checked for form here, not against an archive.
 */
#include "Platform/Updater/UpdateFeed.h"

#include "Core/Json.h"

namespace korvel {

namespace {

std::optional<QByteArray> hexDigest(const QString& text)
{
    if (text.size() != 64)
        return std::nullopt;
    // QByteArray::fromHex skips characters that are not hex digits, so without this loop a
    // malformed text would yield a shorter digest instead of none. 64 digits make the 32 bytes.
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

std::optional<SignedUpdateItem> decodeItem(const Json& object, const QString& architecture)
{
    if (!object.is_object())
        return std::nullopt;
    // The json helpers report a missing or mistyped field by throwing, which the handler turns
    // into a skipped item.
    try {
        SignedUpdateItem decoded;
        decoded.item.displayVersion = json::requiredString(object, "displayVersion");
        decoded.item.buildVersion = json::requiredString(object, "buildVersion");
        decoded.architecture = json::requiredString(object, "architecture");
        decoded.url = QUrl(json::requiredString(object, "url"), QUrl::StrictMode);
        decoded.length = json::requiredInteger(object, "length");
        const std::optional<QByteArray> digest = hexDigest(json::requiredString(object, "sha256"));
        // The default decoding ignores illegal characters; this option makes them an error, so a
        // damaged signature is refused here.
        const auto signature = QByteArray::fromBase64Encoding(json::requiredString(object, "signature").toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
        if (decoded.architecture != architecture || decoded.item.buildVersion.isEmpty() || !decoded.url.isValid()
            || decoded.url.isRelative() || decoded.length <= 0 || !digest || !signature
            || signature.decoded.size() != 64)
            return std::nullopt;
        decoded.sha256 = *digest;
        decoded.signature = signature.decoded;
        return decoded;
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<std::vector<SignedUpdateItem>> parseUpdateFeed(const QByteArray& text, const QString& architecture)
{
    const std::optional<Json> feed = parseJson(text);
    // An empty "items" array passes and gives an empty list, which callers can tell from the none
    // of a text that is no feed.
    if (!feed || !feed->is_object() || !feed->contains("items") || !(*feed)["items"].is_array())
        return std::nullopt;
    std::vector<SignedUpdateItem> items;
    for (const Json& object : (*feed)["items"])
        if (std::optional<SignedUpdateItem> item = decodeItem(object, architecture))
            items.push_back(std::move(*item));
    return items;
}

QString updateArchitecture()
{
    // Fixed when the program is compiled, so it names the build's architecture and not one
    // detected at run time.
    return QStringLiteral(KORVEL_UPDATE_ARCHITECTURE);
}

} // namespace korvel
