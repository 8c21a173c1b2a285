/*
 * Keeps the state shared by the item routines consistent: it takes over the set-up's settings,
 * clears the state for a new item and switches the mode flags. A reset leaves the item neither new
 * nor stored until one of the marca methods sets its mode. Beside the state it reads the user's
 * right to change prices, opens the item recordset and keeps the station's keep-values choice in
 * an INI file.
 */
#include "item/estadoarticulo.h"

#include "core/modglobal.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/buscaregistro.h"
#include "platform/archivoini.h"
#include "platform/utilidades.h"
#include "session/modglobal_sesion.h"

// Class 1 reads element 0 and class 8 element 7. The range is tested before the cast, since class
// 0 would otherwise become a huge index.
QString EstadoArticulo::nomPClase(int clase) const
{
    return clase >= 1 && clase <= 8 ? NOM_PCLASE[size_t(clase - 1)] : QString();
}

// The working fields are copies, so changing one later leaves mConfig as it was read. A setting
// added to the configuration reaches its working field only through a line here.
void EstadoArticulo::aplicaConfiguracion(const ConfigCargaArticulo& c)
{
    mConfig = c;
    mClase2ConIVA = c.Clase2ConIVA;
    mRutaImagenes = c.RutaImagenes;
    mClasePrecioVenta = c.ClasePrecioVenta;
    mClaseCompulsa = c.ClasePrecioCompulsa;
    mClaseSugerido = c.ClasePrecioSugerido;
    mClaseOferta = c.ClasePrecioOferta;
    mNombreClaseVenta = c.NombreClaseVenta;
    mMarkUpBase = c.MarkUpBase;
    mRespetarVentaSobreMKUP = c.RespetarVentaSobreMKUP;
    mDigitosCodigoPesable = c.DigitosCodigoPesable;
    NOM_PCLASE = c.NomPClase;
    mNoModPreciosDesdeMaestro = c.NoModPreciosDesdeMaestro;
    mDecimales = c.Decimales;
    mPIVA = c.PIVA;
    mDecimalesMarkup = c.DecimalesMarkup;
    mCuentaContableDefault = c.CuentaContableDefault;
    mCuentaContableCDefault = c.CuentaContableCDefault;
    mRellenarCodigo = c.RellenarCodigo;
    mAnchoCodigo = c.AnchoCodigo;
    mClaseListaProv = c.ClaseListaProv;
    mURLWSArticulos = c.WSArticulos;
    mCotizarBolsas = c.CotizarBolsas;
    mCodigoBarraAutomatico = c.CodigoBarraAutomatico;
    mClase2ConIvaNeto = c.Clase2ConIvaNeto;
    mClaseCigarrillo = c.ClaseCigarrillo;
    mMaestroArticuloConIva = c.MaestroArticuloConIva;
    mClaseListaProvRedondeo = c.ClaseListaProvRedondeo;
    UsaProcedenciaComoId = c.ProcedenciaComoId;
}

void EstadoArticulo::alCargar() { mCategorias = QStringList{QString()}; }

// The flag decides only about the categories; all else here is cleared either way. The stored
// values for change detection such as mUnidadOriginal and mCostoOriginal are not touched.
void EstadoArticulo::reiniciaParaNuevo(bool mantenerValores)
{
    mInsumosCargados = false;
    mImagenModificada = false;
    mAlta = false;
    mBaja = false;
    mModificacion = false;
    mCodigoDuplicado = false;
    mListasCargadas = false;
    mEditandoMKReal = false;
    mTabla = QStringLiteral("V_Tarmeno");
    mCostoAnterior = Currency();
    mPoliticaAnterior.clear();
    mFamiliaAplicada.clear();
    mPreciosTecleados.clear();
    olvidaPrecioNeto();
    mCostoInicial = Currency();
    // With this empty, guardado() gives a null value for every column.
    mGuardados.clear();
    mCategoriasGuardadas.clear();
    // The pending purchase entry belongs to the item being left and must not go out with the next
    // one's save.
    mListaComprasPendiente.reset();
    if (!mantenerValores)
        mCategorias = QStringList{QString()};
}

