// The commands that open other windows: the item window (whole or on its
// prices) for the current row, the sale price editor and the drafts
// review.
#include <QPushButton>
#include <cmath>

#include "controls/grid/vldbgrid.h"
#include "core/modglobal.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "session/articulos.h"
#include "sheet/aumentos/aumentoprecios.h"
#include "sheet/aumentos/frmaumentoborradorprecios.h"
#include "sheet/drafts/frmborradorprecios.h"
#include "sheet/frm_planillaedt.h"
#include "sheet/priceeditor/preciosventa.h"
#include "ui/estilos.h"

using namespace Qt::StringLiterals;

void Frm_PlanillaEdt::ConectaVentanas()
{
    connect(cmdArticulos, &QPushButton::clicked, this, [this] { cmdArticulos_Click(); });
    connect(cmdEditar, &QPushButton::clicked, this, [this] { cmdEditar_Click(); });
    connect(CmdPreciosVenta, &QPushButton::clicked, this, [this] { CmdPreciosVenta_Click(); });
    connect(cmdVerBorrador, &QPushButton::clicked, this, [this] { cmdVerBorrador_Click(); });
    connect(cmdAumento, &QPushButton::clicked, this, [this] { cmdAumento_Click(); });
}

// The mass increase window over the sheet's grid, modal; then where the
// new prices can be seen.
void Frm_PlanillaEdt::cmdAumento_Click()
{
    // The rows' items by their codes, whatever columns the sheet shows.
    frmAumentoBorradorPrecios w(VlDbGrid1, this, [this] {
        QStringList codigos;
        for (int f = 1; f < mGrilla->Rows(); ++f)
            codigos << CodigoFila(f);
        return codigos;
    });
    ModalRequest req;
    req.window = u"frmAumentoBorradorPrecios"_s;
    req.fields.insert(u"ventana"_s, QVariant::fromValue<QObject*>(&w));
    operador().runModal(req, [&w](ModalRequest&) { return w.exec(); });
    // Only draft work has the button, and only an increase that writes
    // drafts leaves the prices there.
    if (mBorrador && modAplicarAumento::AjustesAumento::lee().porBorrador())
        operador().msgBox(
            u"Recuerde que los cambios de precios los verá unicamente haciendo clic en el boton 'VER BORRADOR'"_s,
            Msg::Information | Msg::OkOnly, u"Aviso"_s);
}

namespace {

// Row `fila`'s key: the last column's number rounded to a whole one, 0 when
// it is not a number.
qint32 claveDe(const FlexGrid& g, int fila)
{
    if (fila < 1 || fila >= g.Rows() || g.Cols() < 1)
        return 0;
    return qint32(std::llround(Utilidades::TextoACur(g.TextMatrix(fila, g.Cols() - 1)).toDouble()));
}

}  // namespace

// The current row's key.
qint32 Frm_PlanillaEdt::ClaveFila() const { return claveDe(*mGrilla, mGrilla->Row()); }

// The item code of a key (tipoDato 8: the key written as a quoted text, 3:
// as a number); empty when no item has it.
QString Frm_PlanillaEdt::CodigoDeClave(qint32 clave, int tipoDato) const
{
    return ModGlobal::gDB()
        .DatosTabla(u"V_TARMENO"_s, QString::number(clave), u"IDARTICULO"_s, u"ID"_s, tipoDato, QString(), true, false)
        .toString();
}

QString Frm_PlanillaEdt::CodigoFila(int fila) const
{
    if (fila < 1 || fila >= mGrilla->Rows())
        return {};
    if (const int c = ColId(u"IdArticulo"_s); c >= 0)
        return mGrilla->TextMatrix(fila, c).trimmed();
    const qint32 clave = claveDe(*mGrilla, fila);
    if (clave <= 0)
        return {};
    const auto leido = mCodigosPagina.constFind(clave);
    if (leido != mCodigosPagina.constEnd())
        return *leido;
    return CodigoDeClave(clave, 3).trimmed();
}

