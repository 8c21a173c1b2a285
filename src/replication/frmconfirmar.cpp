/*
 * Lets the operator confirm, and then carries out, the recosting of what is made with an item.
 * ConstruyeLista opens the rows that depend on the item, quotations or composites according to
 * Insumos, and leaves them in mRs; Aceptar authorises, and Aplica does the pass at once or later
 * if the caller defers it. For quotations the pass walks mRs and the list side by side, so the two
 * must stay in step. Each quoted item has its own transaction, and its rows join one batch sent at
 * the end. AplicarBorrador is a separate path that writes draft prices without the list or mRs.
 */
#include "replication/frmconfirmar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/transaccion.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "pricing/clstotales.h"
#include "pricing/costoventas.h"
#include "pricing/precios.h"
#include "replication/lote.h"
#include "ui/dll_display.h"
#include "ui/estilos.h"

namespace {

constexpr int kTwip = 15;   // twips a pixel

// Positions come in twips and integer division drops a remainder: 1185 by 285 gives 79 by 19
// pixels.
QRect enPixeles(int x, int y, int ancho, int alto)
{
    return QRect(x / kTwip, y / kTwip, ancho / kTwip, alto / kTwip);
}

QString textoFrmconfirmar(AdoRecordset& rs, const QString& campo)
{
    return Utilidades::ValorCampo(rs.value(campo)).toString();
}

// The order is that of FilaCotizacion::componentes (material, printing, extrusion, others 1 to 7):
// Totaliza_Cotizar fills it by index, so moving a name here would price it as another component.
// The same ten columns choose the quotations in ConstruyeLista.
const QString kColumnasCotizacion[10] = {
    QStringLiteral("Cot_Material"), QStringLiteral("Cot_CodImpresion"), QStringLiteral("Cot_Extrusion"),
    QStringLiteral("Cot_Otros1"),   QStringLiteral("Cot_Otros2"),       QStringLiteral("Cot_Otros3"),
    QStringLiteral("Cot_Otros4"),   QStringLiteral("Cot_Otros5"),       QStringLiteral("Cot_Otros6"),
    QStringLiteral("Cot_Otros7"),
};

// A row the window wrote, into the batch of its pass: each target gets the
// pass's rows at once when it ends.  Added inside the write's transaction,
// whose pieces the caller keeps (Guarda) before its commit.
void replicaFrmconfirmar(const QString& tabla, const QStringList& claves, const QStringList& valores,
                         const QStringList& columnas = {})
{
    // Nothing is sent here: Aplica and AplicarBorrador call Envia on the object they hold around
    // the whole pass.
    ModGruposEmp::LoteCorrida lote;
    lote.Agrega(tabla, claves, valores, columnas);
}

// Runs `escribe` in one transaction with the pending pieces of the rows it
// added to the pass's batch.
template <typename F>
void conPiezasFrmconfirmar(F&& escribe)
{
    ModGruposEmp::LoteCorrida lote;
    Transaccion tx(ModGlobal::gDB().gCnn());
    ModGruposEmp::TramoLote tramo(lote);
    // A false answer leaves before Confirmar, as an exception does, so neither the transaction nor
    // this stretch of the batch is confirmed.
    if (!escribe())
        return;
    // The order matters: the pieces are saved while the transaction is open, so they stand or fall
    // with the rows they carry, and the stretch counts as confirmed only once the commit has gone
    // through.
    lote.Guarda();
    tx.Confirmar();
    tramo.Confirmado();
}

// Ends AplicarBorrador (an answer other than retry or ignore).
struct FinBorrador {};

template <typename F>
void pasoBorrador(F&& f)
{
    // A step may run again on a retry, so what it does must bear repeating. The notice on display
    // is closed before the operator is asked, and an answer that ends the work arrives as
    // FinBorrador, which AplicarBorrador catches.
    ModGlobal::EjecutaPaso<FinBorrador>(std::forward<F>(f), [](long numero, const QString& descripcion) {
        ModGlobal::gDisplay().CartelCerrar();
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, QStringLiteral("ProcesoPirncipal"));
    });
}

}  // namespace

