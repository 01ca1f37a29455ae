// `paste_target field`: a window with a text field that prints its text on every change.
// `paste_target clipboard TEXT`: owns the clipboard with TEXT and shows no window.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.value(1) == QLatin1String("clipboard")) {
        QApplication::clipboard()->setText(arguments.value(2));
        std::printf("ready\n");
        std::fflush(stdout);
        return application.exec();
    }
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Paste target"));
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
    });
    field.resize(300, 40);
    field.show();
    field.activateWindow();
    return application.exec();
}
