// articulos-datos: creates the demo database, or a large catalogue for the
// benchmarks, in the station folder or on a database server.
//
//   articulos-datos                 creates DEMO.db when it is missing
//   articulos-datos --renovar       also creates it anew when an earlier
//                                   version of the demo made it (the old file
//                                   kept as DEMO.db.anterior)
//   articulos-datos --base BENCH --articulos 1000000 [--reemplazar]
//   articulos-datos --servidor pg~HOST~PORT --base demo
//       fills an existing, empty server database (login and password: the
//       station's setting, by default the database name, unless --usuario
//       and the password say otherwise: ARTICULOS_CLAVE in the environment,
//       or --clave - to read it from standard input)
//   articulos-datos --base DEMO --reenviar-apartados [--punto 0001]
//       sends again the work set aside for the points of sale (refused too
//       often): it waits again in its place and goes, oldest first, with
//       the next replication of its point
//   articulos-datos --cifra -
//       prints the text read from standard input encrypted under the
//       station's key, for the secrets of Kestrum.INI (--codifica: the
//       older encoding)
// A password or a text to encrypt given on the command line leaves the
// process's argument memory (/proc/<pid>/cmdline) as soon as it is read, and
// ARTICULOS_CLAVE its environment memory (/proc/<pid>/environ) at the start
// ("-" there: the password is the first line of standard input, as the
// programs of the suite hand it to the programs they start).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <clocale>
#include <cstdio>
#include <optional>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "media/imagenesdemo.h"
#include "printing/kitchen/comanderas.h"
#include "platform/ajustes.h"
#include "platform/argumentos.h"
#include "platform/secreto.h"
#include "platform/utilidades.h"
#include "session/cadenaparametros.h"
#include "session/claves.h"

