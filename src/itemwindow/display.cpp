// The stored item in every control of the window: the bound boxes, the
// amounts, the production mark, the currency, the size/colour/sex
// defaults, the flags, the values kept to detect changes, the rows that
// hang from the item (supplies, categories, tasks, coefficients, depot
// levels), the custom fields and the cost-tab header.  What each step
// writes is worked out by the widget-free presentation model; this file
// only applies it, in order.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "data/ado.h"
#include "data/lectura.h"
#include "data/modglobal_db.h"
#include "itemwindow/modelo/presentacionarticulo.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;
namespace PA = PresentacionArticulo;

namespace {

// The row's value as a bound box shows it.
QString TextoDe(const AdoField& f)
{
    const QVariant v = f.Value();
    if (v.isNull())
        return {};
    switch (f.Type) {
    case AdoType::Date: case AdoType::DBDate: case AdoType::DBTimeStamp: {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : v.toString().trimmed();
    }
    case AdoType::Currency: case AdoType::Double: case AdoType::Single: case AdoType::Decimal:
    case AdoType::Numeric: {
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (!ok)
            return v.toString().trimmed();
        return QString::number(n, 'f', f.Type == AdoType::Currency ? 2 : QLocale::FloatingPointShortest)
            .replace(u'.', Controles::SeparadorDecimal());
    }
    default:
        return v.toString().trimmed();
    }
}

int IndiceCampo(AdoRecordset& rs, const QString& nombre)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

// The stored values later checks compare against, from the item's row.
void FrmTarmenoSuper::RecuerdaGuardados(AdoRecordset& rs)
{
    auto col = [&rs](const QString& nombre) -> QVariant {
        const int i = IndiceCampo(rs, nombre);
        return i >= 0 ? rs.Fields(i).Value() : QVariant();
    };
    auto texto = [&col](const QString& nombre) { return PA::TextoValor(col(nombre)); };
    mCodigoArtProveedorOriginal = texto(u"CodigoArtProveedor"_s);
    mCostoAnterior = Utilidades::ValorACur(col(u"Costo"_s));
    mCostoOriginal = mCostoAnterior;
    mPoliticaAnterior = texto(u"PoliticaPrecios"_s);
    if (const QVariant u = col(u"IdUnidad"_s); u.isValid() && !u.isNull())
        mUnidadOriginal = u.toString();
    mRubroOriginal = texto(u"idRubro"_s);
    mCodigoBarraOriginal = texto(u"codigobarra"_s);
    mDescripcionOriginal = texto(u"Descripcion"_s);
}

// Runs once per call: the currency step sets the combo's selection and
// records the currency itself, so the display never nests.  A repeated
// display of the same item (a change of currency) leaves every grid as the
// first one did.
void FrmTarmenoSuper::MostrarArticulo()
{
    if (mMostrando || !mRsArticulo || !mRsArticulo->isOpen() || mRsArticulo->EOF_())
        return;
    mMostrando = true;
    olvidaPrecioNeto();
    mPreciosTecleados.clear();
    VaciaListas();
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{mMostrando};
    const Lectura lectura(ModGlobal::gDB());   // the display's statements read in one go

    AdoRecordset& rs = *mRsArticulo;
    // A column of the row; invalid when the row lacks it.
    auto col = [&rs](const QString& nombre) -> QVariant {
        const int i = IndiceCampo(rs, nombre);
        return i >= 0 ? rs.Fields(i).Value() : QVariant();
    };
    auto texto = [&col](const QString& nombre) { return PA::TextoValor(col(nombre)); };
    auto caja = [this](const QString& campo) -> QLineEdit* { return Txt(campo); };
    const int decimales = int(mDecimales);

    mModificacion = true;
    FrmTalleColorSexo->hide();

    // Bound boxes, the code box included: a barcode, a supplier's code or a
    // scale label typed into it gives way to the item's own code, which
    // everything after the display (grid, save, title) works on.
    for (int k = 0; k < 70; ++k) {
        QLineEdit* t = txtFields[k];
        if (!t)
            continue;
        const int i = IndiceCampo(rs, Controles::DataField(t));
        if (i >= 0) {
            t->setText(TextoDe(rs.Fields(i)));
            // A text longer than its box shows its start.
            t->setCursorPosition(0);
        }
    }
    // The title names the item shown, also when its description did not
    // change from the item before.
    txtFields_Change(1);
    if (QLineEdit* barra = caja(u"CodigoBarra"_s))
        txtCodigoBarra->setText(barra->text());

    // Cost and prices as amounts, as stored (no conversion of currency).
    QStringList importes{u"Costo"_s};
    for (int n = 1; n <= 8; ++n)
        importes << u"precio"_s + QString::number(n);
    for (const QString& campo : importes)
        if (QLineEdit* t = caja(campo)) {
            const QVariant v = col(campo);
            t->setText(v.isValid() ? PA::ImporteValor(v, decimales) : PA::Importe(t->text(), decimales));
        }

    // Production: ticking the box locks the origin box with "PRODUCCION";
    // clearing it (its own handling) empties and unlocks it, and the stored
    // origin goes back in.
    const PA::Produccion prod = PA::MarcaProduccion(col(u"procedencia"_s));
    ChkProduccion->setChecked(prod.marcada);
    if (QLineEdit* origen = caja(u"procedencia"_s)) {
        origen->setText(prod.procedencia);
        if (!prod.habilitada)
            origen->setEnabled(false);
    }

    // Currency: the entry of the item's TA_MONEDAS code.  A display started
    // by the operator's choice leaves that choice in place.
    if (!mCambiandoMoneda && !CmbMoneda->isHidden()) {
        if (const std::optional<int> i = PA::IndiceMoneda(col(u"Moneda"_s), mMonedaCodigos)) {
            CmbMoneda->setCurrentIndex(*i);
            CargaMonedaCotizacion();
        }
    }

    // Size, colour and sex, for an item that uses sizes.
    if (const auto tcs = PA::SeleccionTalleColorSexo(col(u"UsaTalle"_s), col(u"talledefault"_s),
                                                     col(u"ColorDefault"_s), col(u"SexoDefault"_s), mTalles,
                                                     mColores)) {
        FrmTalleColorSexo->show();
        dpdTalle->setCurrentIndex(tcs->talle);
        dpdColor->setCurrentIndex(tcs->color);
        dpdSexo->setCurrentIndex(tcs->sexo);
    }

    // Flags, in index order; each box's own handling runs on its change
    // (lot, perishable and size exclude one another; exempt zeroes the VAT).
    {
        std::array<QVariant, 12> valores;
        std::array<bool, 12> antes{};
        for (size_t i = 0; i < valores.size(); ++i) {
            valores[i] = col(Controles::DataField(ChkFields[i]));
            antes[i] = ChkFields[i]->isChecked();
        }
        const PA::Casillas c = PA::AplicaCasillas(valores, antes);
        for (size_t i = 0; i < valores.size(); ++i)
            ChkFields[i]->setChecked(c.marcadas[i]);
    }

    RecuerdaGuardados(rs);

    // The four extra barcodes and their units.
    for (int n = 1; n <= 4; ++n) {
        const QString s = QString::number(n);
        if (const QVariant u = col(u"UMCB"_s + s); u.isValid() && !u.isNull())
            if (QLineEdit* t = caja(u"UMCB"_s + s))
                t->setText(Utilidades::FormateaCodigo(u.toString(), 4));
        // Stored right-aligned in their column; shown without the blanks.
        if (QLineEdit* t = caja(u"CodigoBarra"_s + s))
            t->setText(texto(u"CODIGOBARRA"_s + s).trimmed());
    }
    TxtDiasCaducidad->setText(texto(u"Largo"_s));

    // Descriptions of the related codes (their messages do not reject the
    // display).
    {
        const bool error = mError;
        VerRelacion(txtFields[0]);
        mError = error;
    }

    // The rows that hang from the item, one statement per kind.
    mFicha = LectorArticulo(ModGlobal::gDB()).Lee(txtFields[0]->text(), false);

    ChkInsumosPorPorcentaje->setChecked(PA::CasillaDeTexto(col(u"InsumosPorPorcentaje"_s)) != 0);
    CargarInsumos();

    const PA::Categorias cat = PA::MuestraCategorias(mFicha.categorias);
    if (QLineEdit* t = caja(u"IdCategoria"_s))
        t->setText(cat.texto);
    mCategorias = cat.codigos;

    // Tasks: the grid goes back to its heading and one empty row first, so
    // that a repeated display lists each task once.
    MSFlexGrid4->setRows(2);
    for (int c = 0; c < 5; ++c)
        MSFlexGrid4->setTextMatrix(1, c, QString());
    const auto tareas = PA::FilasTareas(mFicha.tareas, decimales);
    if (!tareas.empty()) {
        MSFlexGrid4->setRows(int(tareas.size()) + 1);
        for (size_t f = 0; f < tareas.size(); ++f)
            for (int c = 0; c < 5; ++c)
                MSFlexGrid4->setTextMatrix(int(f) + 1, c, tareas[f][size_t(c)]);
        MSFlexGrid4->setRow(int(tareas.size()));
        mTareasCargadas = false;
        txtEdit3->setText(tareas.back()[2]);
        Controles::setDataField(txtEdit3, u"TAREA_MINUTOS"_s);
        mControlActivo = txtEdit3;
        mTareasCargadas = true;
        CalculaCostoConInsumos(false);
    }

    SumaPorcentajesInsumos();
    AsignarPersonalizados(MSFlexGrid5, rs, true);
    chkCosto->setChecked(PA::CasillaDeTexto(col(u"ActualizaCosto"_s)) != 0);

    const bool precios = !mModificacion || mModificaPrecios;
    FrmCosto->setEnabled(precios);
    FrmPrecios->setEnabled(precios);
    CmdAumentoGlobal->setEnabled(precios);

    CalculaCostoConInsumos(false);

    // Unit coefficients: direct, else 1 / the reverse one, else 1; the
    // barcode units only direct.
    {
        PA::UnidadesCoeficiente u;
        auto textoDe = [&](const QString& campo) {
            const QLineEdit* t = caja(campo);
            return t ? t->text() : QString();
        };
        u.articulo = textoDe(u"IdUnidad"_s);
        u.unidades = {textoDe(u"UD_CPRA"_s), textoDe(u"UD_STOCK"_s), textoDe(u"UD_TTE"_s)};
        for (int n = 0; n < 4; ++n)
            u.barras[size_t(n)] = textoDe(u"UMCB"_s + QString::number(n + 1));
        const PA::Coeficientes c = PA::CalculaCoeficientes(mFicha.equivalencias, u);
        for (size_t i = 0; i < 3; ++i)
            TxtCoeficiente[i]->setText(c.unidades[i]);
        for (size_t i = 0; i < 4; ++i)
            txtCoefEAN[i]->setText(c.barras[i]);
    }

    // Reorder levels summed over the depots; without depot rows the item's
    // own levels stay.
    if (const std::optional<PA::Niveles> n = PA::NivelesDepositos(mFicha)) {
        if (QLineEdit* t = caja(u"PuntoPedido"_s))
            t->setText(n->puntoPedido);
        if (QLineEdit* t = caja(u"PuntoMaximo"_s))
            t->setText(n->puntoMaximo);
    }

    // The stored policy stays in mPoliticaAnterior.
    if (QLineEdit* t = caja(u"PoliticaPrecios"_s))
        t->clear();

    const bool automatico = chkCosto->isChecked();
    LblCalculoInsumos->setVisible(automatico);
    if (auto* aplicar = findChild<QPushButton*>(u"CmdAplicarCostosInsumos"_s))
        aplicar->setVisible(automatico);

    CalculaCostoConInsumos(false);
    DatosTab1();
    // What is shown now is the stored item: a save writes only what the
    // operator changes from here (a change of currency keeps the first).
    RecuerdaMostrado(!mCambiandoMoneda);

    // The item picture.
    MuestraImagenArticulo();
}
