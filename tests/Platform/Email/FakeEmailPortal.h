#pragma once
// A stand-in for the desktop portal's Email interface on its own connection to the test
// session bus: it records every ComposeEmail call and answers with a request handle.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace korvel::test {

class FakeEmailPortalService;

class FakeEmailPortal {
public:
    struct Request {
        QString parentWindow;
        QStringList optionKeys; // sorted
        QString subject;
        QString body;
    };

    FakeEmailPortal();
    ~FakeEmailPortal();
    // The portal's name and object were taken on the bus.
    bool isRegistered() const;
    const QList<Request>& requests() const;

private:
    std::unique_ptr<FakeEmailPortalService> m_service;
};

} // namespace korvel::test
