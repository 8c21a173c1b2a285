// The quick creation window's model: start-up, look-ups, stored item, product and picture services, save steps.

#include "quickadd/modeloalta.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_negocio.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/ajustes.h"
#include "platform/archivoini.h"
#include "platform/archivoseguro.h"
#include "platform/clientehttp.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"
#include "session/modglobal_sesion.h"

namespace AltaRapida {

namespace {

const QString kIni = QStringLiteral("Kestrum.INI");

// The station's name opens the section name, so stations sharing the INI file keep separate
// values. LeeArranque and GrabaLimpiar both take the section from here, so what one writes the
// other finds.
QString SeccionLimpiar()
{
    return ModGlobal::gEstacion + QStringLiteral("LimpiarPantallaDeArticulos");
}

}  // namespace

// ---------------------------------------------------------------- start-up

Arranque LeeArranque()
{
    Estado& e = estado();
    Arranque a;
    // FotoGuardada, DescargaImagenServidor and GrabaAlta take the picture folder from the state,
    // so this start-up step has to run before them.
    e.mRutaImagenes = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed();
    a.baseMaestra = !PrefijoMaestra().isEmpty();
    // The empty default stands for a value the station never stored. In that case `limpiar` stays
    // nullopt, which the caller can tell from a stored "0". Text other than "1" reads as false.
    const QString guardado = ArchivoIni().LeeIni(kIni, SeccionLimpiar(), QStringLiteral("Valor"), QString());
    if (!guardado.trimmed().isEmpty())
        a.limpiar = guardado.trimmed() == QStringLiteral("1");
    // IniciaAlta hands this figure on to LeeAjustes when a save begins.
    e.mDigitosCodigoPesable = DigitosCodigoPesable(ModGlobal::Cfg(QStringLiteral("TIPOEAN")));
    return a;
}

void GrabaLimpiar(bool limpiar)
{
    ArchivoIni().GrabaIni(kIni, SeccionLimpiar(), QStringLiteral("Valor"),
                          limpiar ? QStringLiteral("1") : QStringLiteral("0"));
}

QString PrefijoMaestra()
{
    return ModGlobal::Cfg(QStringLiteral("WSArticulos")).trimmed();
}

// ---------------------------------------------------------------- look-ups of the boxes

QVariant Columna(AdoRecordset& rs, const QString& nombre)
{
    // The first column whose name matches wins, whatever its capitals. The invalid value returned
    // for a missing column reads as false in Verdadero, so RubroPesable needs no check of its own.
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return rs.Fields(i).Value();
    return {};
}

bool Verdadero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    // The number is tried first: "-1" gives true and "0" gives false. A boolean value turns into
    // the text "true" or "false", fails this conversion and is decided by the last line. Other
    // text, such as "1.5" or "S", ends as false.
    const int n = v.toString().trimmed().toInt(&ok);
    if (ok)
        return n != 0;
    return v.toString().trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// The recordset is shared with the caller because it has to stay open, on the row found, after
// this function returns.
std::shared_ptr<AdoRecordset> ArticuloGuardado(const QString& codigo, const QString& columna)
{
    auto rs = std::make_shared<AdoRecordset>();
    const bool existe = ModGlobal::gDB().ExisteEnTabla(
        QStringLiteral("V_TARMENO"), Utilidades::FormateaCodigo(codigo.trimmed(), 25), columna, rs.get());
    // A positive answer is not enough: callers read fields straight from the result, so it must
    // also be open and on a row.
    if (existe && rs->isOpen() && !rs->EOF_())
        return rs;
    return nullptr;
}

std::optional<QString> DescripcionDeCodigo(const Relacion& r, const QString& codigo)
{
    AdoRecordset rs;
    // Both sides are compared without outer blanks, so padding in the stored code does not matter.
    // Only the code is typed text and goes through Comillas; the table and column names come from
    // the Relacion.
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT Descripcion FROM ") + QLatin1String(r.tabla)
                                        + QStringLiteral(" WHERE LTRIM(RTRIM(") + QLatin1String(r.columna)
                                        + QStringLiteral(")) = ") + DB_Dll::Comillas(codigo.trimmed()),
                                    rs);
    // The blank test comes after the query and discards its row: a record stored with a blank code
    // would otherwise match and give a description.
    if (!codigo.trimmed().isEmpty() && rs.isOpen() && !rs.EOF_())
        return Utilidades::ValorCampoTexto(rs.Fields(0).Value()).trimmed();
    return std::nullopt;
}

std::optional<bool> RubroPesable(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    AdoRecordset rubro;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("select * from v_ta_rubros where idrubro = ")
                                        + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 4)),
                                    rubro);
    // From here on the rubro exists, so the answer is true or false. A null flag, or a row without
    // the column, gives false and not nullopt.
    if (rubro.isOpen() && !rubro.EOF_())
        return Verdadero(Columna(rubro, QStringLiteral("pesable")));
    return std::nullopt;
}

