/*
 * Turns a voucher key such as "FC-A" into the report file to print and, when asked, into one file
 * for each of four copies. NombreReporte looks the key up in TA_REPORTES, from the narrowest name
 * to the widest, and then lets the remittance and electronic forms replace what was found, so a
 * later step wins over an earlier one. Configured names go through ResuelveArchivoReporte, which
 * completes folder and extension, picks a fallback for a missing file and swaps the result for a
 * cached copy when one can be used. The steps of NombreReporte run under an error dialog; leaving
 * it ends the search with whatever was resolved by then.
 */
#include "printing/vouchers/nombrereporte.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <filesystem>

#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "platform/cacheporsello.h"
#include "platform/operador.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace ModGlobal {

namespace {

QString qNombrereporte(const QString& v) { return DB_Dll::Comillas(v); }

bool igualNombrereporte(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString conBarra(const QString& carpeta)
{
    const QString c = Utilidades::RutaLocal(carpeta);
    // An empty folder stays empty: adding the slash would turn a name without a folder into one at
    // the root of the disk.
    return c.isEmpty() || c.endsWith(u'/') ? c : c + u'/';
}

// The existing file of that path, its name matched without regard to case;
// empty when there is none.
QString existente(const QString& ruta)
{
    if (ruta.isEmpty())
        return {};
    // The exact spelling is tried first, so the folder is searched only when that name does not
    // exist as written.
    if (ArchivoSeguro::sello(ruta))   // (a regular file, a link to one followed)
        return ruta;
    const QFileInfo fi(ruta);
    const QString hallado = Sistema::BuscaArchivo(fi.path(), fi.fileName());
    return ArchivoSeguro::sello(hallado) ? hallado : QString();
}

// The same path, or the existing one that differs only in the case of its
// name.
QString conCaso(const QString& ruta)
{
    // A path that exists in no spelling comes back unchanged, so the caller can still test it and
    // show it in a message.
    const QString e = existente(ruta);
    return e.isEmpty() ? ruta : e;
}

// Thrown to leave NombreReporte from its error dialog.
struct AbandonaNombrereporte {};

// Runs a step of NombreReporte under its error dialog: retry runs it again,
// ignore goes on, anything else leaves.
template <typename F>
void pasoNombrereporte(F&& f)
{
    // Retry runs the whole step from its first line, so a step must be repeatable: those sharing
    // the recordset close it before opening it again. After Ignore the caller goes on with
    // whatever the step had already assigned.
    while (true) {
        try {
            f();
            return;
        } catch (const AbandonaNombrereporte&) {
            throw;
        } catch (const std::exception& e) {
            const int r = TratamientoError(NumeroError(e), DescripcionError(e), QStringLiteral("NombreReporte$"));
            if (r == 4)
                continue;
            if (r == 5)
                return;
            throw AbandonaNombrereporte{};
        }
    }
}

QString sistemaDelTipo(const QString& codigo)
{
    return gDB()
        .DatosTabla(QStringLiteral("V_TA_CPTE"), codigo, QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), 8)
        .toString()
        .trimmed();
}

// The alternative form of a key without a form of its own.
QString formaAlternativa(const QString& clave, const QString& programa)
{
    QString r;
    const qsizetype n = clave.size();
    // A hyphen just before the last character marks a type of 2 to 4 characters plus a letter.
    // "FC-A" has 4 characters with the hyphen at index 2, so left(2) gives "FC" and the form tried
    // is FC.RPT, shared by the letters of that type.
    if ((n == 4 && clave.at(2) == u'-') || (n == 5 && clave.at(3) == u'-') || (n == 6 && clave.at(4) == u'-')) {
        r = existente(programa + clave.left(n - 2) + QStringLiteral(".RPT"));
    } else {
        try {
            // Any other key is looked up whole as a voucher type. A failed lookup counts as "not a
            // purchase type", so it raises no dialog here.
            if (igualNombrereporte(sistemaDelTipo(clave), "Compras"))
                r = programa + QStringLiteral("CpteCompras.RPT");
        } catch (const std::exception&) {
        }
    }
    // Also reached by a type-and-letter key whose shared form does not exist: now the part before
    // the hyphen is the type looked up. The result may still be empty, and CpteCompras.RPT is
    // returned without checking that it exists; both cases are left to the existence test in
    // ResuelveArchivoReporte.
    if (r.isEmpty()) {
        const qsizetype guion = clave.indexOf(u'-');
        try {
            if (igualNombrereporte(sistemaDelTipo(guion < 0 ? clave : clave.left(guion)), "Compras"))
                r = programa + QStringLiteral("CpteCompras.RPT");
        } catch (const std::exception&) {
        }
    }
    return r;
}

// The local copy of a report file in the cache; the source path when no
// copy can be used.  The cache is a folder of this user alone, and a copy
// is used only while its content is the source's: a file someone put under
// the copy's name is never printed.
QString copiaLocal(const QString& archivo, const CarpetasReporte& carpetas)
{
    // If the setting cannot be read it stays empty, which leaves the cache on; only "SI", in any
    // case, turns it off.
    QString sinCache;
    try {
        sinCache = Cfg(QStringLiteral("RPT_SinCache"));
    } catch (const std::exception&) {
    }
    if (sinCache.trimmed().toUpper() == QLatin1String("SI") || carpetas.temporal.trimmed().isEmpty())
        return archivo;
    const QString raiz = conBarra(carpetas.temporal) + QStringLiteral("ZMK_RPT_CACHE");
    const qsizetype barra = archivo.lastIndexOf(u'/');
    const QString carpetaFuente = barra < 0 ? QString() : archivo.left(barra + 1);
    // Each source folder gets its own subfolder, so reports with the same file name in two folders
    // do not replace each other's copies.
    const QString sub = raiz + u'/' + NombreCacheReporte(carpetaFuente);

    // A copy found to hold the source's bytes is used again without reading
    // either file while both keep the seals they had then (the copy is then
    // the very file checked, whatever happened around it).
    // (by the copy's folder and the source; the copy's path is the value)
    thread_local ArchivoSeguro::CachePorSello<QString, 2> comprobadas(256);
    // The source path is part of the key because one subfolder holds the copies of many reports.
    const QString clave = sub + u'|' + archivo;
    if (const QString* kept = comprobadas.busca(clave)) {
        if (const QString* copia =
                comprobadas.vigente(clave, {ArchivoSeguro::sello(archivo), ArchivoSeguro::sello(*kept)}))
            return *copia;
        // One of the two files changed or disappeared, so the entry is dropped and the full
        // comparison below decides again.
        comprobadas.olvida(clave);
    }
    if (!ArchivoSeguro::carpetaPrivada(raiz) || !ArchivoSeguro::carpetaPrivada(sub))
        return archivo;
    ArchivoSeguro::Sello selloFuente;
    // (recognised once both seals can be trusted)
    const auto recuerda = [&](const QString& copia, const ArchivoSeguro::Sello& selloCopia) {
        comprobadas.guarda(clave, {selloFuente, selloCopia}, copia);
    };

    // The source as it is now: a regular file of a report's size.
    QByteArray contenido;
    // This reading also sets selloFuente, which recuerda stores later; it must therefore come
    // before any call to recuerda. An unreadable, oversized or empty source is returned as it is,
    // without a copy.
    if (!ArchivoSeguro::leeTodo(archivo, &contenido, ArchivoSeguro::kLimiteReporte, nullptr, &selloFuente)
        || contenido.isEmpty())
        return archivo;
    const QFileInfo fuente(archivo);
    const QString nombre = fuente.fileName();
    const qsizetype punto = nombre.lastIndexOf(u'.');
    const QString base = punto < 0 ? nombre : nombre.left(punto);
    const QString ext = punto < 0 ? QStringLiteral(".rpt") : nombre.mid(punto);
    const QString sello = fuente.lastModified().toString(QStringLiteral("yyyyMMddHHmmss"));
    // The name carries the source's modification time to the second and its size: FC-A.rpt with
    // 48213 bytes gives "FC-A_", 14 digits of time, then "_48213.rpt". An edited report thus
    // normally gets a new name, and the byte comparison below covers an edit that keeps both time
    // and size.
    const QString copia = sub + u'/' + base + u'_' + sello + u'_' + QString::number(contenido.size()) + ext;

    // the copy is used only while it holds the source's very bytes
    QByteArray previa;
    ArchivoSeguro::Sello selloPrevia;
    if (ArchivoSeguro::leeTodo(copia, &previa, ArchivoSeguro::kLimiteReporte, nullptr, &selloPrevia)
        && previa == contenido) {
        // (both seals from before the reading: a change while it was read
        // gives the file another seal)
        recuerda(copia, selloPrevia);
        return copia;
    }

    // Written under a new name and renamed into place, so that another
    // instance never opens a half-written copy.
    QTemporaryFile tmp(sub + QStringLiteral("/copia_XXXXXX.tmp"));
    // The temporary file is created in the destination folder, so the rename stays within one file
    // system. The flush puts the buffered bytes in the file before it takes its final name.
    if (!tmp.open() || tmp.write(contenido) != contenido.size() || !tmp.flush())
        return archivo;
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tmp.fileName()).toStdString(), QFile::encodeName(copia).toStdString(),
                            ec);
    if (ec)
        return archivo;
    // Auto-removal stays on until the rename has succeeded, so the early returns above leave no
    // temporary file behind.
    tmp.setAutoRemove(false);
    // Copies made from earlier states of this report are removed, otherwise each edit of the
    // source would leave one more file. The copy just written is excluded by its path.
    QDir d(sub);
    QStringList borrar;
    for (const QString& f : d.entryList(QDir::Files)) {
        const QString ruta = d.filePath(f);
        if (QDir::match(base + QStringLiteral("_*") + ext, f) && ruta.compare(copia, Qt::CaseInsensitive) != 0)
            borrar << ruta;
    }
    for (const QString& f : borrar)
        QFile::remove(f);
    // The new copy is not remembered yet, as its seal has not been taken. The next call reads it,
    // compares it with the source and records both seals.
    return copia;
}

}  // namespace

