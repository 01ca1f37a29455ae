#pragma once
// Thumbnailer through the freedesktop.org thumbnail service on the session bus
// ("org.freedesktop.thumbnails.Thumbnailer1", offered by tumbler among others).

#include "Platform/Thumbnailer/Thumbnailer.h"

#include <chrono>
#include <memory>

namespace korvel {

class FreedesktopThumbnailer final : public Thumbnailer {
public:
    // A request without an answer within `timeLimit` gets nothing.
    explicit FreedesktopThumbnailer(std::chrono::milliseconds timeLimit = std::chrono::seconds(2));
    ~FreedesktopThumbnailer() override;

    void requestThumbnail(const QString& path, const QString& mimeType, int pixelSize, QObject* context,
                          std::function<void(std::optional<QImage>)> done) override;

    class Client;

private:
    std::unique_ptr<Client> m_client;
};

} // namespace korvel
