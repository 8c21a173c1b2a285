/*
 * Works out how old variant codes must change, turns the decisions into SQL and carries them out.
 * planea only reads: it loads both catalogues, gives codes to their uncoded rows in memory, then
 * settles the fate of each child against those completed catalogues. sentencias turns the
 * resulting Plan into an ordered batch, which ejecuta commits and returns as a script. replica and
 * renombraImagenes belong after a successful ejecuta, because they repeat or follow changes
 * already committed. The Plan is the state the steps share, and its order matters.
 */
#include "variants/renumeracion.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "data/ado.h"
#include "data/db_dll.h"
#include "media/imagenesarticulo.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"
#include "variants/catalogotallescolores.h"
#include "variants/grabacionvariantes.h"
#include "variants/tablasarticulo.h"

namespace Renumeracion {

namespace {

QString q(const QString& t)
{
    return DB_Dll::Comillas(t);
}

QString textoRenumeracion(AdoRecordset& rs, int col)
{
    return Utilidades::ValorCampo(rs.value(col)).toString();
}

// One catalogue: its rows, the code of each name and the name of each code.
struct Catalogo {
    struct Fila {
        QString clave;
        QString nombre;
        QString codigo;   // code form, "" when none
    };
    std::vector<Fila> filas;
    // Highest numeric code read so far; codifica raises it for each new code. From 0, a catalogue
    // with no numeric code starts at 1.
    qlonglong mayor = 0;

    // Loads the rows whose key starts with `prefijo`, which must be exactly 10 characters to match
    // LEFT(CLAVE,10). False means the read failed; a catalogue with no rows is still true.
    bool lee(DB_Dll& db, const QString& prefijo)
    {
        AdoRecordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT CLAVE, VALOR, DESCRIPCION FROM TA_CONFIGURACION WHERE "
                                         "LEFT(CLAVE,10) = ")
                              + q(prefijo),
                          rs);
        if (!rs.isOpen())
            return false;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString cod = textoRenumeracion(rs, 2).trimmed();
            filas.push_back({textoRenumeracion(rs, 0), textoRenumeracion(rs, 1).trimmed(),
                             cod.isEmpty() ? QString() : Utilidades::FormateaCodigo(cod, 25)});
            bool ok = false;
            // Codes that are not numbers stay in the list but do not count towards the highest.
            const qlonglong n = cod.toLongLong(&ok);
            if (ok && n > mayor)
                mayor = n;
        }
        // Key order decides which uncoded row gets the next number first and which row wins when a
        // name or code is repeated, so the sort must come before any lookup.
        std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
            return CatalogoTallesColores::comparaTexto(a.clave, b.clave) < 0;
        });
        return true;
    }
    // Returns the code of the first coded row with that name, ignoring case, or an empty string.
    // Uncoded rows are skipped, so a row being coded cannot find itself.
    QString codigoDe(const QString& nombre) const
    {
        for (const Fila& f : filas)
            if (!f.codigo.isEmpty() && f.nombre.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
                return f.codigo;
        return QString();
    }
    QString nombreDe(const QString& codigo) const
    {
        if (codigo.trimmed().isEmpty())
            return QString();
        // Both sides are compared in the form FormateaCodigo gives; comparing the raw text could
        // miss a code stored in another form.
        const QString c = Utilidades::FormateaCodigo(codigo.trimmed(), 25);
        for (const Fila& f : filas)
            if (f.codigo == c)
                return f.nombre;
        return QString();
    }
    // Rows without a code get the code of a coded row of the same name, or
    // the next one, in key order; each seen by the next.
    void codifica(Plan& p, const std::function<void(const QString&)>& avance)
    {
        for (Fila& f : filas) {
            if (!f.codigo.isEmpty())
                continue;
            // With 7 as the highest code and two uncoded rows named ROJO, the first finds nothing
            // and takes 8; the second then finds that 8 and shares it, and the highest stays at 8.
            QString cod = codigoDe(f.nombre);
            if (avance)
                avance(cod.trimmed());
            if (cod.isEmpty())
                cod = Utilidades::FormateaCodigo(QString::number(++mayor), 25);
            f.codigo = cod;
            Cambio k;
            k.destino = Cambio::Codigo;
            k.codigo = f.clave;
            k.nuevo = cod;
            p.cambios.push_back(k);
        }
    }
};

// An empty result and a failed read both return false; `leido` tells them apart, and the caller
// must look at it before taking the code as free.
bool existeRenumeracion(DB_Dll& db, const QString& sql, bool* leido)
{
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    *leido = rs.isOpen();
    return rs.isOpen() && !rs.EOF_();
}