// Both folders hang from the program folder: forms are looked for directly in it, and the copies
// go under its "cache" subfolder.
CarpetasReporte CarpetasReporte::delSistema()
{
    const QString estacion = Sistema::CarpetaPrograma();
    return {estacion, estacion + QStringLiteral("/cache")};
}

// Builds a stable subfolder name from a readable part and two hashes of the whole path, so folders
// with the same last name stay apart. Case, slash direction and one trailing slash do not count.
// "ab/" becomes "AB": h1 = 65*31+66 = 2081 (hex 821) and h2 = 65*37+66 = 2471 (hex 9A7), giving
// "AB_00000821000009A7".
QString NombreCacheReporte(const QString& carpeta)
{
    QString t = carpeta.trimmed().toUpper();
    t.replace(u'/', u'\\');
    if (t.endsWith(u'\\'))
        t.chop(1);
    // Both moduli lie just under 2^31, so the products fit easily in 64 bits and each result fits
    // in the 8 hex digits printed below.
    quint64 h1 = 0, h2 = 0;
    for (QChar c : t) {
        h1 = (h1 * 31 + c.unicode()) % 2147483629ULL;
        h2 = (h2 * 37 + c.unicode()) % 2147483587ULL;
    }
    // Only the last folder name is kept for reading, without colons, with blanks and dots as
    // underscores, and cut to 20 characters. An empty path, or the root alone, gives "RPT" and two
    // zero hashes.
    const qsizetype barra = t.lastIndexOf(u'\\');
    QString legible = barra < 0 ? t : t.mid(barra + 1);
    legible.remove(u':');
    legible.replace(u' ', u'_').replace(u'.', u'_');
    legible = legible.left(20);
    if (legible.isEmpty())
        legible = QStringLiteral("RPT");
    return legible + u'_' + QStringLiteral("%1").arg(h1, 8, 16, QChar(u'0')).toUpper() +
           QStringLiteral("%1").arg(h2, 8, 16, QChar(u'0')).toUpper();
}