FrmConfirmar::FrmConfirmar(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmConfirmar"));
    setWindowTitle(QStringLiteral("Confirmar Actualización"));
    setFixedSize(6090 / kTwip, 3090 / kTwip);
    setModal(true);

    LblTitulo = new QLabel(QStringLiteral("Los siguientes artículos se actualizarán:"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setGeometry(enPixeles(75, 0, 5820, 420));
    LblTitulo->setWordWrap(true);

    LvwActualizar = new QTreeWidget(this);
    LvwActualizar->setObjectName(QStringLiteral("LvwActualizar"));
    LvwActualizar->setGeometry(enPixeles(30, 420, 5985, 1935));
    LvwActualizar->setRootIsDecorated(false);
    LvwActualizar->setSelectionBehavior(QAbstractItemView::SelectRows);
    // aplicaCotizaciones reads the item codes back from these cells, so they must not be editable.
    LvwActualizar->setEditTriggers(QAbstractItemView::NoEditTriggers);

    PBActualizando = new QProgressBar(this);
    PBActualizando->setObjectName(QStringLiteral("PBActualizando"));
    PBActualizando->setGeometry(enPixeles(60, 2355, 5955, 285));
    PBActualizando->setTextVisible(false);

    cmdAutorizar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAutorizar->setObjectName(QStringLiteral("cmdAutorizar"));
    cmdAutorizar->setGeometry(enPixeles(1440, 2730, 1185, 285));
    connect(cmdAutorizar, &QPushButton::clicked, this, [this] { cmdAutorizar_Click(); });

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(enPixeles(3195, 2730, 1185, 285));
    cmdCancelar->hide();
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

FrmConfirmar::~FrmConfirmar() = default;

// Prepares the window without showing it: after this call HayDatos tells whether there is anything
// to confirm.
void FrmConfirmar::Carga()
{
    ConstruyeLista();
    gCancelo = false;
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    Utilidades::PreparaFormulario(this);
}

void FrmConfirmar::ConstruyeLista()
{
    const QString codigo = DB_Dll::Comillas(Utilidades::FormateaCodigo(codigoArticulo.trimmed(), 25));
    DB_Dll& db = ModGlobal::gDB();
    bool vacio = true;
    try {
        // Quotations are chosen when at least one of the ten component columns holds the item;
        // composites when the item is one of their inputs and their ActualizaCosto is 1.
        if (!Insumos) {
            QString sql = QStringLiteral("Select * from v_mv_cotizar where ");
            for (int k = 0; k < 10; ++k)
                sql += (k ? QStringLiteral(" or ") : QString()) + kColumnasCotizacion[k] + QStringLiteral("= ") + codigo;
            db.AbrirRecordset(sql, mRs, nullptr, 2, 3, -1, true);
        } else {
            db.AbrirRecordset(
                QStringLiteral("SELECT v_ma_insumos.*, V_TARMENO.DESCRIPCION AS Descripcion, V_TARMENO.COSTO AS Costo "
                               "FROM V_MA_INSUMOS INNER JOIN V_TARMENO ON "
                               "V_MA_INSUMOS.IdArticulo = V_Tarmeno.IDARTICULO where V_MA_INSUMOS.idarticuloINSUMO = ")
                    + codigo + QStringLiteral(" and v_tarmeno.ActualizaCosto = 1"),
                mRs, 0, 1);
        }
        vacio = !mRs.isOpen() || mRs.BOF();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        // A failed query counts as having nothing to update, so the window hides and HayDatos is
        // false.
        vacio = true;
    }
    if (vacio) {
        hide();
        HayDatos = false;
        return;
    }
    HayDatos = true;
    LvwActualizar->clear();
    LvwActualizar->setColumnCount(3);
    LvwActualizar->setHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("Descripción")});
    // Column 0 stays empty and has no width; the code is in column 1, where aplicaCotizaciones
    // looks for it.
    LvwActualizar->setColumnWidth(0, 0);
    LvwActualizar->setColumnWidth(1, 1800 / kTwip);
    LvwActualizar->setColumnWidth(2, LvwActualizar->width() - 1800 / kTwip);
    try {
        for (mRs.MoveFirst(); !mRs.EOF_(); mRs.MoveNext()) {
            const QString id = textoFrmconfirmar(mRs, QStringLiteral("IdArticulo"));
            const QVariant d = db.DatosTabla(QStringLiteral("V_Tarmeno"), id, QStringLiteral("Descripcion"),
                                             QStringLiteral("IdArticulo"), 8, QString(), true, false);
            auto* fila = new QTreeWidgetItem(LvwActualizar);
            fila->setText(1, id.trimmed());   // the key form is for SQL
            fila->setText(2, Utilidades::ValorCampo(d).toString());
        }
        // The fill leaves the cursor past the last row; it goes back for whoever reads mRs next.
        mRs.MoveFirst();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        // A row that cannot be read is left out of the list.
    }
}

void FrmConfirmar::Muestra()
{
    // Over the program's window that asks, not at the screen's centre.
    const QWidget* dueno = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // With the owner's centre at (800, 500) the 406 by 206 window goes to (597, 397). Without an
    // owner the position is left alone.
    if (dueno && dueno != this) {
        adjustSize();
        move(dueno->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    ModalRequest r;
    r.window = objectName();
    operador().runModal(r, [this](ModalRequest&) { return exec(); });
}

void FrmConfirmar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The rows are queried again when the window is shown, since they may have changed after
    // Carga. If none is left, ConstruyeLista hides the window.
    ConstruyeLista();
}

void FrmConfirmar::closeEvent(QCloseEvent* e)
{
    // No close box: "&Aceptar" (or a confirmed cancel) is the way out.
    if (mCerrando)
        e->accept();
    else
        e->ignore();
}

Currency FrmConfirmar::costoComponente(const QString& codigo, const QString& lista, const QString& fecha,
                                       const QString& moneda)
{
    // Made at the first lookup and kept, so the components of the quotations in a pass share one
    // clsTotales.
    if (!mTotales)
        mTotales = std::make_unique<clsTotales>();
    ArgsImporteLista a;
    a.idLista = lista;
    a.ClasePR = 0;
    a.CodArticulo = codigo;
    a.TipoLista = QStringLiteral("V");
    a.FechaCPte = fecha;
    a.MonedaCpte = moneda;
    return mTotales->ImporteLista(a);
}

// Reprices the quotation mRs stands on. The stored columns go into a FilaCotizacion, the
// calculation asks costoComponente for the unit costs, and the component results are set in the
// row's fields but not saved: the caller must call Update, or CancelUpdate on failure. The total
// cost and the price do not go into the quotation; they stay in mCosto and mPrecio for the item's
// update.
void FrmConfirmar::Totaliza_Cotizar()
{
    RT_ARTICULOS::FilaCotizacion f;
    for (int k = 0; k < 10; ++k)
        f.componentes[size_t(k)] = textoFrmconfirmar(mRs, kColumnasCotizacion[k]);
    f.ancho = mRs.value(QStringLiteral("Cot_Ancho"));
    f.largo = mRs.value(QStringLiteral("Cot_Largo"));
    f.micrones = mRs.value(QStringLiteral("Cot_micrones"));
    f.pesoesp = mRs.value(QStringLiteral("Cot_Pesoesp"));
    f.bolsas = mRs.value(QStringLiteral("Cot_Bolsas"));
    f.lista = mRs.value(QStringLiteral("cot_lista"));
    const QVariant fecha = mRs.value(QStringLiteral("Cot_fecha"));
    f.fecha = fecha.isNull() ? QString() : Precios::TextoFechaHora(fecha.toDateTime());
    f.colorpor = mRs.value(QStringLiteral("cot_colorpor"));
    f.colorValorKg = mRs.value(QStringLiteral("Cot_ColorValorKg"));
    f.caras = mRs.value(QStringLiteral("cot_caras"));
    f.cant5 = mRs.value(QStringLiteral("Cot_Cant5"));
    f.cant6 = mRs.value(QStringLiteral("Cot_Cant6"));
    f.cant7 = mRs.value(QStringLiteral("Cot_Cant7"));
    f.porRecargo = mRs.value(QStringLiteral("Cot_PorRecargo"));
    f.porUtilidad = mRs.value(QStringLiteral("Cot_porutilidad"));

    // A missing dimension throws here, before a field of the row has been changed. A blank
    // pMonedaOriginal becomes "1" and stays so for the quotations that follow.
    const RT_ARTICULOS::ResultadoCotizacion r = RT_ARTICULOS::Totaliza_Cotizar(
        f, pMonedaOriginal,
        [this](const QString& c, const QString& l, const QString& d, const QString& m) {
            return costoComponente(c, l, d, m);
        },
        ModGlobal::Cfg(QStringLiteral("CotizarCostoImpresionMts")),
        ModGlobal::Cfg(QStringLiteral("cotizarporcentajeimpresion")));
    auto pon = [this](const char* campo, const Currency& v) {
        mRs.Fields(QLatin1String(campo)).setValue(v.toDouble());
    };
    pon("Cot_CostoExtrusion", r.costoExtrusion);
    pon("cot_costootros1", r.costoOtros1);
    pon("cot_costootros2", r.costoOtros2);
    pon("cot_costoimp", r.costoImp);
    pon("cot_costoimpresion", r.costoImpresion);
    pon("cot_CostoOtros5", r.costoOtros5);
    pon("cot_CostoOtros6", r.costoOtros6);
    pon("cot_CostoOtros7", r.costoOtros7);
    mCosto = r.costo;
    mPrecio = r.precio;
}

// Goes through the quotations one by one, each in two stages: its own row first, then the item it
// prices together with the item's sale rows. An exception in either stage is told to the operator
// and the pass goes on with the next quotation.
void FrmConfirmar::aplicaCotizaciones()
{
    PBActualizando->setMinimum(1);
    PBActualizando->setMaximum(100);
    const int n = LvwActualizar->topLevelItemCount();
    DB_Dll& db = ModGlobal::gDB();
    mRs.MoveFirst();
    // List row i - 1 belongs to the record the cursor is on, because the list was filled by
    // walking mRs from its first row. The loop stops at the shorter of the two.
    for (int i = 1; i <= n && !mRs.EOF_(); ++i, mRs.MoveNext()) {
        const QString id = LvwActualizar->topLevelItem(i - 1)->text(1);
        try {
            Totaliza_Cotizar();
            mRs.Update();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            // This quotation keeps its figures; the others go on.
            try {
                // Drops field values already set in the row, so they are not left pending when the
                // cursor moves on. A failure of the cancel itself is ignored, because the first
                // error is the one to report.
                mRs.CancelUpdate();
            } catch (const std::exception&) {
            }
            operador().msgBox(QStringLiteral("No se pudo recalcular la cotización del artículo ") + id.trimmed()
                                  + QStringLiteral(": ") + ModGlobal::DescripcionError(e),
                              Msg::Exclamation, QStringLiteral("Aviso al Usuario"));
            // A failed quotation counts as done too; with 3 of them the bar shows 33, 66 and 100.
            PBActualizando->setValue(i * 100 / n);
            continue;
        }
        const QString forma = Utilidades::FormateaCodigo(id.trimmed(), 25);
        // Rounded only at this point: mCosto and mPrecio come out of the calculation unrounded.
        const QString costo = DB_Dll::SQLValue(RT_ARTICULOS::RedondeaImporte(mCosto).toDouble(), QStringLiteral("@"));
        const QString precio = DB_Dll::SQLValue(RT_ARTICULOS::RedondeaImporte(mPrecio).toDouble(), QStringLiteral("@"));
        try {
            conPiezasFrmconfirmar([&] {
                // Emptied so that the tests below see only errors of this item's statements.
                db.gCnn().Errors().clear();
                db.EjecutaConsultaSQL(QStringLiteral("UPDATE v_tarmeno SET v_tarmeno.costo = ") + costo
                                      + QStringLiteral(" , v_tarmeno.precio1= ") + precio
                                      + QStringLiteral(",desdetrigger=0, usuario = ")
                                      + DB_Dll::Comillas(ModGlobal::gUsuarioLogeado.trimmed())
                                      + QStringLiteral(" WHERE idarticulo= ") + DB_Dll::Comillas(forma));
                // An error may be listed on the connection without an exception; returning false
                // then drops the whole write.
                if (!db.gCnn().Errors().empty())
                    return false;
                replicaFrmconfirmar(QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")}, {forma},
                                    {QStringLiteral("COSTO"), QStringLiteral("PRECIO1"),
                                     QStringLiteral("DESDETRIGGER"), QStringLiteral("USUARIO")});
                // The item's sale rows take its new cost with the mark-up
                // their prices give, as every cost change leaves them.
                if (const std::optional<int> clase = Precios::ClaseVenta())
                    for (const Precios::FilaCosto& f :
                         Precios::FilasConCosto(db, forma, RT_ARTICULOS::RedondeaImporte(mCosto), *clase,
                                                Precios::ReglasDeArticulo(db, forma))) {
                        // Each sale row is written and queued in the same transaction as the item,
                        // so a failure in one price list undoes the item's cost as well.
                        db.EjecutaConsultaSQL(Precios::SentenciaCosto(forma, f));
                        if (!db.gCnn().Errors().empty())
                            return false;
                        replicaFrmconfirmar(QStringLiteral("V_MA_PRECIOS"),
                                            {QStringLiteral("IDARTICULO"), QStringLiteral("TIPOLISTA"),
                                             QStringLiteral("IDLISTA")},
                                            {forma, QStringLiteral("V"), f.lista},
                                            {QStringLiteral("COSTO"), QStringLiteral("UTILIDAD"),
                                             QStringLiteral("CONIVA"), QStringLiteral("DESDETRIGGER")});
                    }
                return true;
            });
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            // this item keeps its cost; the others go on
            db.gCnn().Errors().clear();
            operador().msgBox(QStringLiteral("No se pudo actualizar el artículo ") + id.trimmed() + QStringLiteral(": ")
                                  + ModGlobal::DescripcionError(e),
                              Msg::Exclamation, QStringLiteral("Aviso al Usuario"));
        }
        PBActualizando->setValue(i * 100 / n);
    }
}

void FrmConfirmar::cmdAutorizar_Click()
{
    mAutorizado = true;
    // With aplicarDespues set the pass is left to the caller, who must call Aplica later;
    // mAutorizado keeps the consent until then.
    if (!aplicarDespues)
        Aplica();
    gCancelo = false;
    // Must come before accept, so that closeEvent lets the window close.
    mCerrando = true;
    accept();
}

void FrmConfirmar::Aplica()
{
    if (!mAutorizado)
        return;
    // The consent is used up here: a second call does nothing until Aceptar is pressed again.
    mAutorizado = false;
    RT_ARTICULOS::ResultadoCompuestos compuestos;
    QString puntos;
    {
        // The pass's rows reach each point of sale as one batch.
        ModGruposEmp::LoteCorrida lote;
        if (!Insumos) {
            aplicaCotizaciones();
        } else {
            const QString moneda =
                monedaCompuestos.trimmed().isEmpty() ? QStringLiteral("1") : monedaCompuestos.trimmed();
            compuestos = RT_ARTICULOS::ActualizaCostoCompuestos(*this, codigoArticulo, moneda, true);
        }
        // Only a stopped pass hands over &puntos: the text about the points of sale then comes
        // back here and goes into the single notice below.
        lote.Envia({}, compuestos.detenido ? &puntos : nullptr);
    }
    // A lost office session stopped the composites' pass: one notice says
    // so, names the composites left at their old cost, and what the points
    // of sale get at their next replication.
    if (compuestos.detenido) {
        ModGlobal::gDisplay().CartelCerrar();
        const QString aviso = RT_ARTICULOS::AvisoPaseDetenido(codigoArticulo, compuestos);
        operador().msgBox(puntos.isEmpty() ? aviso : aviso + QStringLiteral("\r\n") + puntos, Msg::Exclamation,
                          QStringLiteral("Aviso al operador"));
        return;
    }
    // A lost office session ended the pass otherwise: the batch's delivery
    // told what the office kept and that the points of sale get it at their
    // next replication.
    const AdoConnection& cn = ModGlobal::gDB().gCnn();
    if (cn.connectionLost() || !cn.isOpen())
        return;
    operador().msgBox(QStringLiteral("Actualizanción Finalizada!!!"), Msg::Information,
                      QStringLiteral("Aviso al Usuario"));
}

void FrmConfirmar::cmdCancelar_Click()
{
    const int r = operador().msgBox(QStringLiteral("Si no autoriza, los cambios realizados no se aplicaran. ¿Continuar?"),
                                    int(Msg::YesNo) | int(Msg::Critical), QStringLiteral("Aviso al Operador"));
    if (r != Msg::Yes)
        return;
    // Tells the caller that the window was cancelled; Carga and Aceptar clear it.
    gCancelo = true;
    operador().msgBox(QStringLiteral("Grabación Cancelada"), Msg::Information, QStringLiteral("Aviso al Operador"));
    mCerrando = true;
    reject();
}

// These let code outside the class drive the bar: ActualizaCostoCompuestos receives this window,
// while aplicaCotizaciones sets the bar itself.
void FrmConfirmar::Min(int valor) { PBActualizando->setMinimum(valor); }
void FrmConfirmar::Max(int valor) { PBActualizando->setMaximum(valor); }
void FrmConfirmar::Value(int valor) { PBActualizando->setValue(valor); }

// Writes the item's current prices into the draft of one list, when drafts are in use and the item
// is not suspended, and clears the item's desdetrigger mark whether or not a draft was written.
// The database steps go through pasoBorrador, so the operator can retry or ignore a failure;
// another answer ends the work. It does not look at mAutorizado.
void FrmConfirmar::AplicarBorrador(const QString& IdArticulo, const QString& NroLista, const QString& TipoLista)
{
    DB_Dll& db = ModGlobal::gDB();
    const QString forma = Utilidades::FormateaCodigo(IdArticulo.trimmed(), 25);
    ModGruposEmp::LoteCorrida lote;
    try {
        // Starts false, so if reading the setting fails and the operator ignores it, no draft is
        // written.
        bool borrador = false;
        pasoBorrador([&] {
            borrador = ModGlobal::Cfg(QStringLiteral("PreciosArticulosPorBorrador")) == QLatin1String("SI");
        });
        AdoRecordset rs;
        pasoBorrador([&] {
            db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TARMENO  WHERE IDARTICULO=") + DB_Dll::Comillas(forma), rs,
                              2, 3);
        });
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QCoreApplication::processEvents();
            // the item's draft and mark with the pieces that carry them
            conPiezasFrmconfirmar([&] {
                const QString id = textoFrmconfirmar(rs, QStringLiteral("IdArticulo"));
                // Stays false when the check fails and is ignored: the item then gets no draft,
                // but its mark is still cleared.
                bool activo = false;
                pasoBorrador([&] {
                    AdoRecordset tmp;
                    activo = db.ExisteEnTabla(QStringLiteral("V_TARMENO"), id, QStringLiteral("IDARTICULO"), &tmp, 8,
                                              QStringLiteral("IDARTICULO=") + DB_Dll::Comillas(id)
                                                  + QStringLiteral(" AND SUSPENDIDO = 0"),
                                              true);
                });
                if (activo && borrador) {
                    // The list code is used in the form FormateaCodigo gives for width 4, so the
                    // queries, the field and the batch must all take this value and not NroLista.
                    const QString lista = Utilidades::FormateaCodigo(NroLista.trimmed(), 4);
                    AdoRecordset b;
                    // The search, the fill and the Update make one step, so a retry starts again
                    // from the query and not from a half-filled row.
                    pasoBorrador([&] {
                        const Currency costo = Utilidades::TextoACur(Utilidades::ValorCampoTexto(
                            db.DatosTabla(QStringLiteral("V_TARMENO"), id, QStringLiteral("COSTO"),
                                          QStringLiteral("IDARTICULO"), 8, QString(), true, false)));
                        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ")
                                              + DB_Dll::Comillas(id) + QStringLiteral(" AND TIPOLISTA = ")
                                              + DB_Dll::Comillas(TipoLista) + QStringLiteral(" and idlista =")
                                              + DB_Dll::Comillas(lista),
                                          b, 2, 3);
                        // An existing draft for this item, list and type is overwritten, so
                        // repeating the call does not add a second one.
                        if (b.EOF_())
                            b.AddNew();
                        const QVariant nombre = db.DatosTabla(
                            QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("NOMBRE"), QStringLiteral("IDLISTA"), 8,
                            QStringLiteral("IDLISTA=") + DB_Dll::Comillas(lista) + QStringLiteral(" AND TIPOLISTA=")
                                + DB_Dll::Comillas(TipoLista),
                            true, false);
                        b.Fields(QStringLiteral("idLista")).setValue(lista);
                        b.Fields(QStringLiteral("Nombre")).setValue(Utilidades::ValorCampo(nombre).toString());
                        b.Fields(QStringLiteral("IdArticulo")).setValue(id);
                        b.Fields(QStringLiteral("Costo")).setValue(costo.toDouble());
                        for (int k = 1; k <= 8; ++k) {
                            const QString c = QStringLiteral("precio") + QString::number(k);
                            b.Fields(c).setValue(rs.value(c));
                        }
                        b.Fields(QStringLiteral("desdetrigger")).setValue(0);
                        b.Fields(QStringLiteral("TipoLista")).setValue(TipoLista);
                        b.Fields(QStringLiteral("Usuario")).setValue(ModGlobal::gUsuarioLogeado);
                        b.Update();
                    });
                    db.CierraRecordset(b);
                    replicaFrmconfirmar(QStringLiteral("V_MA_PRECIOS_BORRADOR"),
                                        {QStringLiteral("IDARTICULO"), QStringLiteral("TIPOLISTA"), QStringLiteral("IDLISTA")},
                                        {id, TipoLista, lista});
                }
                pasoBorrador([&] {
                    // Saved in the same transaction as the draft, so the two are committed
                    // together.
                    rs.Fields(QStringLiteral("desdetrigger")).setValue(0);
                    rs.Update();
                });
                // the item's whole row, as it stands
                replicaFrmconfirmar(QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")}, {id});
                return true;
            });
        }
        db.CierraRecordset(rs);
    } catch (const FinBorrador&) {
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        // the item being written was rolled back whole
        db.gCnn().Errors().clear();
        operador().msgBox(ModGlobal::DescripcionError(e), Msg::Exclamation, QStringLiteral("Aviso al Usuario"));
    }
    // Reached after a reported failure or an early end too, so the items already confirmed are
    // still delivered.
    lote.Envia();
}
