/*
 * Carries an item's entry into a supplier's purchase list from the frame's boxes to the database
 * in two stages. CreaDesdeMarco reads the boxes and hands them to Registra, which checks them and
 * keeps the entry in `mListaComprasPendiente` of the window's state. After the item's save,
 * TrasGrabar takes that entry out and gives it to Agrega, which writes the row and replicates it.
 * The pending entry is the only link between the stages, so TrasGrabar has to run after each save.
 */
#include "itemwindow/nuevalistacompras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QSet>

#include "core/modglobal_proveedor.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/estadoarticulo.h"
#include "item/listasprecios.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace NuevaListaCompras {

namespace {

// A replication error is swallowed: by the time this runs the row is already in the local
// database, and a failed copy must not make Agrega look refused.
void replica(const QString& tabla, const QString& c1, const QString& c2, const QString& c3 = QString())
{
    try {
        QString t = tabla;
        ModGruposEmp::ActualizaGEmpresas(t, 1, c1, c2, c3, QString(), QString(), QString(), QString());
    } catch (const ProgramaTerminado&) {
        // Has to come before the catch-all, which would otherwise absorb this exception too.
        throw;
    } catch (...) {
    }
}

}  // namespace

void AbreMarco(QWidget* marco, QLabel* mensaje, QComboBox* moneda, const std::function<QLineEdit*(const QString&)>& caja)
{
    const std::pair<const char16_t*, const char16_t*> copias[] = {
        {u"NLCCuentaProveedor", u"CUENTAPROVEEDOR"}, {u"NLCCodigoArt", u"CodigoArtProveedor"}, {u"NLCCosto", u"COSTO"}};
    for (const auto& [a, de] : copias)
        if (QLineEdit* t = caja(QString::fromUtf16(a))) {
            // A missing source box empties the frame's box, so no text from an earlier opening
            // stays in it.
            const QLineEdit* origen = caja(QString::fromUtf16(de));
            t->setText(origen ? origen->text() : QString());
        }
    mensaje->setText(u"..."_s);
    LlenaMonedas(moneda);
    marco->show();
    marco->raise();
}

void CreaDesdeMarco(EstadoArticulo& estado, QWidget* marco, QLabel* mensaje, const QComboBox* moneda,
                    const QLineEdit* codigo, const std::function<QLineEdit*(const QString&)>& caja, bool acento)
{
    // A box that does not exist reads as empty, so Registra's check for missing values deals with
    // it.
    const auto lee = [&caja](const char16_t* campo) {
        const QLineEdit* t = caja(QString::fromUtf16(campo));
        return t ? t->text().trimmed() : QString();
    };
    // The row is written after the item's save commits.
    QString rechazo;
    // The code goes through the same FormateaCodigo with 25 that TrasGrabar applies; its
    // comparison of the two codes depends on that.
    if (!Registra(estado, Utilidades::FormateaCodigo(codigo->text().trimmed(), 25), lee(u"NLCCuentaProveedor"),
                  lee(u"NLCCodigoArt"), lee(u"NLCCosto"), moneda, acento, rechazo)) {
        // An empty `rechazo` means Registra has already told the operator; the frame stays open in
        // both cases.
        if (!rechazo.isEmpty())
            mensaje->setText(rechazo);
        return;
    }
    mensaje->setText(QString());
    marco->hide();
}

void LlenaMonedas(QComboBox* combo)
{
    combo->clear();
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(u"SELECT * FROM TA_MONEDAS"_s, rs);
    // A recordset that did not open skips the loop and leaves the list empty.
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        combo->addItem(ListasPrecios::EntradaMoneda(Utilidades::ValorCampo(rs.value(u"Descripcion"_s)).toString(),
                                                    Utilidades::ValorCampo(rs.value(u"codigo"_s)).toString()));
    ModGlobal::gDB().CierraRecordset(rs);
    // QComboBox selects the first entry added to an empty list by itself; without this a currency
    // nobody chose would be registered.
    combo->setCurrentIndex(-1);
}

