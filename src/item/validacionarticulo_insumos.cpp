// The item validation's rules of the tasks grid and the supplies grid.
#include "item/validacionarticulo.h"

#include "item/validacionarticulo_reglas.h"

#include <QDateTime>

#include "controls/grid/edicionrejillas.h"
#include "core/modglobal_articulo.h"
#include "core/modglobal_fmt.h"
#include "core/stock.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/importetecleado.h"
#include "item/presentacionarticulo.h"
#include "pricing/clstotales.h"
#include "pricing/precios.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

using ReglasValidacion::igual;
using ReglasValidacion::kFaltaCodigo;
using ReglasValidacion::kNoNumerico;

// ---- the tasks grid

ValidacionArticulo::Fin ValidacionArticulo::TareaCodigo(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return rechaza(ll, kFaltaCodigo);
    AdoRecordset rs;
    DB_Dll& db = ModGlobal::gDB();
    if (!db.ExisteEnTabla(u"V_TA_TAREAS"_s, ll.valor, u"IdTAREA"_s, &rs)) {
        db.CierraRecordset(rs);
        return rechaza(ll, u"Codigo Inexistente! "_s);
    }
    const QString descripcion = Utilidades::ValorCampoTexto(rs.value(u"Descripcion"_s));
    db.CierraRecordset(rs);
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaTareas));
    if (!e_.mGrabando && g && g->Row() >= 1)
        g->setTextMatrix(g->Row(), 1, descripcion);
    return Fin::Acepta;
}

// Minutes and seconds are checked before anything is written: a text that
// is no number is refused, never half taken.  Both are read as every typed
// amount ("1.234,50" minutes are 1234,5) and go into their cell in that
// reading.  While the operator types, minutes below 0 are refused, and so
// is an emptied minutes cell (a task's time is not 0 by omission); the
// stored minutes of a task being shown are only read.
ValidacionArticulo::Fin ValidacionArticulo::TareaMinutos(Llamada& ll)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaTareas));
    const bool tecleado = !e_.mCargandoArticulo;
    if (ll.valor.isEmpty() && tecleado)
        return rechaza(ll, u" Debe informar los Minutos!"_s);
    if (!ll.valor.isEmpty()) {
        QString motivo;
        const auto leido = ImporteTecleado::Celda(g ? g->TextMatrix(0, 2) : u"Minutos"_s, ll.valor,
                                                  tecleado ? ImporteTecleado::Clase::Tiempo
                                                           : ImporteTecleado::Clase::Numero,
                                                  motivo, kNoNumerico);
        if (!leido)
            return rechaza(ll, motivo);
        ll.valor = *leido;
    }
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    g->setTextMatrix(g->Row(), 2, ll.valor);
    PasoTarea(*g, g->Row());
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::TareaSegundos(Llamada& ll)
{
    if (!ll.valor.isEmpty()) {
        QString motivo;
        const auto leido = ImporteTecleado::Celda(u"Segundos"_s, ll.valor, ImporteTecleado::Clase::Tiempo, motivo);
        if (!leido || Vb::typedAmount(*leido) > Currency(60))
            return rechaza(ll, u"Debe ingresar un valor entre 0 y 60 !!!"_s);
        ll.valor = *leido;
    }
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaTareas));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    g->setTextMatrix(g->Row(), 3, ll.valor);
    PasoTarea(*g, g->Row());
    return Fin::Acepta;
}