// Completes a configured file name and returns the path to open, which is also written back into
// `archivo`; callers that need their text intact must pass a copy. An empty name means the key's
// own form in the program folder, or else the alternative one.
QString ResuelveArchivoReporte(QString& archivo, const QString& clave, const CarpetasReporte& carpetas)
{
    const QString programa = conBarra(carpetas.programa);
    const QString porDefecto = programa + clave + QStringLiteral(".rpt");
    archivo = Utilidades::RutaLocal(archivo);
    if (archivo.isEmpty()) {
        archivo = existente(porDefecto);
        if (archivo.isEmpty())
            archivo = formaAlternativa(clave, programa);
    }
    // A name without the extension is taken as relative to the program folder: "Factura" becomes
    // Factura.rpt there. One that already ends in .rpt, in any case, keeps its path as configured.
    if (!archivo.trimmed().endsWith(QLatin1String(".RPT"), Qt::CaseInsensitive))
        archivo = programa + archivo + QStringLiteral(".rpt");
    archivo = conCaso(archivo);
    if (!ExisteArchivo(archivo)) {
        operador().msgBox(QStringLiteral("No se encuentra el Archivo ") + archivo + QStringLiteral(" (") + clave +
                              QStringLiteral(")") +
                              QStringLiteral(" por favor verifique la configuracion de Reportes") +
                              QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") +
                              porDefecto,
                          int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("Aviso al Operador"));
        // The default form is not tested again, so the path returned may still name a file that
        // does not exist.
        archivo = conCaso(porDefecto);
    }
    // The cache only saves work: if it fails, `archivo` still holds the source path and the report
    // is opened from there.
    try {
        archivo = copiaLocal(archivo, carpetas);
    } catch (const std::exception&) {
    }
    return archivo;
}