CuentaLeida LeeCuenta(const QString& codigo)
{
    CuentaLeida c;
    AdoRecordset rs;
    // The code is matched as received: unlike the item look-ups, nothing here trims or pads it.
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO, TIPOVISTA FROM MA_CUENTAS WHERE CODIGO = ")
                                        + DB_Dll::Comillas(codigo),
                                    rs);
    // The record goes back with its defaults, so `existe` is false and the code empty.
    if (!rs.isOpen() || rs.EOF_())
        return c;
    c.existe = true;
    c.codigo = Utilidades::ValorCampoTexto(rs.Fields(0).Value());
    // The type is trimmed and put in capitals before it is compared, so "pr " counts as "PR".
    const QString tipo = Utilidades::ValorCampoTexto(rs.Fields(1).Value()).trimmed().toUpper();
    c.esProveedor = tipo == QLatin1String("PR") || tipo == QLatin1String("CL");
    return c;
}

bool CodigoProveedorUsado(const QString& cuenta, const QString& codigo)
{
    AdoRecordset rs;
    // Account and item code must match on the same row: the same item code under a different
    // supplier is no clash. The row's contents are not read, only whether there is one.
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("select idarticulo from v_tarmeno where cuentaproveedor= ") + DB_Dll::Comillas(cuenta)
            + QStringLiteral(" and codigoartproveedor=") + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)),
        rs);
    return rs.isOpen() && !rs.EOF_();
}

QString ValidaTasaIva(const QString& texto)
{
    return ValidaTasa(texto, [](const Currency& c) { return ModGlobal::EsAlicuotaIVA(float(c.toDouble())); });
}

Recalculo AplicaRecalculo(const QString& campo, bool porUtilidad, const Valores& v)
{
    Estado& e = estado();
    const Recalculo r = RecalculaPrecio(campo, porUtilidad, v, ModGlobal::Cfg(QStringLiteral("PIVA")));
    // Only a figure flagged as changed replaces the one in the state. The whole result also goes
    // back, so the window can refresh its boxes from the same flags.
    if (r.cambiaPrecio)
        e.mPrecio = r.mPrecio;
    if (r.cambiaMargen)
        e.mUtilidad = r.mUtilidad;
    return r;
}

// ---------------------------------------------------------------- stored item

QString ClasePrecioVenta()
{
    const QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    return clase.isEmpty() ? QStringLiteral("1") : clase;
}

QString ListaPrecioGuardado()
{
    return ModGlobal::Cfg(QStringLiteral("Pelk_ListaPR"));
}

std::optional<QString> PrecioDeLista(const QString& clase, const QString& idLista, const QString& idArticulo)
{
    AdoRecordset precio;
    ModGlobal::gDB().AbrirRecordset(SentenciaPrecioLista(clase, idLista, idArticulo), precio);
    // A row counts as an answer even when its price is 0. Only a missing row, or a recordset that
    // did not open, gives nullopt, so the caller can tell "no price in this list" from "price 0".
    if (precio.isOpen() && !precio.EOF_())
        return Utilidades::ValorCampoTexto(precio.Fields(0).Value());
    return std::nullopt;
}

Currency TasaIvaGuardada(const QString& texto)
{
    const Currency t = Utilidades::TextoACur(texto);
    // Zero means "no rate of its own" here: a stored 21 stays 21, while a stored 0 comes back as
    // the PIVA setting and is not shown as 0.
    return t.isZero() ? Utilidades::AjusteACur(ModGlobal::Cfg(QStringLiteral("PIVA"))) : t;
}

EleccionFoto FotoGuardada(const QString& rutaImagenFila, const QString& codigo)
{
    return EligeFoto(rutaImagenFila, codigo, RaizImagenes(estado().mRutaImagenes),
                     [](const QString& a) { return ModGlobal::ExisteArchivo(a); });
}

// ---------------------------------------------------------------- product look-up

std::optional<BaseMaestra::Respuesta> ConsultaMaestra(const QString& prefijo, const QString& codigo)
{
    // Only a reply of the Error kind stays in the loop. The other kinds go back at once, so the
    // caller must look at `tipo` before using the data. The number of tries has no limit.
    for (;;) {
        BaseMaestra::Respuesta r = BaseMaestra::Consulta(prefijo, codigo);
        if (r.tipo != BaseMaestra::Respuesta::Tipo::Error)
            return r;
        // Retry asks again; any other answer leaves with nothing found.
        if (ModGlobal::TratamientoError(5, r.error, QStringLiteral("AltaArticulos")) != 4)
            return std::nullopt;
    }
}