void ValidacionArticulo::PasoTarea(GrillaTexto& g, int fila)
{
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"Select * from v_ta_tareas where IdTarea = "_s
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(g.TextMatrix(fila, 0).trimmed(), 4)),
                      rs);
    if (rs.isOpen() && !rs.EOF_()) {
        const QVariant valor = rs.value(u"VALORCOSTO"_s);
        db.CierraRecordset(rs);
        const QString minutos = g.TextMatrix(fila, 2).trimmed();
        if (valor.isNull() || (!minutos.isEmpty() && !Utilidades::EsNumerico(minutos)))
            throw std::runtime_error("No coinciden los tipos");
        // The item card writes task costs with the program-wide decimals.
        const int decimales = e_.perfil().clausulasFicha ? int(ModGlobal::DecimalesConfigurados) : int(e_.mDecimales);
        g.setTextMatrix(fila, 4, PresentacionArticulo::CostoTarea(Utilidades::ValorACur(valor), minutos,
                                                                  g.TextMatrix(fila, 3), decimales));
    } else {
        db.CierraRecordset(rs);
    }
    v_.CalculaCostoConInsumos(e_.perfil().clausulasFicha);
}

// ---- the supplies grid

bool ValidacionArticulo::porPorcentaje() const { return c_.valorCheck(u"InsumosPorPorcentaje"_s) == 1; }

ValidacionArticulo::Fin ValidacionArticulo::InsumoCodigo(Llamada& ll)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaInsumos));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    const int fila = g->Row();
    if (ll.valor.isEmpty()) {
        for (int col : {1, 2, 3, 0, 4})
            g->setTextMatrix(fila, col, QString());
        return Fin::Acepta;
    }
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM "_s + (e_.mTabla.isEmpty() ? u"V_TARMENO"_s : e_.mTabla)
                          + u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(Utilidades::FormateaCodigo(ll.valor, 25)),
                      rs);
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        return rechaza(ll, u"Codigo Inexistente! "_s);
    }
    if (igual(ll.valor, c_.texto(u"IDARTICULO"_s).trimmed())) {
        db.CierraRecordset(rs);
        return rechaza(ll, u"El codigo de Insumo no puede ser el mismo que lo contiene! "_s);
    }
    g->setTextMatrix(fila, 1, Utilidades::ValorCampoTexto(rs.value(u"Descripcion"_s)));
    g->setTextMatrix(fila, 2, Utilidades::ValorCampoTexto(rs.value(u"IdUnidad"_s)).trimmed());
    // The supply's cost, in the window's decimals as every amount of the
    // grid, until its quantity gives the line's amount.
    g->setTextMatrix(fila, 4,
                     EdicionRejillas::CostoInsumo(Utilidades::ValorACur(rs.value(u"Costo"_s)), u"1"_s,
                                                  int(e_.mDecimales)));
    db.CierraRecordset(rs);
    for (int f = 1; f < g->Rows(); ++f)
        if (f != fila && igual(g->TextMatrix(f, 0).trimmed(), ll.valor))
            return rechaza(ll, u"El insumo ya ha sido informado!"_s);
    // A line that already has its quantity is priced again for the new
    // supply: its amount is that quantity of it, never one unit's cost.
    const QString cantidad = g->TextMatrix(fila, 3).trimmed();
    if (!cantidad.isEmpty() && !porPorcentaje()) {
        g->setTextMatrix(fila, 0, ll.valor);
        return PasoInsumo(ll, *g, fila, cantidad);
    }
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::InsumoUnidad(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return rechaza(ll, kFaltaCodigo);
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    const bool existe = db.ExisteEnTabla(u"V_TA_UNIDAD"_s, ll.valor, u"IdUnidad"_s, &rs);
    db.CierraRecordset(rs);
    if (!existe)
        return rechaza(ll, u"Codigo de Unidad Inexistente! "_s);
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaInsumos));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    g->setTextMatrix(g->Row(), 2, ll.valor);
    return PasoInsumo(ll, *g, g->Row(), g->TextMatrix(g->Row(), 3).trimmed());
}

