// The paged grid's reading: a statement's load, the page count and buttons, and one page with widths and totals.

#include "controls/grid/vldbgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "controls/grid/vldbgrid_comun.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/vbconv.h"
#include "ui/barraestado.h"

using namespace VlDbGridComun;

namespace {
constexpr long kAsc = 0xD2F6D9;           // RGB 217,246,210
constexpr long kDesc = 0xEED6EE;          // RGB 238,214,238

long rgb(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }
long colorBoton()
{
    const QColor c = QApplication::palette().color(QPalette::Button);
    return rgb(c.red(), c.green(), c.blue());
}

// The length of a text without its leading and trailing blanks.
int largoSinBlancos(QStringView t)
{
    return int(t.trimmed().size());
}

// Column widths from the longest text of each column (in letters).
void fijaAnchos(FlexGrid* g, const std::vector<int>& largos)
{
    const QFontMetrics fm(g->font());
    for (int c = 1; c < g->Cols() && c < int(largos.size()); ++c) {
        const int l = largos[size_t(c)];
        const int ancho = fm.horizontalAdvance(QString(std::max(0, l), QLatin1Char('X'))) * 15;
        g->setColWidth(c, l < 20 ? ancho + 500 : ancho - 600);
    }
}

// A widget left unpainted while it lives, as it was after.
struct SinPintar {
    explicit SinPintar(QWidget* w) : w_(w), antes_(w->updatesEnabled()) { w_->setUpdatesEnabled(false); }
    ~SinPintar() { w_->setUpdatesEnabled(antes_); }
    SinPintar(const SinPintar&) = delete;
    SinPintar& operator=(const SinPintar&) = delete;
    QWidget* w_;
    bool antes_;
};

// Runs a step of a load under the common error dialog: retry repeats it,
// ignore goes on, anything else leaves (false).
template <class F>
bool paso(const QString& rutina, F&& f)
{
    struct Salir {};
    try {
        ModGlobal::EjecutaPaso<Salir>(f, [&](long numero, const QString& descripcion) {
            return ModGlobal::TratamientoError(numero, descripcion, rutina, 18, rutina);
        });
        return true;
    } catch (const Salir&) {
        return false;
    }
}
}  // namespace

// --- life cycle --------------------------------------------------------------

void VlDbGrid::Inicializa()
{
    MsFlexGrid->Clear();
    setEnabled(false);
    txtEdit->clear();
    txtEdit->hide();
    ordenSent_ = 3;
}

void VlDbGrid::LoadVlDBGrid()
{
    if (!s_.Paginable()) {
        columnas_ = false;
        ocultarOrdenar_ = true;
    }
    s_.Equias();
    setEnabled(true);
    cmdColumnas_->setVisible(columnas_);
    for (QWidget* w : imgOrden_)
        w->setVisible(!ocultarOrdenar_);
    btnOrden_->setVisible(!ocultarOrdenar_);
    s_.sql += QLatin1Char(' ');
    mTotalRegistros_ = 0;
    paginaActual_ = 1;
    ultimaPagina_ = 0;
    mColumnaOrden_ = 0;
    s_.mFiltroBusqueda.clear();
    s_.mClausulaWhere.clear();
    s_.mColumnasFecha.clear();

    // the statement's fields, without reading its rows
    std::vector<CampoResultado> campos;
    {
        DB_Dll& db = baseDatos();
        AdoRecordset rs;
        const QString st = s_.EsProcedimiento()
                               ? s_.sql
                               : QStringLiteral("SELECT * FROM (") + SentenciaGrilla::SinOrdenFinal(s_.sql)
                                     + QStringLiteral(") AS Campos WHERE 1 = 0");
        db.AbrirRecordset(st, rs);
        for (int i = 0; rs.isOpen() && i < rs.fieldCount(); ++i)
            campos.push_back({rs.Fields(i).Name, rs.Fields(i).Type});
        db.CierraRecordset(rs);
    }
    s_.CargarCampos(campos, camposSel_, mCamposElegidos_);
    cboFiltroCampo_->clear();
    for (const QString& f : s_.filtros)
        cboFiltroCampo_->addItem(s_.Titulo(f));
    mCancelarCarga_ = false;
    if (cmdColumnas_->isVisibleTo(this))
        LeerCampos();
    ConfigurarFlexGridModern();
    CargarPaginas();
}

