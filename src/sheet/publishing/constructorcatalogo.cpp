/*
 * Rebuilds one catalogue's lines in V_MV_INSERT from a price list, or from the item master when no
 * list is set. Construye settles the catalogue number, list and price class, reads the source into
 * memory, then deletes the old lines and inserts the new ones in one transaction, and finally
 * composes the title. The helpers supply the price column, the rule on prices and the INSERT text.
 * A cancel or an exception leaves before Confirmar, so the old lines are not traded for half a
 * catalogue.
 */
#include "sheet/publishing/constructorcatalogo.h"

#include <vector>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "data/transaccion.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ConstructorCatalogo {

namespace {

QString fecha(const QDateTime& d) { return DB_Dll::Comillas(d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))); }

// A column the source lacks reads as empty text, while importe raises an error for it: a line can
// go without a brand, but not without a price or a cost.
QString textoConstructorcatalogo(AdoRecordset& rs, const char* columna)
{
    AdoField* f = rs.findField(QLatin1String(columna));
    return f ? Utilidades::ValorCampoTexto(f->Value()) : QString();
}

Currency importe(AdoRecordset& rs, const QString& columna)
{
    // A column the source lacks is an error, as on the recordset; a Null
    // amount is 0.
    return rs.Fields(columna).Moneda();
}

}  // namespace

QString SentenciaFila(const FilaCatalogo& f)
{
    // Values match the column list by position, so a change to one needs the same change in the
    // other. After idInsert come FINALIZADO 0, an empty presentacion and ten zero quantities. The
    // amounts go in unquoted, as toString writes them.
    return QStringLiteral(" INSERT INTO V_MV_INSERT (FECHACARGA, VigenciaDesde, VigenciaHasta , IdInsert, FINALIZADO,"
                          "presentacion,Cantidad1,Cantidad2,Cantidad3,Cantidad4,Cantidad5,Cantidad6,Cantidad7,Cantidad8,"
                          "Cantidad9,Cantidad10, IdLista,marca, IdArticulo,DescripcionArticulo, COSTO, PRECIO ) VALUES  (")
         + fecha(f.fechaCarga) + QStringLiteral(", ") + fecha(f.vigenciaDesde) + QStringLiteral(", ")
         + DB_Dll::Comillas(f.vigenciaHasta.toString(Qt::ISODate) + QStringLiteral("T00:00:00")) + QLatin1Char(',')
         + QString::number(f.idInsert) + QStringLiteral(", 0,'',0,0,0, 0,0,0,0, 0,0, 0,") + DB_Dll::Comillas(f.idLista)
         + QLatin1Char(',') + DB_Dll::Comillas(f.marca) + QLatin1Char(',') + DB_Dll::Comillas(f.idArticulo)
         + QLatin1Char(',') + DB_Dll::Comillas(f.descripcion) + QStringLiteral(" ,") + f.costo.toString()
         + QLatin1Char(',') + f.precio.toString() + QLatin1Char(')');
}

QString ColumnaPrecio(const QString& clase)
{
    static const QStringList clases = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                       QStringLiteral("7"), QStringLiteral("8")};
    // Class "3" gives precio3, while "9", "03" or " 2" give precio1. The fixed list also keeps
    // other configuration text out of the column name.
    return QStringLiteral("precio") + (clases.contains(clase) ? clase : QStringLiteral("1"));
}

// With the flag set, zero and negative prices pass too; without it, 0 and below stay out.
bool SePublica(const Currency& precio, bool ignorarPrecio0) { return ignorarPrecio0 || precio > Currency(0); }