ValidacionArticulo::Fin ValidacionArticulo::InsumoCantidad(Llamada& ll)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaInsumos));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    const int fila = g->Row();
    if (g->TextMatrix(fila, 0).trimmed().isEmpty())
        return Fin::Acepta;
    if (ll.valor.isEmpty())
        return rechaza(ll, u" Debe informar la Cantidad!"_s);
    // Read as every typed amount, above 0: the save stores no line of none,
    // so a line the cell would leave without a quantity is refused here,
    // where the operator can still correct it.
    QString motivo;
    const auto leido = ImporteTecleado::Celda(g->TextMatrix(0, 3), ll.valor, ImporteTecleado::Clase::Cantidad, motivo,
                                              u" Campo Cantidad: Ingrese un dato numerico!"_s);
    if (!leido)
        return rechaza(ll, motivo);
    ll.valor = *leido;
    if (porPorcentaje()) {
        Currency suma = Utilidades::TextoACur(ll.valor);
        for (int f = 1; f < g->Rows(); ++f)
            if (f != fila)
                suma += Utilidades::TextoACur(g->TextMatrix(f, 3));
        if (suma > Currency(100))
            return rechaza(ll, u" La Suma de los porcentajes es Mayor a 100 %"_s);
        if (e_.mGrabando && suma < Currency(100))
            return rechaza(ll, u" La Suma de los porcentajes es Menor a 100 %"_s);
        return Fin::Acepta;
    }
    return PasoInsumo(ll, *g, fila, ll.valor);
}

// The row's cost in its own unit: the supply's cost in the window's
// currency, through the unit equivalence when the row's unit is not the
// supply's, times the quantity; then the total of the bill.
ValidacionArticulo::Fin ValidacionArticulo::PasoInsumo(Llamada& ll, GrillaTexto& g, int fila, const QString& cantidad)
{
    const QString codigo = g.TextMatrix(fila, 0).trimmed();
    const QString unidadFila = g.TextMatrix(fila, 2).trimmed();
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"Select * from v_tarmeno where idarticulo = "_s
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)),
                      rs);
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        return Fin::Acepta;
    }
    const QString unidadInsumo = Utilidades::ValorCampoTexto(rs.value(u"IdUnidad"_s)).trimmed();
    // The price list reads this same row: in the item master the code
    // resolver finds a stored item by its own code before anything else
    // (no quantity or lot in front, no business-unit check), so the row just
    // read is the one it would find; elsewhere the list resolves the code
    // itself.
    const bool mismaFila = ModGlobal::EsMaestroArticulos() && !ModGlobal::EsProgramaVentas()
                        && g.TextMatrix(fila, 0) == codigo;
    if (!mismaFila)
        db.CierraRecordset(rs);
    const bool convierte = !igual(unidadInsumo, unidadFila);
    QString operador, origen;
    double coeficiente = 0;
    bool sinUnidad = false;
    if (convierte && !Stock::IdArticuloTieneEquivalencias(codigo, unidadFila, operador, origen, coeficiente, sinUnidad))
        return rechaza(ll, u"No tiene equivalencia informada"_s);
    if (!mTotales)
        mTotales = std::make_unique<clsTotales>();
    ArgsImporteLista a;
    // The item card prices a line in the class of its column 5 (0 the cost).
    a.ClasePR = e_.perfil().insumosPorClase && g.Cols() > 5
                    ? int16_t(Utilidades::TextoACur(g.TextMatrix(fila, 5)).toDouble())
                    : int16_t(0);
    a.CodArticulo = g.TextMatrix(fila, 0);
    a.TipoLista = u"V"_s;
    a.FechaCPte = Precios::TextoFechaHora(QDateTime(QDate::currentDate(), QTime(0, 0)));
    a.MonedaCpte = v_.monedaSeleccionada();
    if (mismaFila)
        a.RsArt23 = &rs;
    Currency costo = mTotales->ImporteLista(a);
    if (mismaFila)
        db.CierraRecordset(rs);
    if (convierte)
        costo = Stock::AplicaCoeficiente(costo, operador, coeficiente);
    if (!porPorcentaje())
        g.setTextMatrix(fila, 4, EdicionRejillas::CostoInsumo(costo, cantidad, int(e_.mDecimales)));
    v_.CalculaCostoConInsumos(true);
    return Fin::Acepta;
}
