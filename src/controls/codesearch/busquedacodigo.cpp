// The code search box: its controls, connection and catalogue, the search and its list, the choice, keys and layout.

#include "controls/codesearch/busquedacodigo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "controls/codesearch/altadirecta.h"
#include "controls/codesearch/calendario.h"
#include "controls/codesearch/spcfg.h"
#include "platform/busqueda.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"

namespace {

// Layout figures here are in twips, 15 to the pixel, and become pixels only where a widget takes
// them. px rounds to the nearest: px(3045) is 203, px(200) is 13 (from 13.33).
constexpr int kTwipsPorPixel = 15;
int px(int twips) { return qRound(double(twips) / kTwipsPorPixel); }
int tw(int pixels) { return pixels * kTwipsPorPixel; }

// The three small symbols of the box: accept, add and close.
QIcon simbolo(QChar c, const QColor& color, int lado)
{
    // Drawn at twice the asked side, so the icon keeps its detail when it is scaled down: for a
    // side of 13 the pixmap is 26 pixels with a font of 22.
    QPixmap pm(lado * 2, lado * 2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(lado * 2 - 4);
    p.setFont(f);
    p.setPen(color);
    p.drawText(pm.rect(), Qt::AlignCenter, QString(c));
    return QIcon(pm);
}

QToolButton* boton(QWidget* parent, const char* nombre, QChar c, const QColor& color, int ladoTw)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoRaise(true);
    // Without focus of its own, a click on the button leaves the keyboard in the text or the list
    // where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(px(ladoTw), px(ladoTw));
    b->setIcon(simbolo(c, color, px(ladoTw)));
    b->setIconSize(QSize(px(ladoTw), px(ladoTw)));
    return b;
}

// The database a connection text names.
QString baseDe(const QString& cadena)
{
    // The "database" key wins; "Initial Catalog" is read only when that one is empty. With
    // neither, the result is empty.
    QString base = ConnString::value(cadena, QStringLiteral("database"));
    if (base.isEmpty())
        base = ConnString::value(cadena, QStringLiteral("Initial Catalog"));
    return base;
}

// What the list shows for a row: the 50 spaces push the code well to the right of the description.
// The two are never split out of this text again; muestraFilas keeps them apart in the item's
// data.
QString textoFila(const QString& descripcion, const QString& codigo)
{
    return descripcion + QString(50, QLatin1Char(' ')) + codigo;
}

}  // namespace

// Builds the controls first, then the pause timer and the searcher, and only then connects the
// signals: a change of the text runs through onTextChanged to Busqueda, which uses the list, the
// calendar, the timer and the searcher. Answers come back through muestraFilas, and a choice
// leaves through ObtieneCodigo.
BusquedaCodigo::BusquedaCodigo(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("BusquedaCodigo"));
    setProperty("TipoVB", QStringLiteral("BusquedaCodigo"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);

    mTxt = new QLineEdit(this);
    mTxt->setObjectName(QStringLiteral("TxtBusqueda"));
    Busqueda::VigilaCaja(mTxt, QStringLiteral("Buscar"));
    mTxt->setGeometry(0, 0, px(3045), px(285));
    mTxt->setMaxLength(50);
    QFont f(QStringLiteral("Arial Rounded MT Bold"));
    f.setPointSizeF(8.25);
    mTxt->setFont(f);

    mLst = new QListWidget(this);
    mLst->setObjectName(QStringLiteral("LstBusqueda"));
    mLst->setGeometry(px(30), px(280), px(3885), px(1590));
    mLst->setSelectionMode(QAbstractItemView::SingleSelection);

    mOk = boton(this, "IMGOK", QChar(0x2714), QColor(0, 128, 0), 200);
    mOk->move(px(3160), px(10));
    mMas = boton(this, "imgMas", QLatin1Char('+'), QColor(0, 0, 160), 195);
    mMas->move(px(3435), 0);
    mX = boton(this, "ImgX", QChar(0x2716), QColor(170, 0, 0), 195);
    mX->move(px(3660), px(10));

    mCalendar = new QFrame(this);
    mCalendar->setObjectName(QStringLiteral("Calendar"));
    mCalendar->setFrameShape(QFrame::NoFrame);
    mCalendar->setGeometry(0, px(240), px(2775), px(3255));
    mCalendar->hide();
    construyeCalendario();

    resize(px(3930), px(3780));
    aplicarEstilo();

    mPausa = new QTimer(this);
    mPausa->setSingleShot(true);
    mPausa->setInterval(kPausaTeclas);
    connect(mPausa, &QTimer::timeout, this, &BusquedaCodigo::lanzaBusqueda);
    mBuscador = std::make_unique<BuscadorCodigo>();
    connect(mBuscador.get(), &BuscadorCodigo::Respuesta, this, &BusquedaCodigo::muestraFilas);

    connect(mTxt, &QLineEdit::textChanged, this, &BusquedaCodigo::onTextChanged);
    connect(mLst, &QListWidget::currentRowChanged, this, [this](int) { onListaClick(); });
    // Besides currentRowChanged, because a click on the row that is already current changes no
    // row. When both signals come for one click, the second finds the description already in the
    // text and does nothing.
    connect(mLst, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { onListaClick(); });
    connect(mLst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ObtieneCodigo(false); });
    connect(mOk, &QToolButton::clicked, this, &BusquedaCodigo::IMGOK_Click);
    connect(mMas, &QToolButton::clicked, this, &BusquedaCodigo::imgMas_Click);
    connect(mX, &QToolButton::clicked, this, &BusquedaCodigo::ImgX_Click);
    // The box sees every key before the control that has the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{mTxt, mLst, mCalendar})
        w->installEventFilter(this);
}