void VlDbGrid::Refrescar()
{
    s_.mFiltroBusqueda.clear();
    mTotalRegistros_ = 0;
    mCancelarCarga_ = false;
    CargarPaginas();
}

// --- paging ------------------------------------------------------------------

void VlDbGrid::CargarPaginas()
{
    pbar_->setValue(30);
    pbar_->show();
    cmdCancel_->show();
    picMsg_->hide();
    QCoreApplication::processEvents();
    if (mCancelarCarga_)
        return;
    DB_Dll& db = baseDatos();
    // A load's first page needs no count: its rows are read and shown
    // first, the rows are counted after (on a large table the count takes
    // longer than the page), and not at all when the page holds them all.
    const bool filasPrimero = mTotalRegistros_ == 0 && paginaActual_ <= 1 && s_.Paginable() && !s_.EsProcedimiento();
    if (mTotalRegistros_ == 0) {
        s_.OlvidarPaginas();   // the rows are read afresh
        mSentenciaActual_ = s_.mFiltroBusqueda.isEmpty() ? s_.sql : s_.Filtrada();
    }
    if (filasPrimero) {
        paginaActual_ = 1;
        ultimaPagina_ = 1;
        {
            const QSignalBlocker b(cboPagSelect_);
            cboPagSelect_->clear();
            cboPagSelect_->addItem(QStringLiteral("1"));
        }
        mSinRecarga_ = true;
        MostrarPagina();
        mSinRecarga_ = false;
        filasLeidas_ = -1;
        CargarGrid();
        if (filasLeidas_ < 0) {   // the page could not be read
            cmdCancel_->hide();
            pbar_->hide();
            return;
        }
        if (filasLeidas_ < s_.PageSize) {
            mTotalRegistros_ = filasLeidas_;
            MostrarTotal();
            cmdCancel_->hide();
            pbar_->hide();
            return;
        }
        repaint();   // the rows on screen while the rest are counted
    }
    if (mTotalRegistros_ == 0 || filasPrimero) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool sin = db.SinMensajes;
        const bool ok = paso(QStringLiteral("CargarPaginas"), [&] { mTotalRegistros_ = s_.Contar(db); });
        db.SinMensajes = sin;
        QApplication::restoreOverrideCursor();
        if (!ok) {
            pbar_->hide();
            cmdCancel_->hide();
            return;
        }
    }
    pbar_->setValue(70);
    const int paginas = SentenciaGrilla::Paginas(mTotalRegistros_, s_.PageSize);
    mSinRecarga_ = true;
    {
        const QSignalBlocker b(cboPagSelect_);
        cboPagSelect_->clear();
        for (int q = 1; q <= paginas; ++q)
            cboPagSelect_->addItem(QString::number(q));
    }
    pbar_->setValue(90);
    if (paginas < paginaActual_)
        paginaActual_ = paginas;
    ultimaPagina_ = paginas;
    MostrarPagina();
    MostrarTotal();
    mSinRecarga_ = false;
    pbar_->setValue(100);
    if (!filasPrimero)
        CargarGrid();
    cmdCancel_->hide();
    pbar_->hide();
}

void VlDbGrid::MostrarPagina()
{
    if (paginaActual_ <= 0)
        paginaActual_ = 1;
    if (ultimaPagina_ <= 0)
        ultimaPagina_ = 1;
    lblPaginas_->setText(QStringLiteral(" Página ") + QString::number(paginaActual_) + QStringLiteral(" de ")
                         + QString::number(ultimaPagina_));
    cboPagSelect_->setCurrentIndex(paginaActual_ - 1);
}

