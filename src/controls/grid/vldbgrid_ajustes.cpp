// The paged grid's settings: its properties with their stored defaults, and the per-user column choice.

#include "controls/grid/vldbgrid.h"

#include <QComboBox>
#include <QPushButton>

#include "controls/grid/frmcampos.h"
#include "controls/grid/vldbgrid_comun.h"
#include "controls/toolbar/modutilvelbar.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/transaccion.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

using namespace VlDbGridComun;

// --- properties ------------------------------------------------------------

void VlDbGrid::setSql(const QString& v) { s_.sql = v + QLatin1Char(' '); }

// The value is kept before the menu is marked, and marking needs menuBuscar_ to be built already.
// Buscar reads this value: 1 highlights in the loaded page, any other value narrows on the server.
void VlDbGrid::setFind(int v)
{
    s_.Find = v;
    marcaMenu(menuBuscar_, v);
}

void VlDbGrid::setOrder(int v)
{
    order_ = v;
    marcaMenu(menuOrden_, v);
}

// Needs cmdColumnas_ to exist, since the flag and the button's visibility change together. The
// visibility also decides whether a new column choice is saved: see the end of cmdColumnas_Click.
void VlDbGrid::setColumnas(bool v)
{
    columnas_ = v;
    cmdColumnas_->setVisible(v);
}

// An open connection is left as it is and v is then ignored, so a second call with another string
// does not reconnect. The connection is the one baseDatos() gives, so a host with its own DB_Dll
// has to set it first.
void VlDbGrid::setConString(const QString& v)
{
    DB_Dll& db = baseDatos();
    if (db.gOpenFlag)
        return;
    db.OpenServerADODB(false, 3, v, true, true);
}

// Find, Order, Columnas and FormatDate go through their setters, so that the menus, the button and
// the stored text follow the value. SQL is assigned directly and not through setSql: a stored
// statement already carries the trailing blank, and each write and read would otherwise add one
// more.
void VlDbGrid::ReadProperties(const QVariantMap& b)
{
    auto lee = [&](const char* k, const QVariant& def) { return b.value(QString::fromLatin1(k), def); };
    s_.sql = lee("SQL", QString()).toString();
    s_.PrimaryKey = lee("PrimaryKey", QStringLiteral("ID")).toString();
    setFind(lee("Find", 2).toInt());
    setOrder(lee("Order", 1).toInt());
    alignCommandBar_ = lee("AlignCommandBar", 2).toInt();
    alignFilterBar_ = lee("AlignFilterBar", 1).toInt();
    // Default 5, and never below 1: a stored 0 or -3 becomes 1, the same floor as in setPageSize.
    s_.PageSize = std::max(1, lee("PageSize", 5).toInt());
    // The default of a bag without this entry is true, while a grid that never reads a bag starts
    // with false.
    anchoColFijo_ = lee("AnchoColFijo", true).toBool();
    camposSel_ = lee("CamposSel", QString()).toString();
    s_.Campos = lee("Campos", QString()).toString();
    ordinalSel_ = lee("OrdinalSel", QString()).toString();
    setColumnas(lee("Columnas", false).toBool());
    ocultarOrdenar_ = lee("OcultarOrdenar", false).toBool();
    s_.OrderBy = lee("OrderBy", QString()).toString();
    ordenSent_ = lee("OrdenSent", 0).toInt();
    setFormatDate(lee("FormatDate", 103).toInt());
}

QVariantMap VlDbGrid::WriteProperties() const
{
    QVariantMap b;
    b.insert(QStringLiteral("SQL"), s_.sql);
    b.insert(QStringLiteral("PrimaryKey"), s_.PrimaryKey);
    // Find, Order and the two alignments are left out when they equal the default ReadProperties
    // falls back on (2, 1, 2, 1). The two sets of numbers must change together, or an omitted
    // entry would come back as another value.
    if (s_.Find != 2)
        b.insert(QStringLiteral("Find"), s_.Find);
    if (order_ != 1)
        b.insert(QStringLiteral("Order"), order_);
    if (alignCommandBar_ != 2)
        b.insert(QStringLiteral("AlignCommandBar"), qlonglong(alignCommandBar_));
    if (alignFilterBar_ != 1)
        b.insert(QStringLiteral("AlignFilterBar"), qlonglong(alignFilterBar_));
    b.insert(QStringLiteral("PageSize"), s_.PageSize);
    b.insert(QStringLiteral("AnchoColFijo"), anchoColFijo_);
    b.insert(QStringLiteral("CamposSel"), camposSel_);
    b.insert(QStringLiteral("Campos"), s_.Campos);
    b.insert(QStringLiteral("OrdinalSel"), ordinalSel_);
    b.insert(QStringLiteral("Columnas"), columnas_);
    b.insert(QStringLiteral("OcultarOrdenar"), ocultarOrdenar_);
    b.insert(QStringLiteral("OrderBy"), s_.OrderBy);
    b.insert(QStringLiteral("OrdenSent"), ordenSent_);
    b.insert(QStringLiteral("FormatDate"), FormatDate());
    return b;
}