Resultado Construye(DB_Dll& db, const QString& catalogo, bool ignorarPrecio0,
                    const std::function<bool(const QString& codigo)>& avance)
{
    Resultado r;
    const QString numero = catalogo.trimmed();
    bool esNumero = false;
    const int idInsert = numero.toInt(&esNumero);
    // toInt gives 0 for empty, non-numeric or out-of-range text, and 0 is a usable catalogue
    // number below. A bad number has to stop here, before the delete would clear catalogue 0.
    if (!esNumero) {
        r.fin = Resultado::Fallido;
        r.error = QStringLiteral("El numero de catalogo no es valido: ") + catalogo;
        return r;
    }
    // Catalogue "12" is priced from list "12"; catalogue 0 takes the list in PELK_LISTAPR, and if
    // that is empty the item master is the source.
    r.lista = idInsert != 0 ? numero : ModGlobal::Cfg(QStringLiteral("PELK_LISTAPR"));
    r.clase = ModGlobal::Cfg(QStringLiteral("PELK_ClasePr"));
    if (r.clase.isEmpty())
        r.clase = QStringLiteral("1");
    const QString columna = ColumnaPrecio(r.clase);

    // The item's type comes from the item master under a name of its own:
    // the price rows have a TIPO column of their own.
    const QString origen =
        r.lista.isEmpty()
            ? QStringLiteral("SELECT *,IDTIPO AS TIPOARTICULO, DESCRIPCION AS DESCRIPCIONARTICULO FROM  V_TARMENO "
                             "WHERE  SUSPENDIDO = 0 AND SUSPENDIDOV = 0 ORDER BY IDRUBRO, DESCRIPCION")
            : QStringLiteral("SELECT a.*, b.IDTIPO AS TIPOARTICULO FROM  V_MA_PRECIOS a LEFT JOIN V_TARMENO b ON "
                             "b.IDARTICULO = a.IDARTICULO WHERE  a.IDLISTA = ")
                  + DB_Dll::Comillas(Utilidades::FormateaCodigo(r.lista, 4));
    try {
        AdoRecordset rs;
        QString sql = origen;
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        if (!rs.isOpen()) {
            r.fin = Resultado::Fallido;
            r.error = db.gCnn().Errors().empty() ? QStringLiteral("No se pudieron leer los articulos del catalogo.")
                                                 : db.gCnn().Errors().front().description;
            return r;
        }
        // The source is read whole before the first line is written: a
        // server that streams a result would lose it to the first insert.
        std::vector<FilaCatalogo> lineas;
        for (; !rs.EOF_(); rs.MoveNext()) {
            FilaCatalogo f;
            f.idArticulo = textoConstructorcatalogo(rs, "IdArticulo");
            f.precio = importe(rs, columna);
            f.marca = textoConstructorcatalogo(rs, "TipoArticulo");
            f.descripcion = textoConstructorcatalogo(rs, "descripcionArticulo");
            f.costo = importe(rs, QStringLiteral("Costo"));
            lineas.push_back(f);
        }
        rs.Close();
        Transaccion tx(db.gCnn());
        // The delete shares the transaction with the inserts; confirmed on its own, it would leave
        // the catalogue empty if a later insert failed.
        db.gCnn().Execute(QStringLiteral("delete from V_MV_INSERT where idinsert =") + QString::number(idInsert));
        // An empty source is still confirmed: the old lines go and none replace them. Vacio speaks
        // of the source alone; when every line is dropped for its price, the run ends with filas 0
        // and without Vacio.
        if (lineas.empty()) {
            tx.Confirmar();
            r.fin = Resultado::Vacio;
            return r;
        }
        for (FilaCatalogo& f : lineas) {
            // The callback runs before the price check, so it also sees items that are then
            // skipped. Without a callback there is no progress and no way to cancel.
            if (avance && !avance(f.idArticulo)) {
                r.fin = Resultado::Cancelado;
                return r;
            }
            if (!SePublica(f.precio, ignorarPrecio0))
                continue;
            f.idInsert = idInsert;
            f.fechaCarga = ModGlobal::FechaServidor();
            f.vigenciaDesde = ModGlobal::FechaServidor();
            f.idLista = r.lista;
            db.gCnn().Execute(SentenciaFila(f));
            ++r.filas;
        }
        tx.Confirmar();
    } catch (const AdoException& e) {
        r.fin = Resultado::Fallido;
        // Lines counted before the exception belong to a transaction that was not confirmed: a
        // failure on the fifth insert reports 0, not 4.
        r.filas = 0;
        r.error = e.description();
        return r;
    }
    // The list's name is read after Confirmar and outside the try, so trouble here neither undoes
    // the lines nor becomes Fallido. The other outcomes have already returned, without a title.
    const QVariant nombre = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), r.lista, QStringLiteral("Nombre"),
                                          QStringLiteral("idlista"), 8, QString(), true, false);
    r.titulo = QStringLiteral("Publicar Catalogo Nro ") + r.lista + QLatin1Char(' ')
             + Utilidades::ValorCampoTexto(nombre) + QStringLiteral(" Clase de precio ") + r.clase;
    return r;
}

}  // namespace ConstructorCatalogo