BusquedaCodigo::~BusquedaCodigo()
{
    // A search still running is stopped and its thread ended here.
    mBuscador.reset();
}

void BusquedaCodigo::aplicarEstilo()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    mTxt->setFrame(false);
    QPalette pt = mTxt->palette();
    pt.setColor(QPalette::Base, Qt::white);
    pt.setColor(QPalette::Text, Qt::black);
    mTxt->setPalette(pt);
}

// Reads the Tag that BusquedaDisponible sets to the table name as it was asked for, not mTabla,
// which may be another name after the catalogue has prepared it.
bool BusquedaCodigo::modoFecha() const
{
    return mTxt->property("Tag").toString().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- connection

void BusquedaCodigo::AbrirConexion()
{
    // With no connection text nothing is opened. mConectado stays false, so the next
    // BusquedaDisponible tries again.
    if (mConnString.trimmed().isEmpty()) {
        mConectado = false;
        return;
    }
    const QString base = baseDe(mConnString);
    // opened ahead by the searcher when the box was made ready
    if (!mConexion || !mConexion->isOpen())
        if (std::unique_ptr<AdoConnection> lista = mBuscador->tomaConexion(mConnString))
            mConexion = std::move(lista);
    if (!mConexion)
        mConexion = std::make_unique<AdoConnection>();
    // Goes round again only while the operator answers Retry; any other answer leaves the box
    // unconnected. A connection taken from the searcher is already open and passes straight
    // through.
    for (;;) {
        try {
            if (!mConexion->isOpen())
                mConexion->Open(mConnString);
            break;
        } catch (const AdoException& e) {
            mConexion->Errors().clear();
            if (TratamientoErrores(e.number(), e.description()) == Msg::Retry)
                continue;
            mConectado = false;
            return;
        }
    }
    mConectado = true;
    mConexion->CommandTimeout = 60;
    try {
        mConexion->setDefaultDatabase(base);
    } catch (const AdoException& e) {
        mConexion->Errors().clear();
        // Retry and Ignore both go on to read the switches; another answer returns with the
        // switches as they were.
        const int r = TratamientoErrores(e.number(), e.description());
        if (r != Msg::Retry && r != Msg::Ignore)
            return;
    }
    QString aux;
    // A switch is on only when its value, without outer spaces, is "SI" in upper or lower case: "
    // si " turns it on, "S" or an empty value does not.
    DeshabilitarBCArticulos = sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt"), aux).trimmed()
                                  .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    DeshabilitarBCTodos = sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo"), aux).trimmed()
                              .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// May be called before the box is connected. Then the searcher also opens a connection for the
// box, which AbrirConexion collects later; that works only if mConnString is exactly the text
// given here. Once connected, the box asks for none and the searcher follows the box's own
// connection and database.
void BusquedaCodigo::preparaBusqueda(const QString& cadena, const QString& tabla)
{
    const QString leida =
        tabla.isEmpty() ? QString() : CatalogoBusqueda::prepara(tabla, DeshabilitarBCArticulos, DeshabilitarBCTodos).tabla;
    // Once the box has its own connection its searches run on its database.
    if (mConectado && mConexion && mConexion->isOpen())
        mBuscador->prepara(mConexion->ConnectionString(), mConexion->DefaultDatabase(), false, leida);
    else
        mBuscador->prepara(cadena, baseDe(cadena), true, leida);
}

QString BusquedaCodigo::sp_Cfg(const QString& clave, QString& valorAux)
{
    // SpCfg::lee takes the connection by reference, so there must be an object even when nothing
    // has been opened yet.
    if (!mConexion)
        mConexion = std::make_unique<AdoConnection>();
    return SpCfg::lee(*mConexion, clave, valorAux,
                      [this](long n, const QString& d) {
                          return TratamientoErrores(n, d, 18, QStringLiteral("sp_Cfg"));
                      },
                      SpCfg::clavesMensajeCaja());
}

// Shows an error to the operator and returns the button chosen, on which the caller decides
// whether to retry. Number 0 counts as no error: nothing is shown and 0 is returned. With a
// routine of "sp_Cfg" the title reads "BusquedaCodigo - sp_Cfg Aviso al operador!!! ".
int BusquedaCodigo::TratamientoErrores(long numero, const QString& descripcion, int botones,
                                       const QString& rutina)
{
    if (numero == 0)
        return 0;
    const QString prompt = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero)
        + QStringLiteral(") ") + descripcion.trimmed();
    QString titulo = QStringLiteral("BusquedaCodigo");
    if (!rutina.isEmpty())
        titulo += QStringLiteral(" - ") + rutina;
    titulo += QStringLiteral(" Aviso al operador!!! ");
    return operador().msgBox(prompt, botones, titulo);
}

// ------------------------------------------------------------------ catalogue

bool BusquedaCodigo::BusquedaDisponible(const QString& tabla)
{
    // The switches come with the connection: open it before they are tested.
    if (!mConectado)
        AbrirConexion();
    // Set before the switches are tested, so modoFecha answers for the table asked for even when
    // the box turns out not to be available.
    mTxt->setProperty("Tag", tabla);
    if (DeshabilitarBCTodos)
        return false;
    mCalendar->hide();

    CatalogoBusqueda::Preparacion previa;
    previa.campoDescripcion = mCampoDescripcion;
    previa.campoCodigo = mCampoCodigo;
    const CatalogoBusqueda::Preparacion p =
        CatalogoBusqueda::prepara(tabla, DeshabilitarBCArticulos, false, previa);
    mTabla = p.tabla;
    // For this name the table depends on the account in Cuenta, so it replaces the one the
    // catalogue has just given.
    if (tabla.compare(QLatin1String("VT_CLIENTES_TEL"), Qt::CaseInsensitive) == 0)
        mTabla = CatalogoBusqueda::tablaTelefonos(Cuenta.trimmed());
    mCampoDescripcion = p.campoDescripcion;
    mCampoCodigo = p.campoCodigo;
    mCondicion = p.condicion;
    // Must come after mCondicion is set: the filter adds its own term to the end of it.
    if (p.filtroVendedor)
        filtroVendedor();
    if (p.calendario)
        CargarCalendario();
    if (tabla.compare(QLatin1String("V_TARMENO"), Qt::CaseInsensitive) == 0 && DeshabilitarBCArticulos)
        return false;

    // AltaDisponible also fills mLargoCodigoAlta, which imgMas_Click passes on. The button's
    // visibility matters beyond the mouse: Enter offers a new row only while it is not hidden.
    mMas->setVisible(AltaDisponible());
    mTxt->setMaxLength(50);
    // Setting the text starts a search through onTextChanged, so the table, fields and condition
    // have to be in place by now.
    if (!mTabla.isEmpty() && !Buscar.isEmpty())
        mTxt->setText(Buscar.trimmed());
    return p.disponible;
}

// Narrows the searches to the seller of the user in Usuario, by adding an IDVENDEDOR term to the
// condition. Without a user, an open connection, a row for the user or a seller in it, and also
// when the reading fails, the condition stays as it was.
void BusquedaCodigo::filtroVendedor()
{
    if (Usuario.trimmed().isEmpty() || !mConexion || !mConexion->isOpen())
        return;
    try {
        AdoRecordset rs;
        mConexion->Execute(QStringLiteral("SELECT * FROM ta_USUARIOS where LTRIM(RTRIM(NOMBRE)) = ")
                               + DB_Dll::Comillas(Usuario.trimmed()),
                           nullptr, &rs);
        if (rs.isOpen() && !rs.EOF_()) {
            const QString v = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("IdVendedor"))).trimmed();
            if (!v.isEmpty())
                mCondicion += QStringLiteral(" and IDVENDEDOR = ") + DB_Dll::Comillas(v);
        }
    } catch (const AdoException&) {
        mConexion->Errors().clear();
    }
}