void VlDbGrid::alCambiarPagina(int indice)
{
    if (indice < 0)
        return;
    paginaActual_ = indice + 1;
    MostrarPagina();
    if (!mSinRecarga_)
        CargarGrid();
}

void VlDbGrid::CargarPagina(int cual)
{
    if (cual > ultimaPagina_)
        return;
    paginaActual_ = cual;
    MostrarPagina();
}

void VlDbGrid::Primero()
{
    if (paginaActual_ > 1) {
        paginaActual_ = 1;
        MostrarPagina();
    }
}

void VlDbGrid::Anterior()
{
    if (paginaActual_ > 1) {
        --paginaActual_;
        MostrarPagina();
    }
}

void VlDbGrid::Siguiente()
{
    if (paginaActual_ < ultimaPagina_) {
        ++paginaActual_;
        MostrarPagina();
    }
}

void VlDbGrid::Ultimo()
{
    if (paginaActual_ < ultimaPagina_) {
        paginaActual_ = ultimaPagina_;
        MostrarPagina();
    }
}

void VlDbGrid::AplicaTamanoPagina(const QString& texto)
{
    QString mensaje;
    s_.PageSize = GrillaLogica::TamanoPagina(texto, &mensaje);
    if (!mensaje.isEmpty())
        operador().msgBox(mensaje, Msg::Information, kAviso);
    mCancelarCarga_ = false;
    CargarPaginas();
    MsFlexGrid->setFocus();
}

void VlDbGrid::FijaPageSize(const QString& valor)
{
    const int v = int(Vb::Val(valor));
    if (v >= 1)
        s_.PageSize = v;
}

// --- one page ----------------------------------------------------------------

bool VlDbGrid::abrePagina(AdoRecordset& rs)
{
    DB_Dll& db = baseDatos();
    const EstiloPagina estilo = SentenciaGrilla::EstiloDe(db);
    // the list with "|" between columns (a decimal type keeps its comma
    // as a stand-in until the statement is sent)
    QString lista;
    if (!camposSel_.isEmpty()) {
        lista = camposSel_;
        lista.replace(QLatin1Char(','), QLatin1Char('|'));
    } else {
        lista = s_.Campos;
        lista.replace(QStringLiteral("Decimal(10,2)"), QString::fromUtf8("Decimal(14\u00E22)"), CI);
        lista.replace(QLatin1Char(','), QLatin1Char('|'));
    }
    // a page cut on the server as a derived table names its columns by
    // their aliases; the TOP/NOT IN form reads the table itself
    if (estilo != EstiloPagina::OffsetFetch)
        lista = GrillaLogica::ExpandirAlias(lista, s_);
    if (lista.trimmed().isEmpty())
        lista = QStringLiteral("*");

    const bool sin = db.SinMensajes;
    db.SinMensajes = true;
    db.gCnn().Errors().clear();
    // The read lets the window's events through now and then: the page it
    // is about to replace is not painted again meanwhile.
    {
        const SinPintar quieta(MsFlexGrid);
        s_.AbrirPagina(db, paginaActual_, lista, rs);
        if (!rs.isOpen() && !db.gCnn().Errors().empty() && db.gCnn().Errors().front().nativeError == 207) {
            // a saved or chosen column the statement no longer has: all columns
            db.gCnn().Errors().clear();
            s_.AbrirPagina(db, paginaActual_, QStringLiteral("*"), rs);
        }
    }
    db.SinMensajes = sin;
    if (rs.isOpen())
        return true;
    AdoError e;
    if (!db.gCnn().Errors().empty())
        e = db.gCnn().Errors().front();
    ModGlobal::TratamientoError(e.number ? e.number : 5,
                                e.description.isEmpty() ? QStringLiteral("No se pudo leer la página.") : e.description,
                                QStringLiteral("CargarGrid"), 16, QStringLiteral("CargarGrid"));
    return false;
}