// Starts with a space so it can be appended directly to a statement. The column name goes in
// unquoted, so it must be a fixed identifier and not data.
QString donde(const char* columna, const QString& codigo)
{
    return QStringLiteral(" WHERE ") + QLatin1String(columna) + QStringLiteral(" = ") + q(codigo);
}

}  // namespace

// On false the plan may be partly filled and must not be executed. An empty `p.error` then means a
// read failed.
bool planea(const CatalogoTallesColores& c, Plan& p, const std::function<void(const QString&)>& avance)
{
    DB_Dll& db = c.db();
    p = Plan();
    if (avance)
        avance(QStringLiteral("Inicia correccion"));
    Catalogo talles, colores;
    if (!talles.lee(db, QStringLiteral("TALLE_ART_")) || !colores.lee(db, QStringLiteral("COLOR_ART_")))
        return false;
    // Coding the catalogues first lets children use codes that are not in the database yet, and
    // puts the catalogue updates ahead of the child updates in the plan.
    talles.codifica(p, avance);
    colores.codifica(p, avance);

    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT IDARTICULO, SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO LIKE '%|%' AND NOT "
                                     "TALLEDEFAULT IS NULL"),
                      rs);
    if (!rs.isOpen())
        return false;
    QStringList hijos;
    for (; !rs.EOF_(); rs.MoveNext())
        hijos << textoRenumeracion(rs, 0);
    // The order is fixed here and not left to the database, because it decides which of two
    // children that lead to the same code is accepted first.
    std::stable_sort(hijos.begin(), hijos.end(),
                     [](const QString& a, const QString& b) { return CatalogoTallesColores::comparaTexto(a, b) < 0; });
    QSet<QString> dados;   // codes given earlier in the run
    QHash<QString, QString> descripciones;   // of the parents, by code form
    for (const QString& id : hijos) {
        const QStringList partes = id.trimmed().split(u'|');
        // A child code such as "A|1|S|ROJO" splits into article, a second part carried over
        // unchanged, size and colour. Empty parts are kept by split, so "A|1||" still has four;
        // codes with another count are left alone.
        if (partes.size() != 4)
            continue;
        const QString talle = partes[2].trimmed();
        QString color = partes[3].trimmed();
        Cambio k;
        k.codigo = id.trimmed();
        // A part that is a catalogue code is a code, whatever its length;
        // any other part is a name ("S", "38", "ROJO").
        const bool talleEsCodigo = talle.isEmpty() || !talles.nombreDe(talle).isEmpty();
        const bool colorEsCodigo = color.isEmpty() || !colores.nombreDe(color).isEmpty();
        // One name is enough to take this branch: "A|1|3|ROJO" is recoded even if 3 is already a
        // size code. The two cut spellings of AMARILLO are completed before the lookup, which
        // compares whole names.
        if (!talleEsCodigo || !colorEsCodigo) {
            // The code still holds a name.
            if (!colorEsCodigo
                && (color.compare(QLatin1String("AMARILL"), Qt::CaseInsensitive) == 0
                    || color.compare(QLatin1String("AMARIL"), Qt::CaseInsensitive) == 0))
                color = QStringLiteral("AMARILLO");
            const QString codColor = colorEsCodigo ? color : colores.codigoDe(color).trimmed();
            const QString codTalle = talleEsCodigo ? talle : talles.codigoDe(talle).trimmed();
            // An empty colour or size passes because it counts as a code, while a name passes only
            // if the catalogue gave it one.
            if ((colorEsCodigo || !codColor.isEmpty()) && (talleEsCodigo || !codTalle.isEmpty())) {
                k.destino = Cambio::Recodifica;
                k.nuevo = CatalogoTallesColores::CodigoVariante(partes[0], partes[1], codTalle, codColor);
                k.talle = talleEsCodigo ? talles.nombreDe(talle) : talle;
                bool leido = true;
                // Nothing has been written yet, so the query cannot see codes promised to earlier
                // children; `dados` covers those. For example, children ending in AMARIL and
                // AMARILLO, alike otherwise, lead to the same code, and the second stops the plan.
                // Upper case makes codes that differ only in case collide.
                if (dados.contains(k.nuevo.toUpper())
                    || existeRenumeracion(db, QStringLiteral("SELECT IDARTICULO FROM V_TARMENO") + donde("IDARTICULO", k.nuevo),
                              &leido)) {
                    p.error = QStringLiteral("No se puede cambiar el codigo ") + k.codigo + QStringLiteral(" por ")
                              + k.nuevo.trimmed() + QStringLiteral(": ya existe un articulo con ese codigo.");
                    return false;
                }
                if (!leido)
                    return false;
                dados.insert(k.nuevo.toUpper());
            } else {
                // No catalogue row: an item a document or another item
                // names is suspended and keeps its rows.
                const std::optional<QString> referencia = TablasArticulo::Referencia(db, k.codigo);
                // No value is a failed read, which must stop the plan: taking it for "not
                // referenced" would delete the child.
                if (!referencia)
                    return false;
                k.destino = referencia->isEmpty() ? Cambio::Borra : Cambio::Suspende;
            }
        } else {
            k.destino = Cambio::Rearma;
            const QString padre = CatalogoTallesColores::codigoArticulo(partes[0]);
            if (avance)
                avance(QStringLiteral("Arreglando descripcion ") + padre.trimmed());
            // Each parent is read once and kept for its other children.
            if (!descripciones.contains(padre)) {
                AdoRecordset rp;
                db.AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO") + donde("IDARTICULO", padre), rp);
                if (!rp.isOpen())
                    return false;
                // A parent that does not exist leaves the description as it is.
                descripciones.insert(padre, rp.EOF_() ? QString() : textoRenumeracion(rp, 0).trimmed() + u' ');
            }
            const QString nombreTalle = talles.nombreDe(talle);
            // The stored text ends in a space, so a parent with a blank description still gives a
            // non-empty base. Empty here means that the parent does not exist.
            const QString base = descripciones.value(padre);
            if (!base.isEmpty())
                k.descripcion = CatalogoTallesColores::descripcionHijo(base, partes[1], nombreTalle,
                                                                       colores.nombreDe(color));
            k.talle = nombreTalle;
        }
        p.cambios.push_back(k);
    }
    return true;
}

