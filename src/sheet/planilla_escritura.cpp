// Writing an edited cell: the plan of the edit, its transaction, the
// messages, and the row's price cells refreshed from the stored item.

#include "sheet/frm_planillaedt.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "core/modglobal_articulo.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_cfg.h"
#include "core/otraestacion.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "itemwindow/frmtarmenosuper.h"
#include "item/borradorprecios.h"
#include "session/articulos.h"
#include "data/modglobal_db.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "sheet/aumentos/reglasaumento.h"
#include "sheet/escrituracelda.h"
#include "sheet/hojaplanilla.h"
#include "ui/dll_display.h"

using namespace Qt::StringLiterals;

namespace {

// The server dropped the connection while a cell was written: the value was
// not stored, Retry connects and writes it again.
QString avisoConexionPerdida(const QString& columna, const QString& valor)
{
    return u"Se perdio la conexion con el servidor de la base de datos: el valor "_s + valor + u" de "_s + columna
           + u" no se grabo y el articulo quedo como estaba.\r\nReintentar vuelve a conectar y graba el valor de nuevo."_s;
}

}  // namespace

CeldaPlanilla::Ajustes Frm_PlanillaEdt::AjustesCelda() const
{
    CeldaPlanilla::Ajustes a;
    for (int n = 1; n <= 8; ++n)
        a.nombresClase[n - 1] = NomClase(n);
    a.retail = mRetail.compare(u"SI"_s, Qt::CaseInsensitive) == 0;
    a.clasePrecioVenta = mClasePrecioVenta;
    a.borradorPrecios = ModGlobal::Cfg(u"PreciosArticulosPorBorrador"_s).compare(u"SI"_s, Qt::CaseInsensitive) == 0;
    a.usuario = ModGlobal::gUsuarioLogeado;
    return a;
}

QString Frm_PlanillaEdt::AvisoEscrituraDirecta()
{
    return u"Este cambio no queda en el borrador: se graba directamente en el articulo y rige desde ahora.\r\n"
           u"¿Desea grabarlo?"_s;
}