// Leaves mBaja alone, unlike marcaAlta and marcaBaja, which set all three flags.
void EstadoArticulo::marcaEncontrado()
{
    mAlta = false;
    mModificacion = true;
}

void EstadoArticulo::marcaNuevo()
{
    mAlta = true;
    mModificacion = false;
}

void EstadoArticulo::marcaAlta()
{
    mAlta = true;
    mBaja = false;
    mModificacion = false;
}

// With mModificacion off, PoliticaVigente no longer falls back on the stored policy and
// CambioUnidad reports no change.
void EstadoArticulo::marcaBaja()
{
    mAlta = false;
    mBaja = true;
    mModificacion = false;
}

DerechoPrecios LeeDerechoPrecios(const QString& usuario)
{
    DerechoPrecios d;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    // The data layer shows its own error; a recordset left closed means
    // the user's row could not be read.
    db.AbrirRecordset(ModGlobal::SentenciaBuscaRegistro(QStringLiteral("TA_Usuarios"), usuario,
                                                        QStringLiteral("Nombre"), 8, QString()),
                      rs);
    if (!rs.isOpen()) {
        // The right could not be read: deny it rather than grant it.
        d.modificaPrecios = false;
        d.etiqueta = kNoAutorizadoPrecios;
        return d;
    }
    if (rs.EOF_()) {
        db.CierraRecordset(rs);
        return d;
    }
    d.encontrado = true;
    const QVariant derecho = rs.value(QStringLiteral("V_ModificaPrecio"));
    // Null is tested first because toBool() on a null value gives false, which would deny the
    // right.
    d.modificaPrecios = derecho.isNull() || !derecho.isValid() ? true : derecho.toBool();
    d.nombre = Utilidades::ValorCampo(rs.value(QStringLiteral("Nombre"))).toString();
    d.etiqueta = d.modificaPrecios ? d.nombre : kNoAutorizadoPrecios;
    db.CierraRecordset(rs);
    return d;
}

// An existing recordset object is reused, so whoever shares the pointer sees the newly opened
// rows. The table name enters the SQL as given.
void EstadoArticulo::abreRecordset(const QString& tabla)
{
    if (!mRsArticulo)
        mRsArticulo = std::make_shared<AdoRecordset>();
    Utilidades util;
    for (;;) {
        try {
            QString sql = QStringLiteral("SELECT TOP 1 * FROM ") + tabla;
            ModGlobal::gDB().AbrirRecordset(sql, *mRsArticulo, &ModGlobal::gDB().gCnn(), 2, 3, -1);
            return;
        } catch (const std::exception& ex) {
            // Only answer 4, retry, goes round again. Any other returns normally, so a caller
            // learns of the failure from the recordset, not from an exception.
            if (util.MuestraError(1, QString::fromUtf8(ex.what()), 18, QStringLiteral("Abrir Recordset")) != 4)
                return;
        }
    }
}

namespace MantenerValores {

namespace {
const QString kIni = QStringLiteral("Kestrum.INI");
// A function, not a constant, so that gEstacion is read at each call. Station "CAJA1" gives
// section "CAJA1LimpiarPantallaDeArticulos".
QString seccion() { return ModGlobal::gEstacion + QStringLiteral("LimpiarPantallaDeArticulos"); }
}  // namespace

int lee()
{
    bool ok = false;
    // " 1 " reads as 1, while "1.5" or "si" fails the conversion and gives 0.
    const int v = ArchivoIni().LeeIni(kIni, seccion(), QStringLiteral("Valor"), QStringLiteral("0")).trimmed().toInt(&ok);
    return ok ? v : 0;
}

void graba(int valor)
{
    ArchivoIni().GrabaIni(kIni, seccion(), QStringLiteral("Valor"), QString::number(valor));
}

}  // namespace MantenerValores