bool Agrega(const QString& articulo25, const QString& costo, const QString& cuenta, const QString& codigo,
            const QString& moneda, QString& mensaje)
{
    // The supplier lists before, to tell whether the service made a new one.
    DB_Dll& db = ModGlobal::gDB();
    // Must be read before the service runs. Codes are compared trimmed and in upper case: with
    // 0001 and 0002 here, a row found later in 0003 means a new header, one in 0002 does not.
    QSet<QString> antes;
    {
        AdoRecordset rs;
        db.AbrirRecordset(u"SELECT IDLISTA FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'C'"_s, rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            antes.insert(Utilidades::ValorCampo(rs.value(0)).toString().trimmed().toUpper());
        db.CierraRecordset(rs);
    }
    // The service works on copies, so the query below still searches with the caller's own account
    // and item code.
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
        // The service does not hand back the list it used, so it is looked up by supplier and
        // item; the first row found counts. With none, nothing is replicated and the result is
        // still true.
        if (rs.isOpen() && !rs.EOF_())
            lista = Utilidades::ValorCampo(rs.value(0)).toString();
        db.CierraRecordset(rs);
    }
    if (!lista.isEmpty()) {
        // The header goes out before the row that belongs to it.
        if (!antes.contains(lista.trimmed().toUpper()))
            replica(u"V_MA_PRECIOSCAB"_s, DB_Dll::Comillas(lista), u"'C'"_s);
        replica(u"V_MA_PRECIOS"_s, DB_Dll::Comillas(lista), u"'C'"_s, DB_Dll::Comillas(articulo25));
    }
    return true;
}

bool Registra(EstadoArticulo& estado, const QString& articulo25, const QString& cuenta, const QString& codigo,
              const QString& costo, const QComboBox* moneda, bool acento, QString& mensaje)
{
    mensaje.clear();
    if (const QString falta = ListasPrecios::FaltaDatoNuevaLista(cuenta, codigo, costo, acento); !falta.isEmpty()) {
        operador().msgBox(falta, Msg::Information, u"Aviso"_s);
        return false;
    }
    // No combo or no selection gives an empty currency, which is passed on as empty.
    const QString entrada = !moneda || moneda->currentIndex() < 0 ? QString() : moneda->currentText().trimmed();
    const EstadoArticulo::EntradaListaCompras n{articulo25, costo, cuenta, codigo,
                                                entrada.isEmpty() ? QString() : ListasPrecios::CodigoDeEntrada(entrada)};
    // What the list would refuse is said now, while the frame is open (the
    // statements are only built here, not run).
    QString art = n.articulo, cos = n.costo, cue = n.cuenta, cod = n.codigo, mon = n.moneda;
    // An empty set of statements is the sign of a refusal; a refusal without a reason gets a
    // general text, so the frame's label has something to show.
    if (ModGlobal::SentenciasArticuloListaProveedor(art, cos, cue, cod, mon, mensaje, false).isEmpty()) {
        if (mensaje.isEmpty())
            mensaje = u"No se puede agregar el articulo a la lista de compras del proveedor "_s + cuenta;
        return false;
    }
    // There is room for one entry: a second "Crear" replaces the first, while a refused one
    // returns earlier and leaves it standing.
    estado.mListaComprasPendiente = n;
    operador().msgBox(u"El articulo se agregara a la lista de compras al grabarlo."_s, Msg::Information, u"Aviso"_s);
    return true;
}

void TrasGrabar(EstadoArticulo& estado, bool ejecutada, bool baja, const QString& codigo, BarraEstado* barra)
{
    if (!ejecutada || !estado.mListaComprasPendiente)
        return;
    // Copied and then cleared before anything is written, so an entry that fails or no longer
    // matches is not tried again at the next save.
    const EstadoArticulo::EntradaListaCompras n = *estado.mListaComprasPendiente;
    estado.mListaComprasPendiente.reset();
    // For example, an entry kept for item A and a save under code B ends here without a row; upper
    // and lower case count as equal.
    if (baja || n.articulo.compare(Utilidades::FormateaCodigo(codigo.trimmed(), 25), Qt::CaseInsensitive) != 0)
        return;
    // Declared ahead of Agrega so that it exists while the replication inside it runs.
    ModGruposEmp::AvisoReplicacion aviso;
    QString mensaje;
    if (!Agrega(n.articulo, n.costo, n.cuenta, n.codigo, n.moneda, mensaje)) {
        operador().msgBox(u"El articulo se grabo, pero no se pudo agregar a la lista de compras:\n"_s + mensaje,
                          Msg::Exclamation, u"Aviso"_s);
        return;
    }
    aviso.MuestraEn(barra);
}

}  // namespace NuevaListaCompras