bool BusquedaCodigo::AltaDisponible()
{
    // The catalogue names the task that adding to this table needs and writes the length of its
    // codes to mLargoCodigoAlta. An empty task means that no rows are added to the table from
    // here.
    const QString tarea = CatalogoBusqueda::tareaAlta(mTabla, &mLargoCodigoAlta);
    if (tarea.isEmpty())
        return false;
    // Without a user of the host's own the logged operator's right decides.
    QString usuario = Usuario.trimmed();
    if (usuario.isEmpty())
        usuario = ModGlobal::gUsuarioLogeado.trimmed();
    if (usuario.isEmpty() || !mConexion || !mConexion->isOpen())
        return false;
    try {
        AdoRecordset rs;
        mConexion->Execute(QStringLiteral("SELECT tarea FROM ta_tareas where tarea = ") + DB_Dll::Comillas(tarea)
                               + QStringLiteral(" and usuario = ") + DB_Dll::Comillas(usuario),
                           nullptr, &rs);
        // The row's existence is the right itself; its contents are not looked at. A failed
        // reading counts as having no right.
        return rs.isOpen() && !rs.EOF_();
    } catch (const AdoException&) {
        mConexion->Errors().clear();
        return false;
    }
}

// --------------------------------------------------------------------- search

void BusquedaCodigo::Busqueda()
{
    // With the calendar up there is no statement to run: the text only moves the calendar state.
    // An empty text falls back to what Buscar holds. isHidden is asked rather than isVisible
    // because the latter is also false while the box itself is not shown yet.
    if (!mCalendar->isHidden()) {
        if (!mTxt->text().trimmed().isEmpty()) {
            TextoIngresado = mTxt->text();
            Buscar = mTxt->text();
        } else {
            TextoIngresado = Buscar;
        }
        CargarCalendario();
        mTxt->setFocus();
        return;
    }
    // onListaClick raises this flag just before it puts a description in the text; it is good for
    // one change only.
    if (mOmitirBusqueda) {
        mOmitirBusqueda = false;
        return;
    }
    const bool fecha = mTabla.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0;
    // A host's field may hold a pasted text of any length: the list is
    // searched with its first characters, as every search is.
    const QString sql = fecha || Buscar.isEmpty() || mTabla.isEmpty()
                            ? QString()
                            : CatalogoBusqueda::sentenciaBusqueda(mTabla, mCampoDescripcion, mCampoCodigo, mCondicion,
                                                                  idLista, Busqueda::Acota(Buscar));
    // The same search asked for again before its answer came (on the key
    // that opens the box, both the host and the box's own text ask): the
    // one running goes on.
    if (!sql.isEmpty() && mEnviada && sql == mSqlEnviada) {
        TextoIngresado = mTxt->text();
        Buscar.clear();
        return;
    }
    // Whatever was asked for before is no longer wanted.
    mPausa->stop();
    mSqlPendiente.clear();
    // Zero means that no search is out. Setting it after the cancel also makes muestraFilas drop
    // an answer that was already on its way.
    if (mEnviada) {
        mBuscador->cancela();
        mEnviada = 0;
    }
    // Emptied at once rather than when the answer comes, so that no row of the former text can be
    // chosen meanwhile.
    mLst->clear();
    TextoIngresado = mTxt->text();
    if (fecha)
        return;
    if (sql.isEmpty()) {
        Buscar.clear();
        return;
    }
    if (mConexion && mConexion->isOpen()) {
        const bool idLst = !idLista.trimmed().isEmpty();
        const bool modelos = !idLst && mTabla.compare(QLatin1String("MA_MODELOS"), Qt::CaseInsensitive) == 0;
        mSqlPendiente = sql;
        // The rows bring the description first and the code second. For MA_MODELOS without a list
        // id, the first column serves as both.
        mColumnaPendiente = modelos ? 0 : 1;
        // A key after a pause is searched at once; one that follows the
        // last closer than the pause waits, so a quick run of keys (a
        // scanner) makes one search after its last key.
        const bool seguida = mUltimoPedido.isValid() && mUltimoPedido.elapsed() < kPausaTeclas;
        // The count starts again with a key that waits, too. Were the pause 100 ms, keys at 0, 40
        // and 80 ms would search at 0, stop that search at 40 if it still ran, and search once
        // more at 180.
        mUltimoPedido.start();
        if (seguida)
            mPausa->start();
        else
            lanzaBusqueda();
    }
    Buscar.clear();
}