namespace {

// The tool's connection string: the embedded database `base`, or `base` on
// a server with its login.
QString cadenaConexion(const QString& servidor, const QString& base, const QString& usuario = QString(),
                       const QString& clave = QString())
{
    if (servidor.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(ConnString::quoteValue(base));
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=%3;Pwd=%4;Connect Timeout=15;")
        .arg(ConnString::quoteValue(servidor), ConnString::quoteValue(base), ConnString::quoteValue(usuario),
             ConnString::quoteValue(clave));
}

// The rows of the item table: what the tool made.
int articulosEn(AdoConnection& cn)
{
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO"), &cn);
    const int n = rs.isOpen() && !rs.EOF_() ? rs.value(0).toInt() : 0;
    rs.Close();
    return n;
}

// An existing database on a server: the schema and the demo data, when it
// holds none of our tables yet.
int cargarEnServidor(const QString& servidor, const QString& base, const QString& usuario, const QString& clave,
                     bool reemplazar, const DemoData::Opciones& op)
{
    if (reemplazar) {
        std::fprintf(stderr, "--reemplazar solo vale para bases sqlite: en un servidor, borre la base con sus herramientas.\n");
        return 1;
    }
    const QString cs = cadenaConexion(servidor, base, usuario, clave);
    AdoConnection cn;
    try {
        cn.Open(cs);
        if (Esquema::versionInstalada(cn) > 0) {
            std::fprintf(stderr, "La base %s ya tiene tablas en %s.\n", qPrintable(base), qPrintable(servidor));
            return 0;
        }
    } catch (const AdoException& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    QString error;
    if (!Esquema::instalar(cn, &error) || !DemoData::cargar(cn, op, &error)) {
        std::fprintf(stderr, "No se pudo cargar la base %s: %s\n", qPrintable(base), qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "Base %s cargada en %s con %d articulos.\n", qPrintable(base), qPrintable(servidor),
                 articulosEn(cn));
    return 0;
}

// The demo's order "PE" prints on this station's kitchen printer "COCINA"
// (port COM1 of Comanderas.cfg; Kestrum.INI [Comanderas] COM1 names its
// device, e.g. a pseudo-terminal).
void comanderaDemo()
{
    if (!ModGlobal::AgregaComanderaEstacion(QStringLiteral("COCINA"), QStringLiteral("COM1")))
        std::fprintf(stderr, "No se pudo escribir Comanderas.cfg en la carpeta de la estacion.\n");
}

// An existing database brought to the program's schema: the upgrades it
// lacks, or the current version's script again when it has grown since the
// database was brought to that version.  Rows are never touched.
int actualizar(const QString& servidor, const QString& base, const QString& usuario, const QString& clave)
{
    const bool sqlite = servidor.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    if (sqlite && !QFile::exists(ConnString::sqliteFileFor(base))) {
        std::fprintf(stderr, "La base %s no existe (%s).\n", qPrintable(base), qPrintable(ConnString::sqliteFileFor(base)));
        return 1;
    }
    const QString cs = cadenaConexion(servidor, base, usuario, clave);
    AdoConnection cn;
    QString error;
    try {
        cn.Open(cs);
        if (Esquema::versionInstalada(cn) == 0) {
            std::fprintf(stderr, "La base %s no tiene tablas de Articulos: creela sin --actualizar.\n", qPrintable(base));
            return 1;
        }
        if (Esquema::instalar(cn, &error)) {
            std::fprintf(stderr, "Base %s al dia (version %d).\n", qPrintable(base), Esquema::versionInstalada(cn));
            return 0;
        }
    } catch (const AdoException& e) {
        error = e.description();
    }
    std::fprintf(stderr, "No se pudo actualizar la base %s: %s\n", qPrintable(base), qPrintable(error));
    return 1;
}

// The work a point of sale (or the company group) refused too often, set
// aside in AUX_REPLICACION, waits again in its place with its refusals
// forgotten: the next replication of its target sends it, oldest first.
// `punto`: only that target's (a CODIGO of V_TA_TPV, or GRUPO).
int reenviarApartados(const QString& servidor, const QString& base, const QString& usuario, const QString& clave,
                      const QString& punto)
{
    if (servidor.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0
        && !QFile::exists(ConnString::sqliteFileFor(base))) {
        std::fprintf(stderr, "La base %s no existe (%s).\n", qPrintable(base), qPrintable(ConnString::sqliteFileFor(base)));
        return 1;
    }
    AdoConnection cn;
    try {
        cn.Open(cadenaConexion(servidor, base, usuario, clave));
        long n = 0;
        cn.Execute(QStringLiteral("UPDATE AUX_REPLICACION SET APARTADO = 0, INTENTOS = 0 WHERE APARTADO = 1")
                       + (punto.trimmed().isEmpty() ? QString()
                                                    : QStringLiteral(" AND DESTINO = ") + DB_Dll::Comillas(punto.trimmed())),
                   &n);
        if (n == 0)
            std::fprintf(stderr, "No hay cambios apartados%s en la base %s.\n",
                         punto.trimmed().isEmpty() ? "" : qPrintable(QStringLiteral(" para ") + punto.trimmed()),
                         qPrintable(base));
        else
            std::fprintf(stderr, "%ld cambio(s) apartado(s) de la base %s se enviaran de nuevo en la proxima "
                                 "replicacion de su punto de venta.\n",
                         n, qPrintable(base));
        return 0;
    } catch (const AdoException& e) {
        std::fprintf(stderr, "No se pudieron reenviar los cambios apartados de la base %s: %s\n", qPrintable(base),
                     qPrintable(e.description()));
        return 1;
    }
}

// A few demo items come with a picture, drawn and stored in the demo's
// picture folder beside the program; a failure is told and changes nothing.
void fotosDemo(AdoConnection& cn)
{
    QString error;
    ImagenesDemo::Crea(cn, QStringLiteral("Imagenes\\ImagenesWeb\\"), ImagenesDemo::CodigosDemo(), &error);
    if (!error.isEmpty())
        std::fprintf(stderr, "Imagenes de demostracion: %s\n", qPrintable(error));
}

// An embedded demo database holds the demo's current layout.
bool disposicionVigente(const QString& base)
{
    AdoConnection cn;
    try {
        cn.Open(cadenaConexion(QStringLiteral("sqlite"), base));
    } catch (const AdoException&) {
        return false;
    }
    const bool vigente = DemoData::disposicionVigente(cn);
    cn.Close();
    return vigente;
}

// The item count: decimal digits only, from 1 to kMaxArticulos.
constexpr int kMaxArticulos = 10000000;
std::optional<int> cantidadArticulos(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 8)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > kMaxArticulos)
        return std::nullopt;
    return n;
}

// The value of an option that carries a secret: "-" reads it from
// standard input.  Nothing (after a message) when the input has none.
std::optional<QString> secreto(const QCommandLineParser& p, const QString& opcion, const char* pregunta)
{
    const QString v = p.value(opcion);
    if (v != QLatin1String("-"))
        return v;
    const std::optional<QString> leida = Argumentos::LineaDeEntrada(pregunta);
    if (!leida)
        std::fprintf(stderr, "No se leyo ningun texto de la entrada estandar para --%s.\n", qPrintable(opcion));
    return leida;
}

// The server's password: --clave (or "-" from standard input), else
// ARTICULOS_CLAVE as the environment gave it ("-" there too stands for a
// line of standard input), else the station's setting for the database.
std::optional<QString> claveServidor(const QCommandLineParser& p, const QString& base, const QString& delEntorno)
{
    if (p.isSet(QStringLiteral("clave")))
        return secreto(p, QStringLiteral("clave"), "Clave del servidor: ");
    const std::optional<QString> clave = CadenaParametros::ClaveTraspasada(delEntorno);
    if (!clave) {
        std::fprintf(stderr, "No se leyo ninguna clave de la entrada estandar (%s=-).\n",
                     qPrintable(CadenaParametros::VariableClave()));
        return std::nullopt;
    }
    if (!clave->isEmpty())
        return clave;
    return Ajustes::ClaveBase(base);
}

}  // namespace

int main(int argc, char** argv)
{
    // A password the environment carries leaves it at once, used or not
    // (/proc/<pid>/environ shows it to every local user for the whole run).
    const QString claveDelEntorno =
        Argumentos::TomaDelEntorno(CadenaParametros::VariableClave().toLatin1().constData());
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Crea la base de datos de demostracion de Articulos."));
    p.addHelpOption();
    p.addOption({QStringLiteral("base"), QStringLiteral("Nombre de la base (archivo <base>.db)."), QStringLiteral("nombre"),
                 QStringLiteral("DEMO")});
    p.addOption({QStringLiteral("articulos"), QStringLiteral("Cantidad de articulos."), QStringLiteral("n"),
                 QStringLiteral("300")});
    p.addOption({QStringLiteral("actualizar"),
                 QStringLiteral("Trae una base existente al esquema de este programa, sin tocar sus datos.")});
    p.addOption({QStringLiteral("reenviar-apartados"),
                 QStringLiteral("Vuelve a enviar los cambios apartados para los puntos de venta (rechazados demasiadas "
                                "veces): salen con la proxima replicacion de su punto.")});
    p.addOption({QStringLiteral("punto"), QStringLiteral("Con --reenviar-apartados: solo los de ese punto de venta (su codigo)."),
                 QStringLiteral("codigo")});
    p.addOption({QStringLiteral("reemplazar"), QStringLiteral("Borra la base si ya existe (solo sqlite).")});
    p.addOption({QStringLiteral("renovar"),
                 QStringLiteral("Crea la base de nuevo si la hizo una version anterior de la demostracion; la anterior "
                                "queda como <base>.db.anterior (solo sqlite).")});
    p.addOption({QStringLiteral("servidor"),
                 QStringLiteral("Servidor: sqlite, pg~HOST~PUERTO (PostgreSQL) o el de SQL Server."),
                 QStringLiteral("texto"), QStringLiteral("sqlite")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Usuario del servidor (por omision, la base)."),
                 QStringLiteral("nombre")});
    p.addOption({QStringLiteral("clave"),
                 QStringLiteral("Clave del servidor; \"-\" la lee de la entrada estandar (por omision, la variable "
                                "ARTICULOS_CLAVE, si no la de la estacion para la base)."),
                 QStringLiteral("clave")});
    p.addOption({QStringLiteral("codifica"),
                 QStringLiteral("Escribe el texto codificado, para las claves de Kestrum.INI (\"-\": de la entrada "
                                "estandar)."),
                 QStringLiteral("texto")});
    p.addOption({QStringLiteral("cifra"),
                 QStringLiteral("Escribe el texto cifrado con la clave de la estacion, para las claves de Kestrum.INI "
                                "(\"-\": de la entrada estandar)."),
                 QStringLiteral("texto")});
    p.process(app);
    // read: the secrets leave the process's argument memory
    for (const char* opcion : {"--clave", "--cifra", "--codifica"})
        Argumentos::OcultaOpcion(opcion);
    // An argument that is no option is refused, not passed over (after
    // "--", "--clave SECRETO" is no option either): blanked, for it may be
    // a secret, and not repeated in the message.
    if (const qsizetype sobran = p.positionalArguments().size(); sobran > 0) {
        Argumentos::OcultaSobrantes({QStringLiteral("base"), QStringLiteral("articulos"), QStringLiteral("servidor"),
                                     QStringLiteral("punto"),
                                     QStringLiteral("usuario"), QStringLiteral("clave"), QStringLiteral("codifica"),
                                     QStringLiteral("cifra")});
        std::fprintf(stderr, "La linea de comandos tiene %d argumento(s) que no son opciones: cada valor va despues "
                             "de su opcion (--base NOMBRE, --clave -), y nada despues de \"--\". Vea --help.\n",
                     int(sobran));
        return 2;
    }
    if (p.isSet(QStringLiteral("cifra"))) {
        const std::optional<QString> texto = secreto(p, QStringLiteral("cifra"), "Texto a cifrar: ");
        if (!texto)
            return 2;
        if (texto->isEmpty()) {
            std::fprintf(stderr, "No hay texto que cifrar: --cifra necesita el texto a cifrar (\"-\": una linea de la entrada "
                                 "estandar).\n");
            return 2;
        }
        const QString cifrado = Secreto::Cifra(*texto);
        if (cifrado.isEmpty()) {
            std::fprintf(stderr, "No se pudo cifrar: la clave de la estacion no se puede crear ni leer.\n");
            return 1;
        }
        std::printf("%s\n", qPrintable(cifrado));
        return 0;
    }
    if (p.isSet(QStringLiteral("codifica"))) {
        const std::optional<QString> texto = secreto(p, QStringLiteral("codifica"), "Texto a codificar: ");
        if (!texto)
            return 2;
        if (texto->isEmpty()) {
            std::fprintf(stderr, "No hay texto que codificar: --codifica necesita el texto a codificar (\"-\": una linea de la "
                                 "entrada estandar).\n");
            return 2;
        }
        std::printf("%s\n", qPrintable(Utilidades::Codifica(*texto)));
        return 0;
    }

    const QString base = p.value(QStringLiteral("base"));
    const QString servidor = p.value(QStringLiteral("servidor")).trimmed();
    const bool embebida = servidor.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    // (bytes that are not UTF-8 arrive as replacement characters: the
    // database would get another name than the one typed)
    if (!CadenaParametros::ValorLegible(base) || base.contains(QChar::ReplacementCharacter)
        || (embebida && !ConnString::parse(cadenaConexion(servidor, base)).unsupported.isEmpty())) {
        std::fprintf(stderr, "El nombre de base \"%s\" no sirve: los programas no podrian abrirla. Use un nombre de "
                             "texto UTF-8 sin blancos en los extremos, sin ; = @ ni barras, que no empiece con un "
                             "punto.\n", qPrintable(base));
        return 2;
    }
    // A server text the programs would refuse (a port that is no number
    // from 1 to 65535, Oracle) is refused here before anything is tried.
    if (const ConnSpec conexion = ConnString::parse(cadenaConexion(servidor, base)); !embebida && !conexion.unsupported.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(conexion.unsupported));
        return 2;
    }
    if (p.isSet(QStringLiteral("usuario")) && p.value(QStringLiteral("usuario")).trimmed().isEmpty()) {
        std::fprintf(stderr, "El usuario del servidor \"%s\" no sirve: escriba el usuario, o quite --usuario para "
                             "tomar el de la estacion (por omision, la base).\n",
                     qPrintable(p.value(QStringLiteral("usuario"))));
        return 2;
    }
    DemoData::Opciones op;
    const std::optional<int> articulos = cantidadArticulos(p.value(QStringLiteral("articulos")));
    if (!articulos) {
        std::fprintf(stderr, "La cantidad de articulos \"%s\" no sirve: escriba un numero entero de 1 a %d.\n",
                     qPrintable(p.value(QStringLiteral("articulos"))), kMaxArticulos);
        return 2;
    }
    op.articulos = *articulos;
    // The demo's users log in through the same check as any other: a salted hash.
    op.guardaClave = Claves::Hash;
    op.progreso = [](int n) {
        if (n % 100000 == 0)
            std::fprintf(stderr, "%d articulos\n", n);
    };
    if (p.isSet(QStringLiteral("actualizar")) || p.isSet(QStringLiteral("reenviar-apartados")) || !embebida) {
        const QString usuario =
            p.isSet(QStringLiteral("usuario")) ? p.value(QStringLiteral("usuario")) : Ajustes::LoginBase(base);
        // (an embedded database takes no password: none is asked for)
        std::optional<QString> clave =
            embebida ? std::optional<QString>(QString()) : claveServidor(p, base, claveDelEntorno);
        if (!clave)
            return 2;
        if (p.isSet(QStringLiteral("reenviar-apartados")))
            return reenviarApartados(servidor, base, usuario, *clave, p.value(QStringLiteral("punto")));
        if (p.isSet(QStringLiteral("actualizar")))
            return actualizar(servidor, base, usuario, *clave);
        return cargarEnServidor(servidor, base, usuario, *clave, p.isSet(QStringLiteral("reemplazar")), op);
    }
    const QString file = ConnString::sqliteFileFor(base);
    if (QFile::exists(file) && !p.isSet(QStringLiteral("reemplazar")) && p.isSet(QStringLiteral("renovar"))
        && !disposicionVigente(base)) {
        // A demo of an earlier layout: kept aside, and made anew.
        const QString anterior = file + QStringLiteral(".anterior");
        QFile::remove(anterior);
        for (const QString& extra : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + extra);
        if (!QFile::rename(file, anterior)) {
            std::fprintf(stderr, "No se pudo apartar la base %s anterior (%s).\n", qPrintable(base), qPrintable(file));
            return 1;
        }
        std::fprintf(stderr, "La base %s era de una version anterior de la demostracion: queda como %s y se crea "
                             "de nuevo.\n", qPrintable(base), qPrintable(anterior));
    }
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
        cn.Open(cadenaConexion(QStringLiteral("sqlite"), base));
    } catch (const AdoException& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    if (!DemoData::cargar(cn, op, &error)) {
        std::fprintf(stderr, "No se pudieron cargar los datos: %s\n", qPrintable(error));
        cn.Close();
        QFile::remove(file);
        return 1;
    }
    fotosDemo(cn);
    comanderaDemo();
    std::fprintf(stderr, "Base %s creada en %s con %d articulos.\n", qPrintable(base), qPrintable(file),
                 articulosEn(cn));
    return 0;
}