void Frm_PlanillaEdt::UpdateaCampo(QLineEdit* texto)
{
    if (!texto || !mGrilla)
        return;
    const int fila = mGrilla->Row();
    const qint64 id = mGrilla->TextMatrix(fila, mGrilla->Cols() - 1).trimmed().toLongLong();
    const CeldaPlanilla::Ajustes a = AjustesCelda();
    const CeldaPlanilla::Plan p = CeldaPlanilla::Planifica(Controles::DataField(texto), texto->text(), id, a);
    mCeldaRechazada = p.ruta == CeldaPlanilla::Ruta::Rechazo;
    if (mCeldaRechazada) {
        if (!p.mensaje.texto.isEmpty())
            operador().msgBox(p.mensaje.texto, int(Msg::OkOnly) | p.mensaje.icono,
                              p.mensaje.titulo.isEmpty() ? Programa::titulo() : p.mensaje.titulo);
        // Nothing was written: the commit that follows leaves the cell
        // showing what it showed before the edit, never the refused text.
        texto->setText(mGrilla->TextMatrix(fila, mGrilla->Col()));
        return;
    }
    CeldaPlanilla::AjustesEscritura e;
    e.conIva = mConIva;
    e.decimales = mDecimales;
    e.codigo = CodigoFila(fila);
    // Against the row as the sheet shows it and as stored now, whether the
    // cell goes to the item or to its price draft: a value another station
    // changed meanwhile is not written over unasked (No is the default),
    // nor a price set over a cost that moved there.
    const auto sobreOtraEstacion = [&] {
        if (SobreOtraEstacion(p, a, e, fila))
            return true;
        // The box closes on the value stored now, which the cell shows.
        mCeldaRechazada = true;
        MuestraFilaGuardada(fila, id);
        if (p.ruta == CeldaPlanilla::Ruta::Borrador)
            ConoceBorrador(e.codigo);
        const QString guardado = mGrilla->modelo().textoEdicion(fila, mGrilla->Col());
        edicion_->Reguarda(guardado);
        texto->setText(guardado);
        return false;
    };
    if (p.ruta == CeldaPlanilla::Ruta::Borrador) {
        if (!sobreOtraEstacion())
            return;
        // The cell shows the draft's value from now on; what it showed as
        // loaded stays what the next edit compares with.
        const QString columna = p.columna.toUpper();
        const QString cargado = mGrilla->TextMatrix(fila, mGrilla->Col());
        if (!GrabaPorBorrador(p, fila)) {
            // Not saved by the item window's rules: the cell shows what is
            // stored, as after any refusal.
            mCeldaRechazada = true;
            texto->setText(mGrilla->TextMatrix(fila, mGrilla->Col()));
            return;
        }
        CeldaPlanilla::Cargada& c = mCargadaBorrador[id];
        if (!c.contains(columna))
            c.insert(columna, cargado);
        ConoceBorrador(e.codigo);
        return;
    }
    // In draft mode a cell that does not go to a draft is written to the
    // item at once: the operator says so first, or the row stays as stored.
    if (mBorrador
        && operador().msgBox(AvisoEscrituraDirecta(), int(Msg::YesNo) | Msg::Exclamation | Msg::DefaultButton2,
                             u"Aviso al Operador"_s)
               != Msg::Yes) {
        ReleerFila(fila, qint32(id));
        texto->setText(mGrilla->TextMatrix(fila, mGrilla->Col()));
        return;
    }
    if (!sobreOtraEstacion())
        return;
    const bool aviso = p.variantes == CeldaPlanilla::Variantes::Descripcion && ModGlobal::HayTalleDefault();
    if (aviso) {
        bool cancelado = false;
        ModGlobal::gDisplay().CartelInicio(u"Actualizando"_s, false);
        ModGlobal::gDisplay().CartelMostrar(cancelado, u"Actualizando"_s, u"Aguarde por favor..."_s);
    }
    using Estado = CeldaPlanilla::Escritura::Estado;
    CeldaPlanilla::Escritura r;
    bool perdida = false;
    for (;;) {
        r = CeldaPlanilla::Escribe(ModGlobal::gDB(), p, a, e);
        // The write rolled back whole.  A connection the server dropped is
        // told in the clerk's words, and Retry connects again and writes
        // the value anew, as the mass increase does.
        perdida = r.estado == Estado::Fallo && modAplicarAumento::ConexionPerdida();
        if (!perdida)
            break;
        const int respuesta =
            operador().msgBox(avisoConexionPerdida(Controles::DataField(texto).trimmed(), texto->text().trimmed()),
                              int(Msg::RetryCancel) | Msg::Exclamation, u"Aviso al operador"_s);
        if (respuesta != Msg::Retry || !ModGlobal::gDB().AsegurarConexion())
            break;
    }
    if (aviso)
        ModGlobal::gDisplay().CartelCerrar();
    if (r.estado == Estado::Ausente) {
        // Deleted at another station: said, the cell given back, and the
        // row leaves the sheet once the edit is over.
        operador().msgBox(r.mensaje, int(Msg::OkOnly) | Msg::Exclamation, u"Aviso al operador"_s);
        mCeldaRechazada = true;
        texto->setText(mGrilla->TextMatrix(fila, mGrilla->Col()));
        QuitaFilaAusente(id);
        return;
    }
    if (r.estado == Estado::Rechazado)
        operador().msgBox(r.mensaje, int(Msg::OkOnly) | Msg::Exclamation, u"Aviso al operador"_s);
    else if (r.estado == Estado::Fallo && !perdida)
        operador().msgBox(r.mensaje, int(Msg::OkOnly), Programa::titulo());
    if (r.estado != Estado::Grabado) {
        // The row shows the item as it is stored, the committed cell too:
        // the box's text, which the commit leaves in the cell, is the
        // stored value again.
        ReleerFila(fila, qint32(id));
        texto->setText(mGrilla->TextMatrix(fila, mGrilla->Col()));
        return;
    }
    if (!r.hayFila) {
        MuestraCeldaGrabada(texto, fila, id, false);
        return;
    }
    const bool puesta = PoneImportes(fila, r);
    if (p.recosteo && p.costo)
        texto->setText(Utilidades::ValorCampoTexto(r.costo));
    MuestraCeldaGrabada(texto, fila, id, puesta);
    QApplication::processEvents();
}