// Sends the pending statement, whether called by the timer, directly by Busqueda or early by
// esperaBusqueda. Stopping the timer keeps a direct call from being followed by a second one. The
// connection text and database are passed again each time, so the search follows the box's
// connection as it stands now.
void BusquedaCodigo::lanzaBusqueda()
{
    mPausa->stop();
    if (mSqlPendiente.isEmpty() || !mConexion)
        return;
    mBuscador->setConexion(mConexion->ConnectionString(), mConexion->DefaultDatabase());
    mEnviada = mBuscador->pide(mSqlPendiente, mColumnaPendiente);
    // Kept so that Busqueda can recognise the same statement asked for again while its answer is
    // awaited.
    mSqlEnviada = mSqlPendiente;
    mSqlPendiente.clear();
}

void BusquedaCodigo::esperaBusqueda()
{
    // A search still in its pause is sent now: whoever waits needs the rows of the text as it
    // stands.
    if (mPausa->isActive())
        lanzaBusqueda();
    if (!mEnviada)
        return;
    const quint64 n = mEnviada;
    BuscadorCodigo::Filas filas;
    // Blocks the caller's thread until the answer comes. If the Respuesta signal for the same
    // number arrives later, muestraFilas ignores it, as mEnviada no longer matches and the rows
    // are not added twice. When the wait fails, the list stays empty.
    if (mBuscador->espera(n, &filas))
        muestraFilas(n, filas);
    mEnviada = 0;
}

