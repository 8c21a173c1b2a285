#include "itemwindow/nuevalistacompras.h"

#include <QComboBox>
#include <QSet>

#include "core/modglobal_proveedor.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/listasprecios.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace NuevaListaCompras {

namespace {

void replica(const QString& tabla, const QString& c1, const QString& c2, const QString& c3 = QString())
{
    try {
        QString t = tabla;
        ModGruposEmp::ActualizaGEmpresas(t, 1, c1, c2, c3, QString(), QString(), QString(), QString());
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
}

}  // namespace

void LlenaMonedas(QComboBox* combo)
{
    combo->clear();
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(u"SELECT * FROM TA_MONEDAS"_s, rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        combo->addItem(ListasPrecios::EntradaMoneda(Utilidades::ValorCampo(rs.value(u"Descripcion"_s)).toString(),
                                                    Utilidades::ValorCampo(rs.value(u"codigo"_s)).toString()));
    ModGlobal::gDB().CierraRecordset(rs);
    combo->setCurrentIndex(-1);
}

bool Agrega(const QString& articulo25, const QString& costo, const QString& cuenta, const QString& codigo,
            const QString& moneda, QString& mensaje)
{
    // The supplier lists before, to tell whether the service made a new one.
    DB_Dll& db = ModGlobal::gDB();
    QSet<QString> antes;
    {
        AdoRecordset rs;
        db.AbrirRecordset(u"SELECT IDLISTA FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'C'"_s, rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            antes.insert(Utilidades::ValorCampo(rs.value(0)).toString().trimmed().toUpper());
        db.CierraRecordset(rs);
    }
    QString art = articulo25, cos = costo, cue = cuenta, cod = codigo, mon = moneda;
    if (!ModGlobal::AgregaArticuloListaProveedor(art, cos, cue, cod, mon, mensaje, false))
        return false;

    // The points of sale get the new header, when there is one, and the row.
    QString lista;
    {
        AdoRecordset rs;
        db.AbrirRecordset(u"SELECT IDLISTA FROM V_MA_PRECIOS WHERE TIPOLISTA = 'C' AND CUENTAPROVEEDOR = "_s
                              + DB_Dll::Comillas(cuenta) + u" AND IDARTICULO = "_s + DB_Dll::Comillas(articulo25),
                          rs);
        if (rs.isOpen() && !rs.EOF_())
            lista = Utilidades::ValorCampo(rs.value(0)).toString();
        db.CierraRecordset(rs);
    }
    if (!lista.isEmpty()) {
        if (!antes.contains(lista.trimmed().toUpper()))
            replica(u"V_MA_PRECIOSCAB"_s, DB_Dll::Comillas(lista), u"'C'"_s);
        replica(u"V_MA_PRECIOS"_s, DB_Dll::Comillas(lista), u"'C'"_s, DB_Dll::Comillas(articulo25));
    }
    return true;
}

}  // namespace NuevaListaCompras
