/*
 * Detects that another station changed the row a window is showing, and puts the conflict to the
 * operator. FilaDe and LeeFila copy a row into a map; Cambiadas compares the loaded map with the
 * current one; Pisa checks the result against the columns about to be written, and GrabaSobre asks
 * only if they clash. Nothing here writes to the database: the caller acts on the answers.
 */
#include "core/otraestacion.h"

#include <algorithm>

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/operador.h"

using namespace Qt::StringLiterals;

namespace OtraEstacion {

namespace {
const QString kTitulo = u"Aviso al operador"_s;
}

QString MensajeInexistente(const QString& codigo)
{
    return u"El articulo "_s + codigo.trimmed() + u" ya no existe: fue borrado en otra estacion. No se grabaron sus cambios."_s;
}

bool AvisaInexistente(const QString& codigo, bool ofreceLimpiar)
{
    // Without the offer there is only an OK button, so the answer is false whatever the operator
    // does.
    if (!ofreceLimpiar) {
        operador().msgBox(MensajeInexistente(codigo), Msg::OkOnly | Msg::Exclamation, kTitulo);
        return false;
    }
    return operador().msgBox(MensajeInexistente(codigo) + u"\r\n¿Desea limpiar la ventana?"_s,
                             Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, kTitulo)
           == Msg::Yes;
}

bool ConfirmaSobreOtraEstacion(const QString& codigo)
{
    return operador().msgBox(u"El articulo "_s + codigo.trimmed()
                                 + u" fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la "
                                   u"otra estacion?"_s,
                             Msg::YesNo | Msg::Question | Msg::DefaultButton2, kTitulo)
           == Msg::Yes;
}

bool MismoValor(const QVariant& a, const QVariant& b)
{
    // Nulls are settled first because a null turns into an empty text below and would then equal a
    // blank column.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a == b)
        return true;
    // Values that differ as variants may still agree as text. Only trailing blanks are dropped:
    // "AB  " equals "AB", but " AB" does not.
    QString x = a.toString(), y = b.toString();
    while (x.endsWith(u' '))
        x.chop(1);
    while (y.endsWith(u' '))
        y.chop(1);
    return x == y;
}

Fila FilaDe(AdoRecordset& rs)
{
    Fila f;
    if (!rs.isOpen() || rs.EOF_())
        return f;
    // Upper-case names let Cambiadas and Pisa match columns by exact key. If the query returns a
    // name twice, the later column's value stays.
    for (int i = 0; i < rs.fieldCount(); ++i)
        f.insert(rs.Fields(i).Name.toUpper(), rs.Fields(i).Value());
    return f;
}

Fila LeeFila(DB_Dll& db, const QString& sql)
{
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    // The values are copied out before the recordset is closed.
    Fila f = FilaDe(rs);
    db.CierraRecordset(rs);
    return f;
}

QSet<QString> Cambiadas(const Fila& cargada, const Fila& actual)
{
    // An empty `actual`, as when the row was deleted, gives an empty set, the same as no change;
    // the caller has to test for the missing row itself.
    QSet<QString> r;
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (const auto g = cargada.constFind(it.key()); g != cargada.cend() && !MismoValor(*g, it.value()))
            r.insert(it.key());
    return r;
}

bool Pisa(const QStringList& escritas, const QSet<QString>& cambiadas)
{
    // The marks every save sets say nothing of what the clerk changed.
    static const QStringList marcas{u"USUARIO"_s, u"DESDETRIGGER"_s, u"FHULTIMOCOSTO"_s};
    return std::any_of(escritas.begin(), escritas.end(), [&](const QString& n) {
        // a column of another table of the item goes as "TABLE.COLUMN"
        const QString c = n.trimmed().toUpper();
        // The marks are recognised by the part after the last dot, but the clash is looked up by
        // the full name: "T.COSTO" clashes only if `cambiadas` holds "T.COSTO", not plain "COSTO".
        return !marcas.contains(c.mid(c.lastIndexOf(u'.') + 1)) && cambiadas.contains(c);
    });
}

bool GrabaSobre(const QString& codigo, const QStringList& escritas, const QSet<QString>& cambiadas)
{
    // The question appears only on a clash, since the second operand is not evaluated otherwise.
    return !Pisa(escritas, cambiadas) || ConfirmaSobreOtraEstacion(codigo);
}

QString MensajeCostoMovido(const QString& codigo, const QString& lista, const QString& costo, const QString& precio,
                           const QString& utilidad)
{
    return u"El costo del articulo "_s + codigo.trimmed() + u" cambio en otra estacion: ahora es "_s + costo.trimmed()
           + u". En la lista "_s + lista.trimmed() + u" el precio "_s + precio.trimmed() + u" da una utilidad de "_s
           + utilidad.trimmed() + u" % sobre ese costo. ¿Desea grabarlo?"_s;
}

bool ConfirmaCostoMovido(const QString& codigo, const QString& lista, const QString& costo, const QString& precio,
                         const QString& utilidad)
{
    return operador().msgBox(MensajeCostoMovido(codigo, lista, costo, precio, utilidad),
                             Msg::YesNo | Msg::Question | Msg::DefaultButton2, kTitulo)
           == Msg::Yes;
}

}  // namespace OtraEstacion