void VlDbGrid::CargarGrid()
{
    if (cargando_)
        return;
    cargando_ = true;
    pbar_->setValue(10);
    DB_Dll& db = baseDatos();
    // the order
    mColumnaOrden_ = MsFlexGrid->Col();
    const QString titulo = MsFlexGrid->TextMatrix(0, mColumnaOrden_).trimmed();
    if (!((ordenSent_ == 1 || ordenSent_ == 2) && (titulo.isEmpty() || mColumnaOrden_ == 0))) {
        const QString k = SentenciaGrilla::EstiloDe(db) == EstiloPagina::OffsetFetch
                              ? QLatin1Char('[') + titulo + QLatin1Char(']')
                              : s_.EquiCampo(QLatin1Char('[') + titulo + QLatin1Char(']'), false);
        s_.OrderBy = GrillaLogica::ArmarOrden(s_.OrderBy, s_.sql, ordenSent_, order_, k);
    }
    statusBar_->showMessage(QStringLiteral(" Orden: ") + s_.OrderBy);
    pbar_->setValue(30);
    s_.ArmarClausulaWhere();

    // The page is made as its rows are stepped: each row's texts straight
    // from the statement's cells, none of them kept in the recordset.
    int nc = 0;
    std::vector<QStringList> filas;
    std::optional<GrillaLogica::TextosPagina> texto;
    // the row key's columns (their place in the page's fields), for the
    // next and previous pages; -1 for one the page lacks
    std::vector<int> colsFila;
    std::vector<int> enFila;   // per field: its place in the row key, or -1
    QVariantList primeraClave;
    QVariantList ultimaClave;
    std::vector<int> largos;   // the longest text of each column
    size_t leidas = 1;
    const auto prepara = [&](AdoRecordset& r, bool conFilas) {
        nc = r.fieldCount();
        filas.clear();
        QStringList cab;
        cab << QString();
        for (int i = 0; i < nc; ++i)
            cab << s_.Titulo(r.Fields(i).Name);
        // Amounts show in the regional form with the configured decimals.
        std::vector<char> importe(size_t(nc), 0);
        for (int i = 0; i < nc; ++i)
            importe[size_t(i)] = r.Fields(i).Type == AdoType::Currency;
        texto.emplace(std::move(importe), s_.ImportesCompletos);
        const QStringList fila = s_.ColumnasFila();
        colsFila.assign(size_t(fila.size()), -1);
        enFila.assign(size_t(nc), -1);
        for (qsizetype j = 0; j < fila.size(); ++j) {
            QString k = fila[j].trimmed();
            if (k.startsWith(QLatin1Char('[')) && k.endsWith(QLatin1Char(']')))
                k = k.mid(1, k.size() - 2);
            for (int i = 0; i < nc && colsFila[size_t(j)] < 0; ++i)
                if (enFila[size_t(i)] < 0 && r.Fields(i).Name.compare(k.trimmed(), Qt::CaseInsensitive) == 0) {
                    colsFila[size_t(j)] = i;
                    enFila[size_t(i)] = int(j);
                }
        }
        primeraClave = QVariantList(fila.size());
        ultimaClave = QVariantList(fila.size());
        largos.assign(size_t(nc) + 1, 0);
        for (int i = 0; i < nc; ++i)
            largos[size_t(i) + 1] = largoSinBlancos(cab[i + 1]);
        // Every row's room at once: asked for one at a time between the
        // page's small texts, each would first make the allocator tidy its
        // free lists.
        const size_t previstas = conFilas ? size_t(std::clamp(s_.PageSize, 0, 20000)) : 0;
        filas.reserve(previstas + 2);
        filas.push_back(std::move(cab));
        filas.resize(previstas + 1);
        for (size_t j = 1; j < filas.size(); ++j)
            filas[j].resize(nc + 1);
        leidas = 1;
    };
    AdoRecordset rs;
    rs.leerAlPaso([&](AdoRecordset& r, long fila) {
        if (fila == 0)
            prepara(r, true);
        if (leidas == filas.size())
            filas.emplace_back(nc + 1);
        QString* const f = filas[leidas].data();
        for (int i = 0; i < nc; ++i) {
            // NULLs and stored texts straight to their text; the key and
            // every other value through its value
            bool hecho = false;
            const int j = enFila[size_t(i)];
            QString t = j >= 0 ? QString() : r.textoDePaso(i, &hecho);
            if (!hecho) {
                const QVariant v = r.valorDePaso(i);
                if (j >= 0) {
                    ultimaClave[j] = v;
                    if (leidas == 1)
                        primeraClave[j] = v;
                }
                t = (*texto)(i, v);
            }
            int& l = largos[size_t(i) + 1];
            l = std::max(l, largoSinBlancos(t));
            f[i + 1] = std::move(t);
        }
        ++leidas;
    });
    if (!abrePagina(rs)) {
        // the previous page stays
        pbar_->setValue(0);
        cargando_ = false;
        return;
    }
    pbar_->setValue(60);
    if (filas.empty())   // no row: the headings alone
        prepara(rs, false);
    filas.resize(leidas);
    filasLeidas_ = long(leidas) - 1;
    if (filas.size() > 1 && !colsFila.empty()
        && std::none_of(colsFila.begin(), colsFila.end(), [](int c) { return c < 0; }))
        s_.RecordarPagina(primeraClave, ultimaClave);
    else
        s_.OlvidarPaginas();
    if (filas.size() == 1) {
        // nothing found: the headings and one empty row; the search goes
        s_.mFiltroBusqueda.clear();
        mTotalRegistros_ = 0;
        filas.push_back(QStringList());
    }
    db.CierraRecordset(rs);
    const int colAnterior = std::min(mColumnaOrden_, nc);
    // fixed widths are kept from page to page; new columns have none to keep
    QStringList anteriores;
    for (int c = 0; c < MsFlexGrid->Cols(); ++c)
        anteriores << MsFlexGrid->TextMatrix(0, c);
    const bool columnasNuevas = anteriores != filas.front();
    std::vector<int> anchos;
    if (!columnasNuevas && anchoColFijo_)
        for (int c = 0; c < MsFlexGrid->Cols(); ++c)
            anchos.push_back(MsFlexGrid->ColWidth(c));
    MsFlexGrid->modelo().reemplazar(std::move(filas), nc + 1);
    for (size_t c = 0; c < anchos.size(); ++c)
        MsFlexGrid->setColWidth(int(c), anchos[c]);
    MsFlexGrid->setFixedRows(1);
    MsFlexGrid->setFixedCols(1);
    MsFlexGrid->setRow(1);
    MsFlexGrid->setCol(colAnterior);
    pbar_->setValue(70);
    if (!anchoColFijo_ || columnasNuevas)
        fijaAnchos(MsFlexGrid, largos);
    pbar_->setValue(90);
    ActualizarControles();
    AsignarOrdinal();
    mCancelarCarga_ = false;
    cargando_ = false;
    Q_EMIT PaginaCargada(paginaActual_);
    pbar_->setValue(0);
}

