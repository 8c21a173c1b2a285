// The sale price editor's load: the settings, the item's header, the grid
// and, in draft work, the item's pending drafts marked against the screen
// with one note line per list.  A step that fails is skipped and the load
// goes on, without a report.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <exception>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/borradorprecios.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "session/articulos.h"
#include "sheet/priceeditor/frmpreciosventa.h"
#include "ui/estilos.h"

using namespace Qt::StringLiterals;

namespace {

// Dark red of the draft marks: RGB 192, 0, 0 as a Windows colour value.
constexpr long kRojoBorrador = 192;

struct Salida {};

// One step of the load: a failure is passed over and the next step runs.
template <class F>
void paso(F&& f)
{
    ModGlobal::EjecutaPaso<Salida>(f, [](long, const QString&) { return int(Msg::Ignore); });
}

// A number kept as settings text, written with "." whatever the locale.
double numeroCfg(const QString& clave) { return Vb::Val(ModGlobal::Cfg(clave).trimmed()); }

bool esSi(const QString& t) { return t.trimmed().compare(u"SI"_s, Qt::CaseInsensitive) == 0; }

}  // namespace

void FrmPreciosVenta::Inicializa()
{
    mClasePrecioVenta = ModGlobal::Cfg(u"ClasePrecioVenta"_s).trimmed();
    mClaseCompulsa = ModGlobal::Cfg(u"ClasePrecioCompulsa"_s).trimmed();
    mClaseSugerido = ModGlobal::Cfg(u"ClasePrecioSugerido"_s).trimmed();
    mClaseOferta = ModGlobal::Cfg(u"ClasePrecioOferta"_s).trimmed();
    for (int clase = 1; clase <= 8; ++clase) {
        const QString nombre = ModGlobal::Cfg(u"NOM_PCLASE"_s + QString::number(clase)).trimmed();
        NOM_PCLASE[size_t(clase - 1)] = nombre.isEmpty() ? u"Clase "_s + QString::number(clase) : nombre;
    }
    mNombreClaseVenta = ModGlobal::Cfg(u"NOM_PCLASE"_s + mClasePrecioVenta);
    mDecimales = float(numeroCfg(u"CantidadDecimalesArticulos"_s));
    mPIVA = float(numeroCfg(u"piva"_s));
}

void FrmPreciosVenta::Restablece()
{
    txtEditV->hide();
    cmdDesagrupar->hide();
    FrmCompulsa->hide();
    for (QLineEdit* t : txtFields)
        t->clear();
    ChkFields[0]->setChecked(false);
    cboMoneda->setEditText(QString());
    for (const MarcaOriginal& m : marcas_) {
        m.caja->setPalette(m.paleta);
        m.caja->setFont(m.fuente);
        m.caja->setToolTip(m.tooltip);
    }
    marcas_.clear();
    MSFlexGrid6->modelo().reemplazar(std::vector<QStringList>(2), rejilla_->perfil.columnasVacia);
    cargado_ = {};
    txtToolsTips->clear();
    txtToolsTips->hide();
    editado_ = false;
    edicion_->Descarta();
}

void FrmPreciosVenta::Form_Load()
{
    Restablece();
    paso([&] {
        if (esSi(ModGlobal::Cfg(u"PreciosArticulosPorBorrador"_s)))
            Articulos::gBorrador = true;
    });
    // A caller working on drafts has the save store drafts too: the drafts
    // shown are the ones the edit goes on from.
    pBorrador = pBorrador || Articulos::gBorrador;
    paso([&] { pIdArticulo = Utilidades::FormateaCodigo(pIdArticulo.trimmed(), 25); });
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    paso([&] {
        db.AbrirRecordset(u"Select * from v_tarmeno where idarticulo = "_s + DB_Dll::Comillas(pIdArticulo), rs, 0, 1);
    });
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        operador().msgBox(u"Debe seleccionar un articulo"_s, Msg::Critical, u"Aviso al operador!!!"_s);
        return;
    }
    const auto texto = [&](const char* campo) { return Utilidades::ValorCampoTexto(rs.value(QString::fromLatin1(campo))); };
    paso([&] { txtFields[0]->setText(pIdArticulo); });
    paso([&] { txtFields[1]->setText(texto("Descripcion")); });
    // The cost in the window's form beside the grid's amounts ("256,50"),
    // never rounded: the sale rows are worked out from this box.
    paso([&] { txtFields[2]->setText(ModGlobal::ImporteSinCorte(texto("Costo"), int(mDecimales))); });
    paso([&] { txtFields[3]->setText(texto("TasaIVA")); });
    paso([&] { txtFields[4]->setText(texto("Impuestos")); });
    paso([&] { txtFields[5]->setText(texto("CuentaProveedor")); });
    paso([&] {
        QString exento = texto("Exento");
        if (ModGlobal::TextoABool(exento, false)) {
            ChkFields[0]->setChecked(true);
            txtFields[3]->setText(u"0"_s);
        } else {
            ChkFields[0]->setChecked(false);
            if (Utilidades::ValorACur(rs.value(u"TasaIVA"_s)).isZero())
                txtFields[3]->setText(Vb::CStr(numeroCfg(u"piva"_s)));
        }
    });
    paso([&] { cboMoneda->setEditText(texto("Moneda")); });
    paso([&] { Inicializa(); });
    paso([&] { CargarListasDeVentas(QString()); });
    if (Articulos::gBorrador) {
        paso([&] { Articulos::gCod = Utilidades::FormateaCodigo(txtFields[0]->text(), 25); });
        MuestraBorrador();
    }
    paso([&] {
        MSFlexGrid6->setRow(1);
        MSFlexGrid6->setCol(3);
    });
    db.CierraRecordset(rs);
    paso([&] { ModGlobal::AplicaEstiloFormulario(this, true, -1); });
    editado_ = false;
}

void FrmPreciosVenta::MarcaCampo(QLineEdit* caja, const QString& tooltip)
{
    marcas_.push_back({caja, caja->palette(), caja->font(), caja->toolTip()});
    QPalette p = caja->palette();
    // The header's boxes are disabled: the mark shows in every state.
    p.setColor(QPalette::Text, FlexGrid::colorDe(kRojoBorrador));
    caja->setPalette(p);
    QFont f = caja->font();
    f.setBold(true);
    caja->setFont(f);
    caja->setToolTip(tooltip);
}

void FrmPreciosVenta::MuestraBorrador()
{
    namespace BP = BorradorPrecios;
    paso([&] {
        const BP::Marcas marcas = BP::LeeMarcas(
            Articulos::gCod, *MSFlexGrid6,
            [this](const QString& c) {
                const QLineEdit* t = Txt(c);
                return t ? t->text() : QString();
            },
            false, [](long, const QString&) { return int(Msg::Ignore); });
        for (const BP::Marca& m : marcas.campos)
            if (QLineEdit* t = Txt(m.campo))
                MarcaCampo(t, m.tooltip);
        for (const auto& [fila, col] : marcas.celdas) {
            FlexGridModel::Estilo e = MSFlexGrid6->modelo().estilo(fila, col);
            e.foreColor = kRojoBorrador;
            e.bold = true;
            MSFlexGrid6->modelo().setEstilo(fila, col, e);
        }
        txtToolsTips->setPlainText(marcas.lineas.join(u'\n'));
    });
    txtToolsTips->show();
}
