/*
 * Reads the pairs of b_articulos_equivalencias in either direction and replaces one item's own
 * side of them. Codes enter the statements in the form codigo25 gives and leave the module
 * trimmed, so callers never handle the stored form, except in the script itself. Saving is a full
 * rewrite in two parts: ScriptGrabar only builds the statements, and Grabar runs them. Resuelve
 * turns what a user typed into the item code and description that a row of the list holds.
 */
#include "quickadd/similares.h"

#include <QSet>
#include <memory>

#include "core/modglobal_articulo.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "platform/utilidades.h"

namespace Similares {

namespace {

QString codigo25(const QString& codigo) { return Utilidades::FormateaCodigo(codigo, 25); }

}  // namespace

QString Descripcion(const QString& idArticulo)
{
    return ModGlobal::gDB()
        .DatosTabla(QStringLiteral("V_TARMENO"), idArticulo, QStringLiteral("Descripcion"), QStringLiteral("Idarticulo"),
                    8, QString(), true, false)
        .toString();
}

QList<Fila> Carga(const QString& idArticulo, bool propios)
{
    // One column is matched and the other read. With `propios` the item is looked for in
    // IDARTICULO1 and its substitutes come from idarticulo2; without it the roles swap.
    const QString clave = propios ? QStringLiteral("IDARTICULO1") : QStringLiteral("IDARTICULO2");
    const QString otro = propios ? QStringLiteral("idarticulo2") : QStringLiteral("idarticulo1");
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM b_articulos_equivalencias WHERE ") + clave + QStringLiteral("=") +
                DB_Dll::Comillas(codigo25(idArticulo)),
            &ModGlobal::gDB().gCnn());
    QList<Fila> filas;
    for (; !rs.EOF_(); rs.MoveNext()) {
        Fila f;
        f.codigo = Utilidades::ValorCampo(rs.value(otro)).toString().trimmed();
        filas << f;
    }
    rs.Close();
    // The descriptions wait until the recordset is closed, so that none of these look-ups, one per
    // row, runs while it is open.
    for (Fila& f : filas)
        f.descripcion = Descripcion(f.codigo);
    return filas;
}

QStringList ScriptGrabar(const QString& idArticulo, const QStringList& codigos)
{
    const QString propio = DB_Dll::Comillas(codigo25(idArticulo));
    // The DELETE is there even when `codigos` is empty, so an empty list clears the item's own
    // pairs. Rows that name the item in IDARTICULO2 belong to other items and stay.
    QStringList script{QStringLiteral("DELETE FROM b_articulos_equivalencias WHERE IDARTICULO1=") + propio};
    QSet<QString> escritos;
    for (const QString& c : codigos) {
        if (c.isEmpty())
            continue;
        const QString guardado = codigo25(c);
        // "ab1" followed by "AB1" gives one INSERT, with the spelling of the first.
        if (escritos.contains(guardado.toUpper()))
            continue;
        escritos.insert(guardado.toUpper());
        script << QStringLiteral(" INSERT INTO b_articulos_equivalencias (IDARTICULO1,IDARTICULO2) VALUES (") +
                      propio + QLatin1Char(',') + DB_Dll::Comillas(guardado) + QLatin1Char(')');
    }
    return script;
}

bool Grabar(const QString& idArticulo, const QStringList& codigos, QString* error)
{
    bool fallo = false;
    long nativo = 0;
    QString lote, mensaje;
    ModGlobal::GActualizarDatoScript(ScriptGrabar(idArticulo, codigos), fallo, nativo, false, false, lote, mensaje,
                                     false);
    // `error` may be null and is left untouched on success.
    if (fallo && error)
        *error = mensaje;
    return !fallo;
}

Resolucion Resuelve(const QString& texto)
{
    Resolucion r;
    QString codigo = texto.trimmed();
    if (codigo.isEmpty()) {
        r.mensaje = QStringLiteral(" Debe informar el Codigo!");
        return r;
    }
    auto rs = std::make_shared<AdoRecordset>();
    bool soloLectura = true, directo = false;
    QString desc, cuenta, unidad, lista, lote, tc;
    double cantidad = 0;
    Currency precio;
    short aviso = 0;
    if (!ModGlobal::ExisteArticulo(codigo, rs, soloLectura, directo, desc, cuenta, unidad, lista, cantidad, precio,
                                   lote, tc, aviso)) {
        r.mensaje = QStringLiteral("El Articulo Informado No existe");
        return r;
    }
    // Taken from `codigo` after the call, not from `texto`, because a typed barcode has to end as
    // the item's own code.
    r.codigo = codigo.trimmed();
    r.descripcion = ModGlobal::gDB()
                        .DatosTabla(QStringLiteral("V_TARMENO"), r.codigo, QStringLiteral("DESCRIPCION"),
                                    QStringLiteral("IDARTICULO"), 8, QString(), true, false)
                        .toString();
    return r;
}

}  // namespace Similares