// --- column choice -----------------------------------------------------------

QString VlDbGrid::claveFormulario() const
{
    // The saved choice is tied to the executable and its command line, so the same grid can hold
    // another choice in another program.
    return GrillaLogica::FormularioGuardado(Programa::nombreEjecutable(), ModUtilVelBar::LineaComandos());
}

// Grids without pOnlyObjectName share one name, so two of them under the same form key and user
// read and overwrite the same saved choice. A host with several grids has to name each one.
QString VlDbGrid::nombreGrilla() const
{
    return pOnlyObjectName.isEmpty() ? QStringLiteral("@VLDBGRID") : pOnlyObjectName;
}

namespace {
// The condition that finds one grid's saved row for one user. Its texts are fitted to 100, 50 and
// 50 characters just as GrabaCampos fits the ones it inserts; with other widths a saved row would
// not be found again. The leading blank lets it follow a table name directly.
QString condicionGuardada(const QString& form, const QString& usuario, const QString& nombre)
{
    return QStringLiteral(" WHERE FORMULARIO = ") + DB_Dll::Comillas(Utilidades::AlineaIzquierda(form, 100))
           + QStringLiteral(" AND USUARIO= ") + DB_Dll::Comillas(Utilidades::AlineaIzquierda(usuario, 50))
           + QStringLiteral(" and Nombre = ") + DB_Dll::Comillas(Utilidades::AlineaIzquierda(nombre, 50))
           + QStringLiteral(" and TIPOOBJETO = '@VlDbGrid'");
}
}  // namespace

// Needs s_.mListaCampos and the key loaded, because the saved choice is checked against them.
// Without a saved row the present choice stays untouched.
void VlDbGrid::LeerCampos()
{
    DB_Dll& db = baseDatos();
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIG_FORM")
                          + condicionGuardada(claveFormulario(), db.gUsuario, nombreGrilla()),
                      rs);
    if (rs.isOpen() && !rs.EOF_()) {
        camposSel_ = GrillaLogica::CamposDeValor(Utilidades::ValorCampoTexto(rs.value(QStringLiteral("valor"))));
        // the chooser opens with the saved choice ticked, in its order, as
        // after an apply; a choice naming a column the statement lost is
        // not offered (the page shows every column then)
        int cuantas = 0;
        const QString elegidas = GrillaLogica::ElegidasDeGuardado(camposSel_, s_.mListaCampos, s_.Clave(), &cuantas);
        if (!elegidas.isEmpty()) {
            mCamposElegidos_ = elegidas;
            ordinalSel_.clear();
            // One position per chosen column, in the saved order: with cuantas = 3 the text
            // becomes "1|2|3|".
            for (int i = 1; i <= cuantas; ++i)
                ordinalSel_ += QString::number(i) + QLatin1Char('|');
        }
    }
    db.CierraRecordset(rs);
}

// Replaces the saved row by deleting it and inserting the new one, so no update path is needed and
// a first save works the same way. ValorGuardado writes the form that LeerCampos turns back with
// CamposDeValor.
void VlDbGrid::GrabaCampos()
{
    DB_Dll& db = baseDatos();
    const QString form = Utilidades::AlineaIzquierda(claveFormulario(), 100);
    const QString usuario = Utilidades::AlineaIzquierda(db.gUsuario, 50);
    const QString tipo = Utilidades::AlineaIzquierda(QStringLiteral("@VlDbGrid"), 50);
    const QString nombre = Utilidades::AlineaIzquierda(nombreGrilla(), 50);
    const QString prop = Utilidades::AlineaIzquierda(QStringLiteral("CamposSel"), 50);
    const QStringList sentencias{
        QStringLiteral("DELETE TA_CONFIG_FORM") + condicionGuardada(claveFormulario(), db.gUsuario, nombreGrilla()),
        QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                       "VALUES (")
            + QStringList{DB_Dll::Comillas(form), DB_Dll::Comillas(usuario), DB_Dll::Comillas(tipo),
                          DB_Dll::Comillas(nombre), DB_Dll::Comillas(prop), DB_Dll::Comillas(tipo),
                          DB_Dll::Comillas(GrillaLogica::ValorGuardado(camposSel_))}
                  .join(QLatin1Char(','))
            + QLatin1Char(')')};
    // both or neither
    EjecutaTodoONada(db, sentencias, true);
}

