// articulos-datos: creates the demo database, or a large catalogue for the
// benchmarks, in the station folder.
//
//   articulos-datos                 creates DEMO.db when it is missing
//   articulos-datos --base BENCH --articulos 1000000 [--reemplazar]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <clocale>
#include <cstdio>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "session/claves.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Crea la base de datos de demostracion de Articulos."));
    p.addHelpOption();
    p.addOption({QStringLiteral("base"), QStringLiteral("Nombre de la base (archivo <base>.db)."), QStringLiteral("nombre"),
                 QStringLiteral("DEMO")});
    p.addOption({QStringLiteral("articulos"), QStringLiteral("Cantidad de articulos."), QStringLiteral("n"),
                 QStringLiteral("300")});
    p.addOption({QStringLiteral("reemplazar"), QStringLiteral("Borra la base si ya existe.")});
    p.process(app);

    const QString base = p.value(QStringLiteral("base"));
    const QString file = ConnString::sqliteFileFor(base);
    if (QFile::exists(file)) {
        if (!p.isSet(QStringLiteral("reemplazar"))) {
            std::fprintf(stderr, "La base %s ya existe (%s).\n", qPrintable(base), qPrintable(file));
            return 0;
        }
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
    }
    QString error;
    if (!Esquema::crearBaseSqlite(base, &error)) {
        std::fprintf(stderr, "No se pudo crear la base %s: %s\n", qPrintable(base), qPrintable(error));
        QFile::remove(file);
        return 1;
    }
    AdoConnection cn;
    try {
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(ConnString::quoteValue(base)));
    } catch (const AdoException& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    DemoData::Opciones op;
    op.articulos = p.value(QStringLiteral("articulos")).toInt();
    // The demo's users log in through the same check as any other: a salted hash.
    op.guardaClave = Claves::Hash;
    op.progreso = [](int n) {
        if (n % 100000 == 0)
            std::fprintf(stderr, "%d articulos\n", n);
    };
    if (!DemoData::cargar(cn, op, &error)) {
        std::fprintf(stderr, "No se pudieron cargar los datos: %s\n", qPrintable(error));
        cn.Close();
        QFile::remove(file);
        return 1;
    }
    std::fprintf(stderr, "Base %s creada en %s con %d articulos.\n", qPrintable(base), qPrintable(file), op.articulos);
    return 0;
}