// Keeps the plan's order. A recode yields one UPDATE per column listed by TablasArticulo plus one
// for the item row, so three columns would give four statements.
QStringList sentencias(const Plan& p)
{
    QStringList s;
    for (const Cambio& k : p.cambios) {
        switch (k.destino) {
        case Cambio::Codigo:
            s << QStringLiteral("UPDATE TA_CONFIGURACION SET DESCRIPCION = ") + q(k.nuevo)
                     + donde("CLAVE", k.codigo);
            break;
        case Cambio::Recodifica:
            for (const TablasArticulo::Columna& c : TablasArticulo::columnas())
                s << QStringLiteral("UPDATE ") + QLatin1String(c.tabla) + QStringLiteral(" SET ")
                         + QLatin1String(c.columna) + QStringLiteral(" = ") + q(k.nuevo) + donde(c.columna, k.codigo);
            // Code and size go in one statement, since after the code changes the old one in the
            // WHERE would no longer find the row.
            s << QStringLiteral("UPDATE V_TARMENO SET IDARTICULO = ") + q(k.nuevo) + QStringLiteral(", TALLEDEFAULT = ")
                     + q(k.talle) + donde("IDARTICULO", k.codigo);
            break;
        case Cambio::Rearma:
            // With an empty description the DESCRIPCION assignment is left out, and only the size
            // is written.
            s << QStringLiteral("UPDATE V_TARMENO SET ")
                     + (k.descripcion.isEmpty() ? QString()
                                                : QStringLiteral("DESCRIPCION = ") + q(k.descripcion)
                                                      + QStringLiteral(", "))
                     + QStringLiteral("TALLEDEFAULT = ") + q(k.talle) + donde("IDARTICULO", k.codigo);
            break;
        case Cambio::Suspende:
            s << QStringLiteral("UPDATE V_TARMENO SET SUSPENDIDO = 1") + donde("IDARTICULO", k.codigo);
            break;
        case Cambio::Borra:
            s << TablasArticulo::SentenciasBaja(k.codigo);
            break;
        }
    }
    return s;
}

bool ejecuta(const Plan& p, QString* error, QString* script)
{
    // Cleared first so that an empty plan, which succeeds without writing, leaves no earlier text
    // for replica to send.
    if (script)
        script->clear();
    const QStringList s = sentencias(p);
    if (s.isEmpty())
        return true;
    return GrabacionVariantes::ejecuta(s, error, script);
}

void replica(const QString& script)
{
    if (script.trimmed().isEmpty())
        return;
    try {
        ModGruposEmp::EjecutaGEmpresas(QStringLiteral("V_TARMENO"), script);
    } catch (const ProgramaTerminado&) {
        // This handler must stay ahead of the general one, which would otherwise swallow the
        // program's termination.
        throw;
    } catch (...) {
        // The target's failure is its own to report; the repair stands.
    }
}

QStringList renombraImagenes(const Plan& p, const QString& raiz)
{
    QStringList fallidos;
    // Without an image folder there is nothing to rename, and that is not reported as a failure.
    if (raiz.trimmed().isEmpty())
        return fallidos;
    for (const Cambio& k : p.cambios)
        if (k.destino == Cambio::Recodifica)
            fallidos << ImagenesArticulo::RenombraImagenesArticulo(raiz, k.codigo, k.nuevo.trimmed());
    return fallidos;
}

}  // namespace Renumeracion
