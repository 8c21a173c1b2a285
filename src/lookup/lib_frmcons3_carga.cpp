// The list look-up window's load: the statement's rows into the list, its columns, search boxes and widths.

#include "lookup/lib_frmcons3.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <utility>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/consultalista.h"
#include "lookup/lib_frmcons3_comun.h"
#include "lookup/lib_frmcons3_reserva.h"
#include "lookup/modeloconsulta.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "platform/busqueda.h"

using namespace ConsultaComun;
using namespace ReservaConsulta;

namespace {

// Blanks around the word and its case are ignored; an empty or any other text counts as no.
bool esSi(const QString& v) { return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// A money column is read as the exact amount the database holds; a double
// would lose the last digits of large amounts with four decimals. Other
// decimals keep their own scale.
QString textoCampo(const AdoField& f)
{
    if (f.Type != AdoType::Currency)
        return textoValor(f.Value());
    // A null amount gives an empty text, so it can be told from a real zero.
    bool nulo = false;
    const Currency c = f.Moneda(&nulo);
    return nulo ? QString() : Vb::CStr(c);
}

// A colour number of the settings (BGR, as the suite stores it).
std::optional<QColor> colorDe(const QVariant& v)
{
    // The lowest byte is red: 33023 is 0x0080FF, which gives red 255, green 128, blue 0. A setting
    // that is empty or not a number gives no colour at all.
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// The width of `n` letters "X" in the list's font; the same few widths
// are asked for by every window, in the same font.
int anchoLetras(const QFont& fuente, int n)
{
    // One font's widths are kept at a time, and a change of font drops them all. The resolve mask
    // is compared apart because the equality of QFont does not look at it.
    static QFont medida;
    static QHash<int, int> anchos;
    if (!(fuente == medida) || fuente.resolveMask() != medida.resolveMask()) {
        medida = fuente;
        anchos.clear();
    }
    const auto it = anchos.constFind(n);
    if (it != anchos.constEnd())
        return *it;
    const int a = QFontMetrics(fuente).horizontalAdvance(QString(n, QLatin1Char('X')));
    anchos.insert(n, a);
    return a;
}

}  // namespace

// ------------------------------------------------------------------- load

void Lib_FrmCons3::Form_Load()
{
    // The general setting decides first; the user's own one is read only in the two named
    // programs, and only when the general one is not SI.
    mConImagen = esSi(ModGlobal::CfgRecordada(QStringLiteral("ConsultaArticuloConImagen")));
    const QString exe = ModGlobal::NombreEjecutable();
    if (!mConImagen
        && (exe.compare(QLatin1String("V_TARMENO"), Qt::CaseInsensitive) == 0
            || exe.compare(QLatin1String("V_TARMENO2"), Qt::CaseInsensitive) == 0))
        mConImagen = esSi(
            ModGlobal::CfgRecordada(ModGlobal::gUsuarioLogeado + QStringLiteral("_ConsultaArticuloConImagenAUX")));
    mConsultaArticulos = ConsultaLista::esConsultaArticulos(sql);
    // Both are set to empty lists before the first return, so they hold a value even when the
    // statement is blank.
    Valores = QVariantList();
    Cantidades = QVariantList();
    mModelo->clear();
    // The font must be set before Encolumnar, which measures the column widths in it, and before
    // Leer, which hands it to the model.
    QFont f = mLista->font();
    f.setBold(true);
    f.setPointSize(10);
    mLista->setFont(f);
    if (sql.trimmed().isEmpty())
        return;
    sql += QLatin1Char(' ');
    mTabla = ConsultaLista::tablaDeSentencia(sql);
    // Only the first load fills this, so a later load with another statement keeps the first one
    // here, while mSqlBase follows the current one.
    if (mSqlOriginal.isEmpty())
        mSqlOriginal = sql;
    mSqlBase = sql;

    // Declared outside the try block because it is closed below after a failed load too.
    AdoRecordset rs;
    try {
        ModGlobal::gDB().AbrirRecordset(std::as_const(sql), rs, 0, 1);
        if (!rs.isOpen())
            return;
        // The list reads the rows from the recordset as it shows them.
        const QStringList titulos = Encolumnar(rs);
        // Encolumnar has to come first: Leer moves the recordset into the model, and the fields
        // can no longer be read from here.
        Leer(rs, titulos);
        // The widths wait until now because the view has no columns to size before the model is
        // loaded.
        for (int c = 0; c < int(mAnchosPendientes.size()); ++c)
            mLista->setColumnWidth(c, mAnchosPendientes[size_t(c)]);
    } catch (const std::exception& e) {
        ModGlobal::TratamientoError(ModGlobal::NumeroError(e), QString::fromUtf8(e.what()),
                                    QStringLiteral("Lib_FrmCons3"), 18, QStringLiteral("FORM_LOAD"));
    }
    if (OrdenarPorLwv && mOrdenColumna >= 0)
        mModelo->sort(mOrdenColumna, mOrden);
    // A changed text fires the box's signal and so buscadorCambio(0), which is why the rows are
    // loaded and sorted before this.
    if (!FiltroInicial.trimmed().isEmpty() && CmbSearch(0))
        CmbSearch(0)->setEditText(FiltroInicial);
    ModGlobal::gDB().CierraRecordset(rs);
    // Saved widths replace the computed ones, and only then is the window sized from their sum.
    LeeAnchos();
    CalcularAncho();
}

QVariant Lib_FrmCons3::nivelColor(int nivel) const
{
    switch (nivel) {
    case 1: return StkNivel1;
    case 2: return StkNivel2;
    case 3: return StkNivel3;
    default: return StkNivel4;
    }
}

void Lib_FrmCons3::Leer(AdoRecordset& rs, const QStringList& titulos)
{
    // An answer without rows still passes the titles on, so the columns stay under their search
    // boxes.
    if (!rs.isOpen() || rs.EOF_()) {
        mModelo->carga(AdoRecordset(), titulos, {}, {});
        return;
    }
    const int campos = rs.fieldCount();
    // Statement column of each list column.
    std::vector<int> columnaDe;
    // With IdArticulo, RutaImagen and Descripcion, and the picture column left out, this holds 0
    // and 2: list column 1 reads field 2. Encolumnar must skip the same field, or titles and texts
    // would shift apart.
    for (int b = 0; b < campos; ++b) {
        if (mConImagen && mConsultaArticulos
            && rs.Fields(b).Name.trimmed().compare(QLatin1String("RutaImagen"), Qt::CaseInsensitive) == 0)
            continue;
        columnaDe.push_back(b);
    }
    // These pointers belong to rs and serve only until it is moved into the model below.
    AdoField* campoClave = CampoDevuelto.isEmpty() ? nullptr : rs.findField(CampoDevuelto);
    AdoField* campoId = rs.findField(QStringLiteral("IdArticulo"));
    AdoField* campoPunto = rs.findField(QStringLiteral("PUNTOPEDIDO"));
    AdoField* campoStock = rs.findField(QStringLiteral("Stock"));
    const bool colorear = esSi(MuestraStock) && mConsultaArticulos;
    // The rows shown (items without a picture path are left out of the
    // picture look-up) and, with check boxes, their first marks.
    std::vector<int> filas;
    std::vector<Qt::CheckState> marcas;
    const bool filtraId = mConImagen && mConsultaArticulos && campoId;
    // AbsolutePosition counts from 1 and the row numbers kept here from 0, hence the minus one
    // here and the plus one in the loop.
    const int desde = int(rs.AbsolutePosition()) - 1;
    const int total = int(rs.RecordCount());
    filas.reserve(size_t(std::max(total - desde, 0)));
    for (int r = desde; r < total; ++r) {
        // The recordset is moved only when a value of the row is needed; otherwise the loop just
        // lists row numbers.
        if (filtraId || (CheckBoxes && campoClave))
            rs.setAbsolutePosition(r + 1);
        if (filtraId && textoValor(campoId->Value()).trimmed().isEmpty())
            continue;
        filas.push_back(r);
        // Marks are added after the skip above, so entry n of marcas always belongs to entry n of
        // filas.
        if (CheckBoxes) {
            const QVariant k = campoClave ? campoClave->Value() : QVariant();
            marcas.push_back(ConsultaLista::marcado(ValoresDefault, textoValor(k), k.isNull()) ? Qt::Checked
                                                                                               : Qt::Unchecked);
        }
    }
    // The model keeps this function after Leer ends, so it holds its own copy of the column map
    // and is handed the recordset on each call.
    auto texto = [columnaDe](AdoRecordset& r, int c) {
        AdoField& fld = r.Fields(columnaDe[size_t(c)]);
        const QString v = textoCampo(fld);
        if (ConsultaLista::alineaDerecha(fld.Type, fld.Name))
            return Utilidades::AlineaDerecha(v, 12);
        return c == 0 ? v.trimmed() : Utilidades::FormateaCodigo(v);
    };
    ModeloConsulta::Color color;
    if (colorear && campoPunto && campoStock) {
        const QVariant niveles[4] = {StkNivel1, StkNivel2, StkNivel3, StkNivel4};
        const QString punto = campoPunto->Name;
        const QString stock = campoStock->Name;
        // Names and colours are copied and the fields looked up again on each call, since the
        // pointers above do not outlast the move. Level 2 takes index 1, StkNivel2; a level
        // outside 1 to 3 takes index 3, StkNivel4.
        color = [niveles, punto, stock](AdoRecordset& r) -> std::optional<QColor> {
            AdoField* p = r.findField(punto);
            AdoField* s = r.findField(stock);
            if (!p || !s)
                return std::nullopt;
            const int nivel = ConsultaLista::nivelStock(p->Moneda(), s->Moneda());
            return colorDe(niveles[nivel >= 1 && nivel <= 3 ? nivel - 1 : 3]);
        };
    }
    QFont fb = mLista->font();
    fb.setBold(true);
    mModelo->carga(std::move(rs), titulos, std::move(filas), texto, color, fb);
    // The marks go in after the rows they belong to.
    mModelo->setMarcable(CheckBoxes);
    if (CheckBoxes)
        mModelo->setMarcas(marcas);
}

QStringList Lib_FrmCons3::Encolumnar(AdoRecordset& rs)
{
    const bool articulos = ConsultaLista::esConsultaArticulosColumnas(sql);
    QStringList titulos;
    std::vector<int> anchos;
    const QFont& fuente = mLista->font();
    for (int b = 0; b < rs.fieldCount(); ++b) {
        const AdoField& fld = rs.Fields(b);
        if (mConImagen && mConsultaArticulos
            && fld.Name.trimmed().compare(QLatin1String("RutaImagen"), Qt::CaseInsensitive) == 0)
            continue;
        const int w = ConsultaLista::anchoCaracteres(fld.Type, fld.Name, fld.DefinedSize, articulos, ValoresDefault);
        QString titulo = fld.Name;
        if (articulos) {
            // PRECIO3 takes its title from the setting NOM_PCLASE3; PRECIO9 and PRECIO10 fail the
            // test and keep their field name.
            const QString n = fld.Name.trimmed().toUpper();
            if (n.size() == 7 && n.startsWith(QLatin1String("PRECIO")) && n[6] >= QLatin1Char('1')
                && n[6] <= QLatin1Char('8'))
                titulo = ModGlobal::CfgRecordada(QStringLiteral("NOM_PCLASE") + n[6]);
        }
        titulos << titulo;
        anchos.push_back(anchoLetras(fuente, std::max(w, 1)));
    }
    mAnchosPendientes.clear();
    for (int c = 0; c < int(titulos.size()); ++c) {
        mAnchosPendientes.push_back(anchos[size_t(c)]);
        // Boxes from an earlier load are used again and only the lacking ones are taken, so each
        // is connected once and its captured column stays equal to its place in mBuscadores.
        if (c >= int(mBuscadores.size())) {
            QComboBox* cb = tomaBuscador(mTira);
            cb->setProperty("Index", c);
            cb->installEventFilter(this);
            cb->lineEdit()->installEventFilter(this);
            connect(cb, &QComboBox::editTextChanged, this, [this, c] { buscadorCambio(c); });
            mBuscadores.push_back(cb);
        }
        QComboBox* cb = mBuscadores[size_t(c)];
        Busqueda::VigilaCaja(cb, QStringLiteral("Buscar ") + titulos[c].trimmed());
        int b = 0;
        // Finds the field behind list column c by counting only the fields shown: with RutaImagen
        // as field 1, column 1 stops at k = 2.
        for (int k = 0, visto = -1; k < rs.fieldCount(); ++k) {
            if (mConImagen && mConsultaArticulos
                && rs.Fields(k).Name.trimmed().compare(QLatin1String("RutaImagen"), Qt::CaseInsensitive) == 0)
                continue;
            if (++visto == c) {
                b = k;
                break;
            }
        }
        // The field's own name is stored, as the title may come from the settings instead.
        cb->setProperty("DataField", rs.Fields(b).Name);
        // A box taken from the reserve was hidden when its last window gave it back.
        cb->show();
    }
    return titulos;
}

void Lib_FrmCons3::LeeAnchos()
{
    const QString ruta = ConsultaLista::rutaAnchos();
    if (!QFile::exists(ruta))
        return;
    // The new name stays in mTabla after this, so tabla() returns it too.
    if (mTabla.compare(QLatin1String("Stk_tarmeno"), Qt::CaseInsensitive) == 0)
        mTabla = QStringLiteral("VT_TARMENO");
    for (const auto& linea : ConsultaLista::leeAnchos(ruta)) {
        if (linea.tabla.compare(mTabla, Qt::CaseInsensitive) != 0)
            continue;
        const QVector<double> piezas = ConsultaLista::piezasAnchos(linea.anchos);
        // Saved widths are in twips: 1510 / 15 + 0.5 is 101.17, so 101 pixels. Negative ones
        // become 0, and columns beyond the saved list keep their computed width.
        for (int i = 0; i < mModelo->columnCount() && i < piezas.size(); ++i)
            mLista->setColumnWidth(i, std::max(0, int(piezas[i] / kTw + 0.5)));
    }
}

void Lib_FrmCons3::CalcularAncho()
{
    int total = 0;
    for (int i = 0; i < mModelo->columnCount(); ++i)
        total += mLista->columnWidth(i);
    const int pantalla = screen() ? screen()->availableGeometry().width() : 1920;
    // The margins are 24 and 19 pixels. On a 1920 pixel screen, columns adding up to 600 give 643;
    // with 1900 the sum reaches the screen's width, so the window takes 1920 - 32 = 1888.
    const int ancho = total + px(360) + px(280) >= pantalla ? pantalla - px(480) : total + px(360) + px(280);
    resize(std::max(ancho, px(4000)), height());
    // Placed last, once the column widths and the window's size are settled.
    colocaBuscadores();
}
