#include "Rendering/Design/Menus/SharedToolTip.h"

#include "Generated/KorvelViews.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>

namespace korvel {

namespace {

// Qt Quick Controls keeps the shared instance of the attached ToolTip in this property of the
// engine and creates the style's default there only when it is empty.
constexpr char kSharedToolTipProperty[] = "_q_QQuickToolTip";

} // namespace

bool useKorvelToolTip(QQmlEngine& engine)
{
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import Korvel.Rendering.Design.Menus\n%1 {}").arg(QLatin1String(views::KorvelToolTip)).toUtf8(),
                      QUrl());
    QObject* tip = component.isReady() ? component.create() : nullptr;
    if (!tip) {
        qWarning().noquote() << "Korvel's tooltip could not be made:" << component.errorString();
        return false;
    }
    tip->setParent(&engine);
    engine.setProperty(kSharedToolTipProperty, QVariant::fromValue(tip));
    return true;
}

} // namespace korvel