bool Frm_PlanillaEdt::ReleeColumnas(int fila, qint64 id, const std::vector<int>& columnas)
{
    if (columnas.empty())
        return false;
    bool leida = false;
    try {
        const HojaPlanilla::Relectura r = HojaPlanilla::ArmaRelectura(
            *mGrilla, [this](const QString& titulo) { return VlDbGrid1->EquiCampo(titulo, false); }, id, columnas);
        if (!r.campos.empty()) {
            DB_Dll& db = ModGlobal::gDB();
            AdoRecordset rs;
            QString sql = r.sentencia;
            db.AbrirRecordset(sql, rs, &db.gCnn(), 0, 1, -1, true);
            if (rs.isOpen() && !rs.EOF_()) {
                HojaPlanilla::AplicaRelectura(*mGrilla, fila, r, rs, true);
                leida = true;
            }
            db.CierraRecordset(rs);
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        // The cells stay as they were; the data layer has said what failed.
    }
    return leida;
}

bool Frm_PlanillaEdt::PoneImportes(int fila, const CeldaPlanilla::Escritura& r)
{
    // The amounts as stored, every decimal kept (the grid shows them
    // rounded as the load's).
    bool puesta = false;
    const auto pone = [&](const QString& titulo, const QVariant& v) {
        const int c = ColId(titulo);
        if (c < 0)
            return;
        puesta = puesta || c == mGrilla->Col();
        mGrilla->setTextMatrix(fila, c, v.isNull() || !v.isValid() ? QString() : HojaPlanilla::TextoCelda(v, true));
    };
    pone(u"UTILIDAD"_s, r.utilidad);
    pone(u"Costo"_s, r.costo);
    for (int n = 1; n <= 8; ++n)
        if (!NomClase(n).isEmpty())
            pone(NomClase(n), r.precios[n - 1]);
    return puesta;
}

void Frm_PlanillaEdt::MuestraFilaGuardada(int fila, qint64 id)
{
    ReleerFila(fila, qint32(id));
    try {
        const CeldaPlanilla::Escritura r = CeldaPlanilla::LeeGuardada(ModGlobal::gDB(), id);
        if (r.hayFila)
            PoneImportes(fila, r);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        // The row stays as it was; the data layer has said what failed.
    }
}

bool Frm_PlanillaEdt::SobreOtraEstacion(const CeldaPlanilla::Plan& p, const CeldaPlanilla::Ajustes& a,
                                        const CeldaPlanilla::AjustesEscritura& e, int fila)
{
    // The cells of the row as the sheet shows them: the cell typed still
    // holds what it held, the text typed is in the box.
    CeldaPlanilla::Cargada cargada;
    for (const QString& columna : CeldaPlanilla::ColumnasContrastadas(p, a)) {
        int c = -1;
        if (columna.compare(p.columna, Qt::CaseInsensitive) == 0)
            c = mGrilla->Col();
        else if (columna == u"COSTO"_s)
            c = ColId(u"Costo"_s);
        else if (columna == u"UTILIDAD"_s)
            c = ColId(u"Utilidad"_s);
        else if (const int n = columna.mid(6).toInt(); columna.startsWith(u"PRECIO"_s) && n >= 1 && n <= 8
                                                       && !NomClase(n).isEmpty())
            c = ColId(NomClase(n));
        if (c >= 1)
            cargada.insert(columna, mGrilla->TextMatrix(fila, c));
    }
    // a cell showing this station's draft: the item as it showed it loaded
    if (const auto b = mCargadaBorrador.constFind(p.id); b != mCargadaBorrador.constEnd())
        for (auto it = b->constBegin(); it != b->constEnd(); ++it)
            if (cargada.contains(it.key()))
                cargada.insert(it.key(), it.value());
    // An edit that goes to the item's price draft: what the draft carries
    // stands over the item, as this sheet knew it and as it is now.
    const bool porBorrador = p.ruta == CeldaPlanilla::Ruta::Borrador;
    if (porBorrador)
        if (const auto b = mBorradoresCargados.constFind(e.codigo.trimmed()); b != mBorradoresCargados.constEnd())
            for (auto it = cargada.begin(); it != cargada.end(); ++it)
                if (const QVariant v = b->value(it.key()); v.isValid() && !v.isNull())
                    it.value() = HojaPlanilla::TextoCelda(v, true);
    CeldaPlanilla::Contraste c;
    try {
        OtraEstacion::Fila borrador;
        if (porBorrador)
            borrador = CeldaPlanilla::LeeBorradoresBase(ModGlobal::gDB(), e.codigo).value(e.codigo.trimmed());
        c = CeldaPlanilla::Contrasta(ModGlobal::gDB(), p, a, e, cargada, porBorrador ? &borrador : nullptr);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        // Nothing read: the write itself tells what fails.
        return true;
    }
    if (c.pisa && !OtraEstacion::ConfirmaSobreOtraEstacion(c.codigo))
        return false;
    return !c.costoMovido || OtraEstacion::ConfirmaCostoMovido(c.codigo, c.lista, c.costo, c.precio, c.utilidad);
}

void Frm_PlanillaEdt::MuestraCeldaGrabada(QLineEdit* texto, int fila, qint64 id, bool puesta)
{
    // The written cell shows the stored value as the load shows it, not the
    // text typed ("0,50" for ".5"); the box, whose text the commit leaves in
    // the cell, holds the same.
    const int col = mGrilla->Col();
    if (fila < mGrilla->FixedRows() || fila >= mGrilla->Rows() || col < 1 || col >= mGrilla->Cols())
        return;
    // (a cell that is not read again keeps the text typed)
    if (ReleeColumnas(fila, id, {col}))
        puesta = true;
    if (puesta)
        texto->setText(mGrilla->TextMatrix(fila, col));
}

bool Frm_PlanillaEdt::GrabaPorBorrador(const CeldaPlanilla::Plan& p, int fila)
{
    if (p.id < 1)
        return false;
    DB_Dll& db = ModGlobal::gDB();
    const QString codigo =
        db.DatosTabla(u"V_TARMENO"_s, QString::number(p.id), u"IDARTICULO"_s, u"ID"_s, 3).toString().trimmed();
    if (codigo.isEmpty()) {
        // Deleted at another station: said, and the row leaves the sheet.
        operador().msgBox(FilaEscrita::ArticuloInexistente(CodigoFila(fila)), int(Msg::OkOnly) | Msg::Exclamation,
                          u"Aviso al operador"_s);
        QuitaFilaAusente(p.id);
        return false;
    }
    Articulos::gCod = codigo;
    // The item window, not shown, saves the change by its own rules: its
    // load puts it in draft mode from the settings.
    FrmTarmenoSuper w;
    w.txtFields[0]->setText(codigo);
    w.pLlamadaInterna = true;
    w.pLlamadaPrecios = false;
    w.pAceptar = false;
    w.pCancelar = false;
    if (Articulos::gBorrador) {
        w.pBorrador = true;
        w.ChkLimpiar->hide();
    }
    w.txtFields[0]->setText(codigo);
    w.CampoValida(w.txtFields[0]);
    // Edits of an item with a pending base draft add up: the window starts
    // from the draft's price data (its save judges the item row against the
    // stored item), and the draft follows the edit even back to the stored
    // values.
    w.pDesdeBorradorBase =
        BorradorPrecios::PoneBorradorBase(db, Utilidades::FormateaCodigo(codigo, 25), w.campos(), int(w.mDecimales));
    w.DatosTab1();
    const auto campo = CeldaPlanilla::CampoVentana(p, AjustesCelda(), w.Txt(u"precio1"_s)->text());
    if (!campo) {
        operador().msgBox(u"El precio de Lista del articulo "_s + codigo + u" es 0; no se grabo el cambio."_s,
                          int(Msg::OkOnly) | Msg::Exclamation, u"Aviso al operador"_s);
        return false;
    }
    QLineEdit* caja = campo->campo.isEmpty() ? nullptr : w.Txt(campo->campo);
    if (!caja)
        return false;
    caja->setText(campo->texto);
    w.CampoValida(caja);
    QString tag = u"GRABAR"_s;
    w.UtilVel1_click(tag);
    return !w.mError;
}

void Frm_PlanillaEdt::ConoceBorrador(const QString& codigo)
{
    const QString clave = codigo.trimmed();
    mBorradoresCargados.remove(clave);
    if (clave.isEmpty())
        return;
    try {
        const OtraEstacion::Fila f = CeldaPlanilla::LeeBorradoresBase(ModGlobal::gDB(), clave).value(clave);
        if (!f.isEmpty())
            mBorradoresCargados.insert(clave, f);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        // None known: the data layer has said what failed.
    }
}

void Frm_PlanillaEdt::QuitaFilaAusente(qint64 id)
{
    mFilasAusentes.insert(id);
    // After the key that wrote the cell has been handled (the box closed,
    // the next cell reached), never under it; a fill-down removes its rows
    // when it ends.
    QMetaObject::invokeMethod(
        this, [this] { QuitaFilasAusentes(); }, Qt::QueuedConnection);
}

void Frm_PlanillaEdt::QuitaFilasAusentes()
{
    if (mFilasAusentes.isEmpty() || mCompletarEnCurso)
        return;
    const int clave = ColId(u"ID"_s);
    if (clave < 0) {
        mFilasAusentes.clear();
        return;
    }
    FlexGrid& g = *mGrilla;
    const int col = g.Col();
    int actual = g.Row(), primera = -1;
    long quitadas = 0;
    for (int f = g.Rows() - 1; f >= g.FixedRows(); --f)
        if (mFilasAusentes.contains(g.TextMatrix(f, clave).trimmed().toLongLong())) {
            g.RemoveItem(f);
            primera = f;
            ++quitadas;
            if (f < actual)
                --actual;
        }
    mFilasAusentes.clear();
    if (primera < 0)
        return;
    VlDbGrid1->QuitaRegistros(quitadas);
    // the rows' numbers in the fixed column follow on from the row above
    for (int f = std::max(primera, g.FixedRows() + 1); f < g.Rows(); ++f) {
        bool numero = false, antes = false;
        g.TextMatrix(f, 0).trimmed().toLong(&numero);
        const long previo = g.TextMatrix(f - 1, 0).trimmed().toLong(&antes);
        if (numero && antes)
            g.setTextMatrix(f, 0, QString::number(previo + 1));
    }
    // the current cell stays where it was: on the row that took a removed
    // one's place
    if (g.Rows() > g.FixedRows()) {
        g.setRow(std::clamp(actual, g.FixedRows(), g.Rows() - 1));
        g.setCol(col);
    }
}