// Turns the user's choice into the select list of the page. It offers the columns, asks the
// database for the names and types of the chosen ones, rebuilds the field lists and the search
// combo from them, saves the choice and reloads the grid.
void VlDbGrid::cmdColumnas_Click()
{
    SeleccionColumnas sel;
    // every column, the key last: the chooser takes the last entry as the key
    QString g = s_.mListaCampos;
    // The separator with a blank goes first; otherwise ", " would leave a blank in front of each
    // following name.
    g.replace(QStringLiteral(", "), QStringLiteral("|")).replace(QLatin1Char(','), QLatin1Char('|'));
    const QString clave = s_.Clave();
    QStringList entradas;
    for (const QString& e : g.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QString limpia = e;
        limpia.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        // The key is taken out wherever it stands, compared without brackets and in any case, and
        // put back last. With key ID, "[ID], [Name], [City]" becomes "[Name]|[City]|ID|".
        if (limpia.trimmed().compare(clave, CI) != 0)
            entradas << e.trimmed();
    }
    entradas << clave;
    sel.gCampos = entradas.join(QLatin1Char('|')) + QLatin1Char('|');
    sel.gOrdinalSel = ordinalSel_;
    sel.gCamposSel = mCamposElegidos_;
    bool aplicado = false;
    if (selector_) {
        aplicado = selector_(sel);
    } else {
        ModalRequest req{QStringLiteral("FrmCampos"), {}};
        aplicado = operador().runModal(req, [&](ModalRequest&) {
                       FrmCampos f(sel, this);
                       return f.exec();
                   }) == QDialog::Accepted;
    }
    // Nothing of the grid has changed up to here, so cancelling keeps the former choice and page.
    if (!aplicado || sel.Cancelar)
        return;
    camposSel_.clear();
    mCamposElegidos_.clear();
    QString lista = sel.gCamposSel.isEmpty() ? QStringLiteral("*") : sel.gCamposSel;
    lista = GrillaLogica::ExpandirAlias(lista, s_);
    DB_Dll& db = baseDatos();
    AdoRecordset rs;
    // The condition 1 = 0 returns no rows: the query serves only to learn the field names and
    // types of the chosen list.
    db.AbrirRecordset(QStringLiteral("SELECT * FROM (SELECT ") + lista + QStringLiteral(" FROM ") + s_.TablaFrom()
                          + QStringLiteral(") AS Prueba WHERE 1 = 0"),
                      rs);
    const QString fmt = s_.FormatDate;
    // Stops before the last field, since the key is appended after the loop: with Name, City and
    // ID it handles two. If the recordset did not open, the lists end up holding the key alone.
    for (int i = 0; rs.isOpen() && i + 1 < rs.fieldCount(); ++i) {
        const QString n = rs.Fields(i).Name;
        // Dates are converted to text by the server, and the alias keeps their heading. With
        // format 103 a field FECHA gives " CONVERT(NVARCHAR,[FECHA],103) AS [FECHA]" in
        // camposSel_, while mCamposElegidos_ keeps the plain "[FECHA]" for the chooser.
        if (rs.Fields(i).Type == AdoType::DBTimeStamp) {
            mCamposElegidos_ += (mCamposElegidos_.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('[') + n
                                + QLatin1Char(']');
            camposSel_ += (camposSel_.isEmpty() ? QStringLiteral(" CONVERT(NVARCHAR,[")
                                                : QStringLiteral(", CONVERT(NVARCHAR,["))
                          + n + QStringLiteral("],") + fmt + QStringLiteral(") AS [") + n + QLatin1Char(']');
        } else {
            const QString c = QLatin1Char('[') + n + QLatin1Char(']');
            mCamposElegidos_ += (mCamposElegidos_.isEmpty() ? QString() : QStringLiteral(", ")) + c;
            camposSel_ += (camposSel_.isEmpty() ? QString() : QStringLiteral(", ")) + c;
        }
    }
    db.CierraRecordset(rs);
    camposSel_ += (camposSel_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    mCamposElegidos_ += (mCamposElegidos_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    ordinalSel_ = sel.gOrdinalSel;
    s_.Campos = sel.gCamposOrden;
    // the column lists and the search fields from the new choice
    std::vector<CampoResultado> campos;
    {
        AdoRecordset r2;
        // Reads the fields of the whole statement, not just the chosen ones. The final ORDER BY is
        // removed because SQL Server does not accept it in a derived table without TOP or OFFSET.
        db.AbrirRecordset(QStringLiteral("SELECT * FROM (") + SentenciaGrilla::SinOrdenFinal(s_.sql)
                              + QStringLiteral(") AS Campos WHERE 1 = 0"),
                          r2);
        for (int i = 0; r2.isOpen() && i < r2.fieldCount(); ++i)
            campos.push_back({r2.Fields(i).Name, r2.Fields(i).Type});
        db.CierraRecordset(r2);
    }
    // Kept aside and restored, so that the order given by the chooser stands whatever CargarCampos
    // leaves in s_.Campos.
    const QString campos_ = s_.Campos;
    s_.CargarCampos(campos, camposSel_, mCamposElegidos_);
    s_.Campos = campos_;
    cboFiltroCampo_->clear();
    for (const QString& f : s_.filtros)
        cboFiltroCampo_->addItem(s_.Titulo(f));
    // isVisibleTo asks whether the button would show with the grid, so the choice is saved even
    // while the host window itself is hidden.
    if (cmdColumnas_->isVisibleTo(this))
        GrabaCampos();
    // Back to the natural order before the reload, so a sort chosen on the former columns is not
    // carried over to the new ones.
    ordenSent_ = 0;
    CargarGrid();
}
