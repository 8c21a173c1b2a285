// The items: the store's `articulos` from the suite's active items (those
// of the sale price list when one is given, else those of the catalogue
// being published, else all of them).  Each item's category joins the
// category filters that a catalogue run sends afterwards.

#include <QCoreApplication>

#include "data/ado.h"
#include "data/conexiontienda.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "sheet/publishing/pasoavisos.h"
#include "sheet/publishing/valoresfila.h"

namespace QOLMySQL {

void AgregaRubro(Subida& s, const QVariant& idRubro)
{
    const QString codigo = Utilidades::ValorCampo(idRubro).toString();
    const bool primero = s.FiltroRubros1.trimmed().isEmpty();
    const QString abre = primero ? QStringLiteral(" idrubro=") : QStringLiteral(" or idrubro=");
    const QString f1 = abre + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 4)) + QLatin1Char(' ');
    const QString f2 = abre + ConexionTienda::Literal(codigo.trimmed()) + QLatin1Char(' ');
    s.FiltroRubros1 = primero ? f1 : s.FiltroRubros1 + f1;
    s.FiltroRubros2 = primero ? f2 : s.FiltroRubros2 + f2;
}

namespace {

class Articulos final : public PasoAvisos {
public:
    explicit Articulos(Subida& s) : PasoAvisos(s, QStringLiteral("articulos")) {}

protected:
    QString Borrado() const override { return QStringLiteral("delete FROM articulos ") + s.FiltroArticulos2; }
    QString Origen() const override
    {
        if (!s.lista.trimmed().isEmpty())
            return QStringLiteral("SELECT a.* FROM V_TARMENO a LEFT JOIN V_MA_PRECIOS b ON a.idarticulo=b.idarticulo "
                                  "WHERE b.TIPOLISTA='V' and b.IdLista=")
                   + DB_Dll::Comillas(Utilidades::FormateaCodigo(s.lista, 4))
                   + QStringLiteral(" and a.suspendido=0 and a.suspendidov=0");
        if (!s.FiltroArticulos1.isEmpty())
            return QStringLiteral("SELECT * FROM V_TARMENO ") + s.FiltroArticulos1
                   + QStringLiteral(" and suspendido=0 and suspendidoV=0");
        return QStringLiteral("SELECT * FROM V_TARMENO WHERE suspendido=0 and suspendidoV=0");
    }
    QString Insercion() const override
    {
        return QStringLiteral("INSERT INTO articulos (idarticulo, descripcion, idrubro, impuestos, tasaiva, exento, "
                              "precio1, precio2, precio3, precio4, precio5, precio6, precio7, precio8, precio9, "
                              "precio10, idlista, cant_propuesta,fhultimocosto,codbarra)  "
                              "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?   )");
    }
    QVariantList Valores(AdoRecordset& rs) override { return ValoresArticulo(FilaOrigen(rs)); }

    void Anuncia() override
    {
        if (s.modoVentana())
            Leyenda(QStringLiteral("Enviando..."));
        QCoreApplication::processEvents();
    }
    // The progress goes to the busy window in every mode.
    void Progreso(long n, long m) override
    {
        Cartel(QStringLiteral("Enviando Articulos, Procesando %1 de %2").arg(n).arg(m));
    }
    // Sent or refused, the item's category joins the filters.
    void TrasFila(AdoRecordset& rs) override { AgregaRubro(s, rs.value(QStringLiteral("idRubro"))); }
};

}  // namespace

void EnviaArticulos(Subida& s) { Articulos(s).Ejecuta(); }

}  // namespace QOLMySQL