// True both for a search waiting out its pause and for one already sent.
bool BusquedaCodigo::buscando() const
{
    return mPausa->isActive() || mEnviada != 0;
}

void BusquedaCodigo::muestraFilas(quint64 n, const BuscadorCodigo::Filas& filas)
{
    // Only the search last sent may fill the list; an answer to a cancelled or already shown one
    // is dropped.
    if (n != mEnviada)
        return;
    mEnviada = 0;
    for (const BuscadorCodigo::Fila& f : filas) {
        mLst->setVisible(true);
        auto* it = new QListWidgetItem(textoFila(f.descripcion, f.codigo), mLst);
        // UserRole holds the code and UserRole + 1 the description, both trimmed. The choice and
        // the texts for the field read these, not the visible row.
        it->setData(Qt::UserRole, f.codigo.trimmed());
        it->setData(Qt::UserRole + 1, f.descripcion.trimmed());
    }
}

// --------------------------------------------------------------------- choice

void BusquedaCodigo::ObtieneCodigo(bool desdeTxt)
{
    // Leaves the chosen code in `codigo` and then signals it, so a listener finds it ready. It
    // comes from the text when asked to, or while the calendar is up, where the text is the date;
    // otherwise from the current row, and it is empty when no row is current.
    if (desdeTxt) {
        codigo = mTxt->text().trimmed();
    } else if (!mCalendar->isHidden()) {
        codigo = mTxt->text().trimmed();
        mCalendar->hide();
    } else {
        QListWidgetItem* it = mLst->currentItem();
        codigo = it ? it->data(Qt::UserRole).toString() : QString();
    }
    Q_EMIT CodigoObtenido();
}