int VlDbGrid::anchoTexto(int letras) const
{
    return QFontMetrics(MsFlexGrid->font()).horizontalAdvance(QString(std::max(0, letras), QLatin1Char('X'))) * 15;
}

void VlDbGrid::AjustarColumnas()
{
    // by the texts as shown: the blanks that pad a stored code take no room
    // (read row by row, as the page is kept)
    const FlexGridModel& m = MsFlexGrid->modelo();
    std::vector<int> largos(size_t(std::max(0, MsFlexGrid->Cols())), 0);
    for (int r = 0; r < MsFlexGrid->Rows(); ++r)
        for (int c = 1; c < MsFlexGrid->Cols(); ++c)
            largos[size_t(c)] = std::max(largos[size_t(c)], largoSinBlancos(m.textoRef(r, c)));
    fijaAnchos(MsFlexGrid, largos);
}

void VlDbGrid::ActualizarControles()
{
    if (cboRegistros_->currentText().isEmpty() && s_.PageSize == 0) {
        mSinRecarga_ = true;
        cboRegistros_->setCurrentIndex(0);
        mSinRecarga_ = false;
    } else {
        cboRegistros_->setEditText(QString::number(s_.PageSize));
    }
    if (cboFiltroCampo_->currentText().isEmpty() && cboFiltroCampo_->count() > 0)
        cboFiltroCampo_->setCurrentIndex(0);
    if (mColumnaOrden_ < MsFlexGrid->Cols() && (ordenSent_ == 1 || ordenSent_ == 2)) {
        FlexGridModel::Estilo e = MsFlexGrid->modelo().estilo(0, mColumnaOrden_);
        e.backColor = ordenSent_ == 1 ? kAsc : kDesc;
        MsFlexGrid->modelo().setEstilo(0, mColumnaOrden_, e);
    }
    for (int c = 0; c < MsFlexGrid->Cols(); ++c)
        if (MsFlexGrid->ColWidth(c) == 0)
            MsFlexGrid->setColWidth(c, anchoTexto(2 * int(MsFlexGrid->TextMatrix(0, c).size())));
}