std::array<CodigoRelacion, 3> CodigosMaestra(const BaseMaestra::Respuesta& r)
{
    // This table fixes the order of the result: rubro, brand, unit. The loop runs by the size of
    // the returned array, so the two must keep the same number of rows.
    const struct {
        const char* tabla;
        int campo;
        int etiqueta;
        QString descripcion;
    } relaciones[] = {{"v_ta_rubros", kIdRubro, 0, r.descRubro},
                      {"V_TA_TipoArticulo", kIdTipo, 1, r.descMarca},
                      {"v_ta_unidad", kIdUnidad, 2, r.descUnidad}};
    std::array<CodigoRelacion, 3> codigos;
    for (size_t k = 0; k < codigos.size(); ++k) {
        // A modifiable copy of the row: the description is read again after ElCodigo has run, so
        // whatever the call leaves in it is what the caller receives.
        auto rel = relaciones[k];
        const QString c = ElCodigo(QString::fromLatin1(rel.tabla), rel.descripcion);
        codigos[k] = {rel.campo, rel.etiqueta, c, rel.descripcion};
    }
    return codigos;
}

bool BuscaProducto(const QString& codigo)
{
    Estado& e = estado();
    ClienteProductInfo& c = e.cliente;
    c.CargaConfiguracion();
    // Emptied before the request, so a failed look-up leaves nothing of the previous product in
    // the state. The client's own fields are not emptied: after a failure they still describe the
    // last product found.
    e.pDescription.clear();
    e.pDescriptionBrand.clear();
    e.pDescriptionUnitOfMeasurement.clear();
    e.pImageLinkToDownload.clear();
    e.pImageName.clear();
    return c.GetProductInfo(codigo);
}

void GuardaProducto(const QString& descripcion, const QString& marca, const QString& unidad)
{
    Estado& e = estado();
    e.pDescription = descripcion;
    e.pDescriptionBrand = marca;
    e.pDescriptionUnitOfMeasurement = unidad;
    // The texts come from the window but the link and the name come from the client, so this
    // belongs after a successful BuscaProducto. ImagenProducto rewrites the client's ImageName;
    // called earlier, it makes the reduced name the one kept here.
    e.pImageLinkToDownload = e.cliente.ImageLinkToDownload;
    e.pImageName = e.cliente.ImageName;
}

QString ImagenProducto(const QString& codigo, bool descargar)
{
    ClienteProductInfo& c = estado().cliente;
    // The picture file is named by the service: only its base name is used,
    // inside the cache folder.
    c.ImageName = NombreImagenProducto(c.ImageName, codigo);
    // The name has already been reduced at this point, so a call without download still leaves it
    // ready in the client.
    if (!descargar)
        return QString();
    const QString archivo = CarpetaCacheImagenes(LectorCfgDatos()) + c.ImageName;
    // A file already in the cache is used without asking the service. A failed download ends as
    // "", and its error text is dropped.
    bool hay = QFileInfo::exists(archivo);
    if (!hay) {
        QString err;
        hay = c.DownloadProductImage(codigo, archivo, err, QStringLiteral("JPG"));
    }
    return hay ? archivo : QString();
}

// ---------------------------------------------------------------- pictures

QString ServidorImagenes()
{
    QString s = Ajustes::Lee(QStringLiteral("ProductInfo"), QStringLiteral("ServidorImagenes"),
                             QStringLiteral("http://localhost:5712/imagenes/"));
    // DescargaImagenServidor appends "UPC/" directly, so the slash has to be there.
    if (!s.endsWith(u'/'))
        s += u'/';
    return s;
}

QString DescargaImagenServidor(const QString& barra, const QString& idArticulo)
{
    // The barcode is escaped, so a "/" or "?" in it stays part of the file name and does not alter
    // the path.
    const QString direccion = ServidorImagenes() + QStringLiteral("UPC/")
                            + QString::fromLatin1(QUrl::toPercentEncoding(barra)) + QStringLiteral(".png");
    const QString carpeta = RutaImagen::ResuelveRutaImagen(estado().mRutaImagenes);
    // Only the temporary folder gets a slash here. The resolved folder is joined as it comes, so
    // it must already end in one.
    const QString archivo = (carpeta.isEmpty() ? QDir::tempPath() + u'/' : carpeta) + QStringLiteral("TMP_")
                          + RutaImagen::NombreEnCarpeta(idArticulo.trimmed()) + QStringLiteral(".jpg");
    const ClienteHttp::Tiempos t = ClienteHttp::TiemposServicios();
    const ClienteHttp::Respuesta r = ClienteHttp::Obtiene(direccion, t.conexion, t.total);
    // Only a picture is kept, as a JPEG under the item's temporary name.
    QImage imagen;
    // With any other status, or a body that cannot be decoded, the image stays null, and the test
    // below turns these cases into the same "" result.
    if (r.status == 200)
        imagen.loadFromData(r.cuerpo);
    // A new file renamed over the name: a link planted there is replaced,
    // never written through.
    if (imagen.isNull() || !ArchivoSeguro::guardaImagen(imagen, archivo, "JPEG"))
        return QString();
    return archivo;
}