void BusquedaCodigo::IMGOK_Click()
{
    // A click may come right after the last key; the rows for that text are needed before
    // deciding.
    esperaBusqueda();
    QListWidgetItem* it = mLst->currentItem();
    if (it && !it->text().trimmed().isEmpty()) {
        ObtieneCodigo(false);
        return;
    }
    // With no row chosen the button acts as Enter in the text, including the offer to add a new
    // row. The event goes straight to the handler and is never posted.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    bool consumida = false;
    onTeclaTexto(&enter, &consumida);
}

void BusquedaCodigo::imgMas_Click()
{
    AltaDirecta::Pedido pedido;
    pedido.texto = mTxt->text();
    pedido.tabla = mTabla;
    pedido.campoCodigo = mCampoCodigo;
    pedido.campoDescripcion = mCampoDescripcion;
    pedido.largoCodigo = mLargoCodigoAlta;
    pedido.cuenta = Cuenta;
    if (!mConexion)
        mConexion = std::make_unique<AdoConnection>();
    const AltaDirecta::Resultado r = AltaDirecta::agrega(*mConexion, pedido);
    if (r.estado == AltaDirecta::Resultado::Hecho) {
        // The new code goes through the text because ObtieneCodigo(true) reads it from there.
        mTxt->setText(r.codigo);
        ObtieneCodigo(true);
    } else if (!r.mensaje.isEmpty()) {
        operador().msgBox(r.mensaje, Msg::OkOnly);
    }
}

// Closing with this button hands over an empty code: the host gets CodigoObtenido with nothing in
// `codigo`.
void BusquedaCodigo::ImgX_Click()
{
    mTxt->setText(QString());
    ObtieneCodigo(true);
}

QString BusquedaCodigo::textoParaCampo() const
{
    // While the text is still the description of the current row, the field gets that row's code.
    // With a row "Tornillo" of code "T10", the text "Tornillo" gives "T10"; any other text is
    // given as typed.
    if (mCalendar->isHidden())
        if (const QListWidgetItem* it = mLst->currentItem())
            if (!it->text().trimmed().isEmpty() && mTxt->text() == it->data(Qt::UserRole + 1).toString())
                return it->data(Qt::UserRole).toString();
    return mTxt->text().trimmed();
}

QString BusquedaCodigo::textoTecleado() const
{
    // A row browsed to shows its description without a search: the text
    // of the last search is what was typed.
    if (mCalendar->isHidden() && mLst->currentItem() && !mTxt->text().isEmpty()
        && mTxt->text() == mLst->currentItem()->data(Qt::UserRole + 1).toString())
        return TextoIngresado.trimmed();
    return mTxt->text().trimmed();
}

bool BusquedaCodigo::campoSinCambios(const QString& textoCampo) const
{
    // A true result lets CierraSobre write the box's text over the field, so a field that no
    // longer holds CodigoAnt is left alone.
    if (textoCampo != CodigoAnt)
        return false;
    // Untouched, the box shows no more of a longer field than it can hold:
    // the field keeps its whole text.
    const QString t = textoCampo.trimmed();
    // With a limit of 50 and a field of 60 characters, a box still showing the first 50 gives
    // false and the field keeps its 60. Once the text differs from those 50, it replaces the
    // field's.
    return !(t.size() > mTxt->maxLength() && mTxt->text() == t.left(mTxt->maxLength()));
}

void BusquedaCodigo::CierraSobre(QLineEdit* campo)
{
    QString texto = textoTecleado();
    // A date closed before it is whole is no date to search for or store:
    // the field is left without one, as Esc always left it.  One written
    // whole that is no day ("31/02/2026") stays as typed, for the window
    // that reads the field refuses it as it refuses one pasted.
    if (modoFecha() && !Calendario::fechaDiezCaracteres(texto).isValid() && !Calendario::fechaEscritaEntera(texto))
        texto.clear();
    // Decided before the focus moves and the box hides, since either may set off handlers that
    // touch the field.
    const bool sinCambios = campo && campoSinCambios(campo->text());
    // The cursor goes back to the field before the box goes, so that it
    // never passes to the next control on the way.
    if (campo)
        campo->setFocus(Qt::OtherFocusReason);
    hide();
    if (!campo)
        return;
    if (sinCambios)
        campo->setText(texto);
    // Nothing selected and the cursor at the end: the next key adds to the text instead of
    // replacing it.
    campo->deselect();
    campo->end(false);
}