void VlDbGrid::AsignarOrdinal()
{
    GrillaLogica::Totales t;
    t.camposTotalizar = pCamposTotalizar;
    t.colorIntercalado = pColorIntercalado;
    t.paginaActual = paginaActual_;
    t.pageSize = s_.PageSize;
    t.colorFilaPar = colorBoton();
    t.totalFinal = gTotalFinal;
    t.camposSum = gCamposSum;
    t.operacion = gOperacion;
    t.columnaTotalF = gColumnaTotalF;
    t.leyendaTot = gLeyendaTot;
    t.colorTot = gColorTot;
    t.pintarFila = gPintarFila;
    // one notice for the whole page instead of one per cell
    MsFlexGrid->modelo().silencioso = true;
    const int filas = GrillaLogica::AsignarOrdinal(MsFlexGrid->modelo(), t);
    MsFlexGrid->modelo().silencioso = false;
    MsFlexGrid->modelo().avisaCambios();
    gOperacion = t.operacion;
    gColumnaTotalF = t.columnaTotalF;
    gLeyendaTot = t.leyendaTot;
    gColorTot = t.colorTot;
    const qlonglong n = filas + qlonglong(paginaActual_ - 1) * s_.PageSize;
    MsFlexGrid->setColWidth(0, anchoTexto(int(QString::number(n).size()) + 1));
    if (MsFlexGrid->Row() == 0 && MsFlexGrid->Rows() > 1)
        MsFlexGrid->setRow(1);
    if (MsFlexGrid->Row() == 1)
        MsFlexGrid->scrollToTop();
    if (isVisible())
        MsFlexGrid->setFocus();
    MostrarTotal();
}

void VlDbGrid::QuitaRegistros(long n)
{
    if (n <= 0)
        return;
    if (mTotalRegistros_ > 0)
        mTotalRegistros_ = std::max(mTotalRegistros_ - n, 0L);
    if (filasLeidas_ > 0)
        filasLeidas_ = std::max(filasLeidas_ - n, 0L);
    MostrarTotal();
}

void VlDbGrid::MostrarTotal()
{
    // What the statement and its search hold, beside "Página 1 de n": a
    // page's rows only until they are counted (a page that holds them all
    // is never counted); totals rows and the empty row of a page that
    // found nothing are no records.
    const long n = mTotalRegistros_ > 0 ? mTotalRegistros_ : std::max(filasLeidas_, 0L);
    lblTotalReg_->setText(QStringLiteral("Total Reg: ") + QString::number(n));
}
