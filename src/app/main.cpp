#include <QApplication>
#include <QLabel>
#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fprintf(stderr, "articulos: sin pantalla, se usa la plataforma offscreen de Qt\n");
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QLabel w(QStringLiteral("Articulos"));
    w.show();
    return app.exec();
}