// Runs for typed keys and for texts set by code alike. CodigoNoConfirmado keeps the text, because
// Busqueda empties Buscar once it has used it.
void BusquedaCodigo::onTextChanged(const QString& text)
{
    Buscar = text;
    CodigoNoConfirmado = Buscar;
    Busqueda();
}

void BusquedaCodigo::onListaClick()
{
    QListWidgetItem* it = mLst->currentItem();
    if (!it)
        return;
    const QString mostrar = it->data(Qt::UserRole + 1).toString();
    // Browsing the rows shows each description without searching it.
    if (mTxt->text() == mostrar)
        return;
    // Raised only when the text is going to differ: setText with an equal text signals nothing,
    // and the flag would stay up and swallow the search of the next key.
    mOmitirBusqueda = true;
    mTxt->setText(mostrar);
}

// ----------------------------------------------------------------------- keys

bool BusquedaCodigo::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(ev);
        if (ke->key() == Qt::Key_Escape) {
            Escape();
            return true;
        }
        // Tab is taken only when someone listens to SaleConTab; otherwise Qt moves the focus as
        // usual. The signal carries true for going backwards. With Ctrl or Alt the key is left
        // alone.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && isSignalConnected(QMetaMethod::fromSignal(&BusquedaCodigo::SaleConTab))) {
            Q_EMIT SaleConTab(ke->key() == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier));
            return true;
        }
        bool consumida = false;
        // The day buttons are recognised as tool buttons whose parent is the calendar. Enter on
        // one accepts the date in the text; the other keys go on to the button.
        if (auto* dia = qobject_cast<QToolButton*>(obj); dia && dia->parentWidget() == mCalendar) {
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                ObtieneCodigo(false);
                return true;
            }
            return QFrame::eventFilter(obj, ev);
        }
        if (obj == mTxt)
            onTeclaTexto(ke, &consumida);
        else if (obj == mLst)
            onTeclaLista(ke, &consumida);
        if (consumida)
            return true;
    } else if (ev->type() == QEvent::MouseButtonDblClick) {
        if (auto* dia = qobject_cast<QToolButton*>(obj); dia && dia->parentWidget() == mCalendar) {
            reportaDia(dia->property("Index").toInt());
            return true;
        }
    } else if (ev->type() == QEvent::KeyRelease && obj == mLst) {
        auto* ke = static_cast<QKeyEvent*>(ev);
        if (ke->key() == Qt::Key_Backspace) {
            const QString t = mTxt->text();
            // Backspace in the list shortens the text although the list has the focus. Spaces at
            // the end go together with the last character: "Casa  " becomes "Cas", and that starts
            // a new search. An empty or blank text is left as it is.
            int n = int(t.size());
            while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
                --n;
            if (n > 0)
                mTxt->setText(t.left(n - 1));
        }
    } else if (ev->type() == QEvent::FocusIn && obj == mTxt) {
        // The remembered position may lie beyond a text that has become shorter, so it is held to
        // the text's length. Without the calendar the cursor goes to the end.
        if (!mCalendar->isHidden())
            mTxt->setCursorPosition(mSelStartInicial <= mTxt->text().size() ? mSelStartInicial
                                                                             : int(mTxt->text().size()));
        else
            mTxt->setCursorPosition(int(mTxt->text().size()));
    }
    return QFrame::eventFilter(obj, ev);
}

// For an Esc that reaches the box itself instead of one of the watched controls.
void BusquedaCodigo::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape) {
        Escape();
        return;
    }
    QFrame::keyPressEvent(ev);
}

void BusquedaCodigo::Escape()
{
    // Esc gives the search up, never what was typed: the host closes the
    // box over the field, which keeps the text.
    if (isSignalConnected(QMetaMethod::fromSignal(&BusquedaCodigo::SaleConEsc))) {
        Q_EMIT SaleConEsc();
        return;
    }
    // With no listener for SaleConEsc, Esc does the same as the close button: the text is emptied
    // and an empty code is signalled.
    mTxt->setText(QString());
    Buscar.clear();
    ObtieneCodigo(true);
}