QString NombreReporte(QString clave, const QString& estacion, ArchivosCopias* copias, const QString& numero,
                      const CarpetasReporte& carpetas)
{
    QString reporte;
    DB_Dll& db = gDB();
    AdoRecordset rs;
    try {
        // Machine and user name become part of the first search key, so the environment variables
        // stand in when the system calls return nothing.
        QString pc = Sistema::NombrePC().trimmed();
        if (pc.isEmpty())
            pc = qEnvironmentVariable("COMPUTERNAME");
        QString usuario = Sistema::UsuarioWindows().trimmed();
        if (usuario.isEmpty())
            usuario = qEnvironmentVariable("USERNAME");
        const qsizetype guion = clave.indexOf(u'-');
        // Taken before the key is shortened below: for "EEFC-E" the electronic voucher is searched
        // with type "EEFC", while the report is searched as "FC-E".
        const QString prefijo = guion < 0 ? QString() : clave.left(guion);
        const QString nro = numero.trimmed();

        bool electronico = false;
        QDate fechaCpte;
        pasoNombrereporte([&] {
            AdoRecordset e;
            e.Open(QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=") + qNombrereporte(prefijo) +
                       QStringLiteral(" AND IDCOMPROBANTE=") + qNombrereporte(nro),
                   &db.gCnn());
            // If this step is ignored after an error the flag stays false, and the electronic form
            // is not considered.
            electronico = !e.EOF_();
            if (electronico)
                fechaCpte = e.value(QStringLiteral("Fecha_CPTE")).toDate();
        });

        if (igualNombrereporte(clave, "EEFC-E") || igualNombrereporte(clave, "EENC-E") || igualNombrereporte(clave, "EEND-E"))
            clave = clave.mid(2);
        const auto resuelve = [&](const QString& a) {
            // ResuelveArchivoReporte overwrites its argument, hence the local copy.
            QString x = a;
            return ResuelveArchivoReporte(x, clave, carpetas);
        };
        const auto formasDeFila = [&] {
            const auto campo = [&](const char* c) {
                return Utilidades::ValorCampoTexto(rs.value(QLatin1String(c)));
            };
            reporte = resuelve(campo("Archivo"));
            if (copias) {
                (*copias)[1] = resuelve(campo("Archivo"));
                const char* otros[] = {"Archivo2", "Archivo3", "Archivo4"};
                for (int n = 2; n <= 4; ++n) {
                    // A blank column takes the file of the copy before it, so the order from 2 to
                    // 4 matters. With Archivo = A, Archivo3 = B and the other two blank, the
                    // copies become A, A, B, B. Element 0 is not touched here.
                    const QString a = campo(otros[n - 2]);
                    (*copias)[size_t(n)] = a.trimmed().isEmpty() ? (*copias)[size_t(n - 1)] : resuelve(a);
                }
            }
        };

        // Without a station the first search is for a row of this machine and user, "pc|user|key".
        // With one, the key is searched alone and the station's value does not enter the query.
        const QString busqueda =
            estacion.trimmed().isEmpty() ? pc + u'|' + usuario + u'|' + clave : clave;
        bool hallada = false, primeraHallada = false;
        pasoNombrereporte([&] {
            db.CierraRecordset(rs);
            rs.Open(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ") + qNombrereporte(busqueda.trimmed()),
                    &db.gCnn());
            if (!rs.EOF_()) {
                // Set before the files are resolved: if that fails and the operator ignores it,
                // the row still counts as found and the wider searches are skipped.
                hallada = true;
                // True only when the first search found the row and the caller asked for copies;
                // the electronic step uses it to decide whether the configured folder may replace
                // that row's forms.
                primeraHallada = copias != nullptr;
                formasDeFila();
            }
        });
        if (!hallada)
            pasoNombrereporte([&] {
                db.CierraRecordset(rs);
            rs.Open(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ") + qNombrereporte(clave.trimmed()),
                        &db.gCnn());
                if (!rs.EOF_()) {
                    hallada = true;
                    formasDeFila();
                }
            });
        // A payment settlement without a row of its own borrows the row of OPG-X or PG-X.
        if (!hallada && igualNombrereporte(clave, "LiqOpg"))
            pasoNombrereporte([&] {
                db.CierraRecordset(rs);
            rs.Open(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR "
                                       "NOMBRE = 'PG-X' "),
                        &db.gCnn());
                if (!rs.EOF_()) {
                    hallada = true;
                    const auto campo = [&](const char* c) {
                        return Utilidades::ValorCampoTexto(rs.value(QLatin1String(c)));
                    };
                    reporte = resuelve(campo("Archivo"));
                    if (copias) {
                        const char* todos[] = {"Archivo", "Archivo2", "Archivo3", "Archivo4"};
                        // Here a blank column does not repeat the copy before it: resuelve
                        // receives an empty name and falls back to the form named after the key.
                        for (int n = 1; n <= 4; ++n)
                            (*copias)[size_t(n)] = resuelve(campo(todos[n - 1]));
                    }
                }
            });
        if (!hallada)
            pasoNombrereporte([&] {
                // With no row at all, an empty name makes resuelve look for the key's own form and
                // then for its alternative.
                reporte = resuelve(QString());
                if (copias)
                    for (int n = 1; n <= 4; ++n)
                        (*copias)[size_t(n)] = resuelve(QString());
            });

        const auto cfg = [](const QString& k) { return Cfg(k).trimmed(); };
        // The remittance form of a business unit.
        if (igualNombrereporte(prefijo.trimmed(), "RM") && nro.endsWith(u'R', Qt::CaseInsensitive))
            pasoNombrereporte([&] {
                const QString unidad =
                    db.DatosTabla(QStringLiteral("V_MV_CPTE"), numero, QStringLiteral("UNEGOCIO"),
                                  QStringLiteral("IDCOMPROBANTE"), 8,
                                  QStringLiteral(" TC='RM' AND IDCOMPROBANTE=") + qNombrereporte(numero))
                        .toString()
                        .trimmed();
                // A voucher without a business unit keeps the forms found so far; the general
                // folder is not tried either.
                if (unidad.isEmpty())
                    return;
                AdoRecordset u;
                u.Open(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=") +
                           qNombrereporte(Utilidades::FormateaCodigo(unidad, 4)),
                       &db.gCnn());
                const QString ruta = u.EOF_() ? QString()
                                              : Utilidades::ValorCampoTexto(u.value(QStringLiteral("ruta_reporte")));
                if (!ruta.trimmed().isEmpty()) {
                    const QString forma = conCaso(conBarra(ruta.trimmed()) + QStringLiteral("RM-R.rpt"));
                    if (ExisteArchivo(forma) && copias)
                        for (int n = 1; n <= 4; ++n)
                            (*copias)[size_t(n)] = conCaso(conBarra(ruta) + QStringLiteral("RM-R.rpt"));
                    // A unit with a folder of its own ends the step here, even when that folder
                    // has no RM-R.rpt. The general folder serves only units without one.
                    return;
                }
                const QString general = cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
                const QString forma = conCaso(conBarra(general) + QStringLiteral("RM-R.rpt"));
                if (!general.isEmpty() && ExisteArchivo(forma)) {
                    // The path is assigned without resuelve, so this form is opened in its own
                    // folder and not through the cache.
                    reporte = forma;
                    if (copias)
                        for (int n = 1; n <= 4; ++n)
                            (*copias)[size_t(n)] = forma;
                }
            });

        // The electronic form of the point of sale.
        if (electronico)
            pasoNombrereporte([&] {
                QString inicioTexto = cfg(QStringLiteral("FechaInicioeFacQR"));
                if (inicioTexto.isEmpty())
                    inicioTexto = QStringLiteral("01/03/2021");
                const QDateTime inicio = LeeFechaRegional(inicioTexto);
                // An unreadable start date goes to the error dialog as a type mismatch. Retry
                // reads the setting again, and Ignore leaves the forms already chosen.
                if (!inicio.isValid())
                    throw AdoException(13, QStringLiteral("No coinciden los tipos"));
                // A folder configured for this machine, under its name plus the suffix, comes
                // before the general one.
                QString configurada = cfg(pc + QStringLiteral("_RUTA_FORMULARIOS_EFACTURA"));
                if (configurada.isEmpty())
                    configurada = cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
                QString carpeta;
                if (nro.isEmpty()) {
                    carpeta = configurada;
                } else {
                    AdoRecordset u;
                    // The first four characters of the voucher number are the point of sale, which
                    // selects the business unit.
                    u.Open(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=") +
                               qNombrereporte(nro.left(4).trimmed()),
                           &db.gCnn());
                    if (!u.EOF_()) {
                        const QVariant usa = u.value(QStringLiteral("usaefc"));
                        const bool usaefc = !usa.isNull() && (usa.toInt() == 1 || igualNombrereporte(usa.toString(), "true"));
                        const QString ruta =
                            Utilidades::ValorCampoTexto(u.value(QStringLiteral("ruta_reporte"))).trimmed();
                        // The unit's folder counts only when its usaefc flag is on and a path is
                        // filled in; otherwise the configured folder is used.
                        carpeta = usaefc && !ruta.isEmpty() ? ruta : configurada;
                    } else if (!primeraHallada) {
                        // Without a unit for the point of sale, forms found by the first search
                        // for the copies are kept: the folder stays empty and the step ends below.
                        carpeta = configurada;
                    }
                }
                if (carpeta.isEmpty())
                    return;
                // Key "FC-A" gives eFC-A.RPT in the chosen folder. A voucher dated before the
                // start date uses eFC-A_SINQR.RPT instead; one dated on that day, or without a
                // valid date, keeps the plain name.
                QString forma = conBarra(carpeta) + u'e' + clave + QStringLiteral(".RPT");
                if (fechaCpte.isValid() && fechaCpte < inicio.date())
                    forma.replace(QRegularExpression(QStringLiteral("\\.RPT"),
                                                     QRegularExpression::CaseInsensitiveOption),
                                  QStringLiteral("_SINQR.RPT"));
                // If the electronic form is missing, resuelve warns the operator and falls back to
                // the key's form in the program folder, which then replaces the earlier choice for
                // the report and its copies.
                reporte = resuelve(forma);
                if (copias)
                    for (int n = 1; n <= 4; ++n)
                        (*copias)[size_t(n)] = reporte;
            });
    } catch (const AbandonaNombrereporte&) {
    }
    // Also reached when the operator leaves an error dialog: the recordset is closed and the
    // report resolved so far is returned, empty if none was.
    db.CierraRecordset(rs);
    return reporte;
}

}  // namespace ModGlobal
