/*
 * Rebuilds catalogue 0 in three stages: clear its old rows, read the whole source into memory,
 * then insert one row at a time with statements built by ConstructorCatalogo. The source is the
 * configured price list or, without one, the item table, and both queries feed the same reading
 * loop. The display notice opened before the read has to be closed on every way out: read failure,
 * empty source and normal end.
 */
#include "sheet/catalogoplanilla.h"

#include <vector>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "platform/utilidades.h"
#include "sheet/publishing/constructorcatalogo.h"
#include "ui/dll_display.h"

using namespace Qt::StringLiterals;

namespace CatalogoPlanilla {

namespace {
QString texto(AdoRecordset& rs, const QString& campo)
{
    return Utilidades::ValorCampoTexto(rs.value(campo));
}

// A null or missing amount becomes zero, so an item without a cost or price still gets its
// catalogue row.
Currency importe(AdoRecordset& rs, const QString& campo)
{
    const QVariant v = rs.value(campo);
    return v.isValid() && !v.isNull() ? Currency::fromVariant(v) : Currency();
}

QString nombreLista(DB_Dll& db, const QString& lista)
{
    return Utilidades::ValorCampoTexto(
        db.DatosTabla(u"V_MA_PRECIOSCAB"_s, lista, u"Nombre"_s, u"idlista"_s, 8, QString(), true, false));
}
}  // namespace

QString Crea(DB_Dll& db)
{
    const QString lista = ModGlobal::Cfg(u"PELK_LISTAPR"_s);
    QString clase = ModGlobal::Cfg(u"CLASEDEPRECIODEFAULT"_s);
    if (clase.isEmpty())
        clase = u"1"_s;
    const QString columna = ConstructorCatalogo::ColumnaPrecio(clase);
    // The old rows are deleted before the source is read, so an empty source ends with no new rows
    // and an empty title.
    db.EjecutaConsultaSQL(u"delete from V_MV_INSERT where idinsert = 0"_s);

    Dll_Display& cartel = ModGlobal::gDisplay();
    QString sql;
    QString nombre;
    if (!lista.isEmpty()) {
        nombre = nombreLista(db, lista);
        cartel.CartelInicio(u"Cargando lista "_s + lista + u" "_s + nombre, false);
        // The item's type comes from the item master: the price rows carry
        // a type column of their own that nothing fills.
        sql = u"SELECT a.*, b.IDTIPO AS TIPOARTICULO FROM V_MA_PRECIOS a LEFT JOIN V_TARMENO b ON "
              "b.IDARTICULO = a.IDARTICULO WHERE a.IDLISTA = "_s
              + DB_Dll::Comillas(lista);
    } else {
        cartel.CartelInicio(u"Cargando Articulos"_s, false);
        // The aliases give the item table the column names the price list query has, which lets
        // the loop below read either result. The eight prices are all selected because `columna`
        // is chosen at run time.
        sql = u"SELECT IDTIPO AS TIPOARTICULO, IdArticulo, DESCRIPCION AS DESCRIPCIONARTICULO, Costo, PRECIO1, "
              "PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8 FROM V_TARMENO"_s;
    }
    // The source is read whole before the first row is written.
    std::vector<ConstructorCatalogo::FilaCatalogo> filas;
    try {
        AdoRecordset rs;
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        // A recordset still closed after the opening call counts as a failure, not as an empty
        // list; the first driver error gives the text when there is one.
        if (!rs.isOpen())
            throw AdoException(3704, db.gCnn().Errors().empty() ? u"No hay conexion con la base de datos."_s
                                                                 : db.gCnn().Errors().front().description);
        for (; !rs.EOF_(); rs.MoveNext()) {
            ConstructorCatalogo::FilaCatalogo f;
            f.idInsert = 0;
            f.idLista = lista;
            f.marca = texto(rs, u"TipoArticulo"_s);
            f.idArticulo = texto(rs, u"IdArticulo"_s);
            f.descripcion = texto(rs, u"descripcionArticulo"_s);
            f.costo = importe(rs, u"Costo"_s);
            f.precio = importe(rs, columna);
            filas.push_back(f);
        }
        db.CierraRecordset(rs);
    } catch (...) {
        // The notice is closed before the error goes on to the caller, or it would stay on screen.
        cartel.CartelCerrar();
        throw;
    }
    if (filas.empty()) {
        cartel.CartelCerrar();
        return {};
    }
    for (ConstructorCatalogo::FilaCatalogo& f : filas) {
        // Both dates are asked of the server again for each row, so rows of one run can carry
        // slightly different times.
        f.fechaCarga = ModGlobal::FechaServidor();
        f.vigenciaDesde = ModGlobal::FechaServidor();
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, u"Grabando "_s, f.idArticulo + u" "_s + f.descripcion);
        db.EjecutaConsultaSQL(ConstructorCatalogo::SentenciaFila(f));
    }
    // List "5" named "Mayorista" with class "2" gives "Publicar Lista 5 Mayorista Clase de precio
    // 2".
    const QString titulo =
        u"Publicar Lista "_s + lista + u" "_s + nombreLista(db, lista) + u" Clase de precio "_s + clase;
    cartel.CartelCerrar();
    return titulo;
}

}  // namespace CatalogoPlanilla