bool IconoComercio(const QString& commerce, const QString& iconFile)
{
    for (;;) {
        try {
            if (QFileInfo::exists(iconFile))
                return true;
            QString mensaje;
            // Settings are loaded only when the client has no address yet, so one already set up
            // by BuscaProducto is used as it stands.
            if (estado().cliente.URL_SERVICE.isEmpty())
                estado().cliente.CargaConfiguracion();
            // A download that merely fails returns false at once, and its message is dropped. Only
            // an exception reaches the retry question below.
            return estado().cliente.DownloadCommerceFavIcon(commerce, iconFile, mensaje, QStringLiteral("ICO"));
        } catch (const ProgramaTerminado&) {
            // Caught ahead of std::exception and passed on, so the end of the program is not shown
            // as an error to retry.
            throw;
        } catch (const std::exception& ex) {
            const int r = ModGlobal::gUtil().MuestraError(int(ModGlobal::NumeroError(ex)),
                                                          ModGlobal::DescripcionError(ex), 18,
                                                          QStringLiteral("TryGetFavIconCommerce"));
            // Retry goes round the whole loop, starting again with the test for the file.
            if (r != Msg::Retry)
                return false;
        }
    }
}

// ---------------------------------------------------------------- save

AjustesGrabacion IniciaAlta()
{
    Estado& e = estado();
    // Set before the settings are read, so an exception from here on leaves the save marked as
    // failed. Only a successful GrabaAlta clears it, which is why this step comes first.
    e.mError = true;
    const AjustesGrabacion a = LeeAjustes(e.mDigitosCodigoPesable);
    e.pIdLista = a.idLista;
    e.mIdLista = a.idLista;
    e.mClasePrecioVenta = a.claseVenta;
    return a;
}

QString ArticuloAActualizar(const QString& barra, const QString& descripcion)
{
    Estado& e = estado();
    QString existente;
    // With a barcode the description is never looked at. An item found this way is updated without
    // a question, and the flags are left to GrabaAlta, which sets them for an update. With both
    // texts empty nothing is read and the result is "".
    if (!barra.isEmpty()) {
        const QVariant id = ModGlobal::gDB().DatosTabla(QStringLiteral("V_TARMENO"), Utilidades::FormateaCodigo(barra, 25),
                                                        QStringLiteral("IDARTICULO"), QStringLiteral("codigobarra"));
        // The identifier is returned as stored, blanks included; it is trimmed only for the test
        // and for the message.
        if (id.isValid() && !id.isNull() && !id.toString().trimmed().isEmpty())
            existente = id.toString();
    } else if (!descripcion.isEmpty()) {
        const QVariant id = ModGlobal::gDB().DatosTabla(QStringLiteral("V_TARMENO"), descripcion,
                                                        QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION"));
        if (id.isValid() && !id.isNull() && !id.toString().trimmed().isEmpty()) {
            const int r = operador().msgBox(QStringLiteral("Ya existe el artículo ") + id.toString().trimmed()
                                                + u' ' + descripcion + QStringLiteral(". ¿Desea actualizarlo?"),
                                            int(Msg::YesNo) | int(Msg::Question), QStringLiteral("Atención"));
            // Any answer but Yes leaves `existente` empty, so the save goes on to create a second
            // item with the same description.
            if (r == Msg::Yes)
                existente = id.toString();
        }
        e.mAlta = existente.isEmpty();
        e.mModificacion = !existente.isEmpty();
    }
    return existente;
}

ResultadoGrabacion GrabaAlta(const QString& existente, const Instantanea& v, const AjustesGrabacion& a,
                             const ImagenGrabacion& imagen, const Instantanea* cargada)
{
    Estado& e = estado();
    ResultadoGrabacion r;
    if (!existente.isEmpty()) {
        e.mAlta = false;
        e.mModificacion = true;
        // `cargada` matters only to an update and may be null; a new item ignores it.
        r = ActualizarDatos(v, a, existente, imagen, e.mRutaImagenes, cargada);
    } else {
        // Emptied first, so a failed creation does not leave the code of an earlier item in the
        // state. An update does not touch it.
        e.CodArtNuevo.clear();
        r = AltaNueva(v, a, imagen, e.mRutaImagenes);
        if (r.ok)
            e.CodArtNuevo = r.codigo;
    }
    // On failure mError keeps the true that IniciaAlta gave it.
    if (r.ok)
        e.mError = false;
    return r;
}

}  // namespace AltaRapida