void Frm_PlanillaEdt::LeeCodigosPagina()
{
    mCodigosPagina.clear();
    if (!mGrilla || mGrilla->Cols() < 2 || ColId(u"IdArticulo"_s) >= 0 || ColId(u"ID"_s) < 0)
        return;
    QStringList claves;
    for (int f = 1; f < mGrilla->Rows(); ++f)
        if (const qint32 k = claveDe(*mGrilla, f); k > 0)
            claves << QString::number(k);
    claves.removeDuplicates();
    DB_Dll& db = ModGlobal::gDB();
    // In slices, as a statement takes a bounded list.
    constexpr int kPorSentencia = 500;
    for (qsizetype i = 0; i < claves.size(); i += kPorSentencia) {
        AdoRecordset rs;
        db.AbrirRecordset(u"SELECT ID, IDARTICULO FROM V_TARMENO WHERE ID IN ("_s
                              + claves.mid(i, kPorSentencia).join(u',') + u")"_s,
                          rs, 0, 1);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            mCodigosPagina.insert(Utilidades::ValorCampo(rs.value(0)).toLongLong(),
                                  Utilidades::ValorCampoTexto(rs.value(1)).trimmed());
        db.CierraRecordset(rs);
    }
}

namespace {

// The item window in-process for `codigo`; returns when it closes.
void AbreArticulo(const QString& codigo, bool borrador, bool precios)
{
    Articulos::gLlamadaInterna = true;
    Articulos::gCod = codigo;
    Articulos::gBorrador = borrador;
    Articulos::gLlamadaPrecios = precios;
    Articulos::Main();
}

bool EsBorrador() { return ModGlobal::gParametroAdicional.compare(u"borrador"_s, Qt::CaseInsensitive) == 0; }

}  // namespace

void Frm_PlanillaEdt::cmdArticulos_Click()
{
    if (VlDbGrid1->isEnabled() && mGrilla->Row() >= 1) {
        const int fila = mGrilla->Row();
        const qint32 clave = ClaveFila();
        QString codigo;
        if (clave <= 0) {
            const int col = ColId(u"IdArticulo"_s);
            codigo = col >= 0 ? mGrilla->TextMatrix(fila, col).trimmed() : QString();
        } else {
            codigo = CodigoDeClave(clave, 8);
        }
        AbreArticulo(codigo, false, false);
        ReleerFila(fila, clave);
    }
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

void Frm_PlanillaEdt::cmdEditar_Click()
{
    struct Salida {};
    Utilidades util;
    const auto dialogo = [&util](long n, const QString& d) { return util.MuestraError(int(n), d, 18, QString()); };
    try {
        if (VlDbGrid1->isEnabled() && mGrilla->Row() >= 1) {
            const int fila = mGrilla->Row();
            qint32 clave = 0;
            QString codigo;
            bool sigue = true;
            ModGlobal::EjecutaPaso<Salida>(
                [&] {
                    if (ColId(u"Id"_s) >= 0) {
                        clave = ClaveFila();
                        sigue = clave > 0;
                        if (sigue)
                            codigo = CodigoDeClave(clave, 3);
                    } else {
                        const int col = ColId(u"IdArticulo"_s);
                        codigo = col >= 0 ? mGrilla->TextMatrix(fila, col).trimmed() : QString();
                    }
                },
                dialogo);
            if (sigue) {
                ModGlobal::EjecutaPaso<Salida>([&] { AbreArticulo(codigo, EsBorrador(), true); }, dialogo);
                ModGlobal::EjecutaPaso<Salida>([&] { ReleerFila(fila, clave); }, dialogo);
            }
        }
    } catch (const Salida&) {
    }
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

void Frm_PlanillaEdt::CmdPreciosVenta_Click()
{
    if (!VlDbGrid1->isEnabled() || mGrilla->Row() < 1)
        return;
    struct Salida {};
    Utilidades util;
    const auto dialogo = [&util](long n, const QString& d) { return util.MuestraError(int(n), d, 18, QString()); };
    try {
        qint32 clave = 0;
        ModGlobal::EjecutaPaso<Salida>([&] { clave = ClaveFila(); }, dialogo);
        if (clave <= 0)
            return;
        QString codigo;
        ModGlobal::EjecutaPaso<Salida>([&] { codigo = CodigoDeClave(clave, 3); }, dialogo);
        // The opener sets the start-up module's code and draft flag.
        ModGlobal::EjecutaPaso<Salida>([&] { PreciosVenta::Abrir(codigo); }, dialogo);
    } catch (const Salida&) {
    }
}

void Frm_PlanillaEdt::cmdVerBorrador_Click()
{
    // A new window each time; the sheet keeps no reference to it.
    FrmBorradorPrecios::Abrir();
}