void BusquedaCodigo::onTeclaTexto(QKeyEvent* ev, bool* consumida)
{
    const int tecla = Teclas::codigoTecla(ev);
    if (tecla == Teclas::vbKeyDown) {
        *consumida = true;
        if (!mCalendar->isHidden())
            return;
        // Down may follow the last key closely; waiting first means the list gets the focus with
        // its rows in place. Making row 0 current then shows its description in the text through
        // onListaClick.
        esperaBusqueda();
        mLst->setFocus();
        if (mLst->count() > 0)
            mLst->setCurrentRow(0);
        return;
    }
    if (tecla != Teclas::vbKeyReturn) {
        // Date fields go through the "dd/mm/yyyy" mask: the key is never
        // inserted as typed.
        const int tecleado = Teclas::caracterTecla(ev);
        // Characters from the space (32) up and Backspace go through the mask; other keys are left
        // to the line edit.
        if (modoFecha() && (tecleado >= 32 || tecleado == Teclas::vbKeyBack)) {
            *consumida = true;
            const QChar k(tecleado);
            const Calendario::Mascara m =
                Calendario::ClsDatosOk(mTxt->text(), mTxt->cursorPosition(), mTxt->maxLength(), k);
            // setText leaves the cursor at the end, so the mask's position has to be set after it.
            mTxt->setText(m.texto);
            mTxt->setCursorPosition(m.caret);
        }
        return;
    }
    *consumida = true;
    // Whether the typed text found rows decides: its answer is waited for.
    if (!mMas->isHidden() && mTxt->text().trimmed().size() > 4)
        esperaBusqueda();
    // The question is asked only if adding is available, no row was found and the text has more
    // than 4 characters: "abcd" is handed over as typed, while "abcde" without rows asks first.
    if (mMas->isHidden() || mLst->count() > 0 || mTxt->text().trimmed().size() <= 4) {
        ObtieneCodigo(true);
        return;
    }
    // The longer prefixes go first: taking "ta_" out of "v_ta_x" before "v_ta_" would leave "v_x"
    // instead of "x".
    QString corto = mTabla;
    for (const char* pre : {"v_ta_", "v_ma_", "ta_", "ma_"})
        corto.remove(QLatin1String(pre), Qt::CaseInsensitive);
    // Enter keeps the catalogue as it is: a new row only on an explicit Yes.
    const int r = operador().msgBox(corto + QStringLiteral("\r\nDesea dar de alta un registro nuevo?"),
                                    Msg::YesNo | Msg::DefaultButton2, QStringLiteral("Aviso al operador"));
    if (r == Msg::Yes)
        imgMas_Click();
    else
        ObtieneCodigo(true);
}

void BusquedaCodigo::onTeclaLista(QKeyEvent* ev, bool* consumida)
{
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        *consumida = true;
        ObtieneCodigo(false);
    }
}

// --------------------------------------------------------------------- layout

void BusquedaCodigo::resizeEvent(QResizeEvent* ev)
{
    QFrame::resizeEvent(ev);
    aplicarEstilo();
    if (modoFecha()) {
        // In date mode the box takes the size of the text plus the calendar, whatever size it was
        // given: 185 by 236 pixels with the constructor's measures. The resize brings a new event;
        // that one finds the size right and goes on to the layout below.
        const QSize objetivo(mCalendar->width(), mTxt->height() + mCalendar->height());
        mLst->hide();
        if (size() != objetivo) {
            resize(objetivo);
            return;
        }
    } else {
        mCalendar->hide();
        mLst->show();
    }
    const int anchoTw = tw(width());
    // The text takes what the three buttons and 100 twips of margin leave. A box of 262 pixels is
    // 3930 twips; less 3 x 195 and 100 that is 3245, or 216 pixels. The buttons then start at 217,
    // 231 and 245, one pixel apart, and end at 258. A box too narrow for them keeps a text of 1
    // pixel.
    const int txtTw = anchoTw - (tw(mX->width()) + tw(mMas->width()) + tw(mOk->width()) + 100);
    mTxt->resize(std::max(px(txtTw), 1), mTxt->height());
    mOk->move(mTxt->x() + mTxt->width() + px(10), mOk->y());
    mMas->move(mOk->x() + mOk->width() + px(10), mMas->y());
    mX->move(mMas->x() + mMas->width() + px(10), mX->y());
    mLst->setGeometry(px(20), mTxt->y() + mTxt->height() + px(20), std::max(width() - px(40), 1), height());
}
