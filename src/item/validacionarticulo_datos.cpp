// The item validation's rules of the item's data: supplier, accounts, freight, dates, VAT, discounts, barcodes, units.
#include "item/validacionarticulo.h"

#include "item/validacionarticulo_reglas.h"

#include "core/modglobal.h"
#include "core/modglobal_articulo.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_negocio.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "item/fletepolitica.h"
#include "item/relaciones.h"
#include "lookup/buscaregistro.h"
#include "platform/operador.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

using ReglasValidacion::igual;
using ReglasValidacion::kNoNumerico;

// ---- supplier, accounts, reorder, freight and discount dates

ValidacionArticulo::Fin ValidacionArticulo::Proveedor(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    QString codigo = ll.valor;
    AdoRecordset rs;
    bool porOpcional = false;
    if (!ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional))
        return rechaza(ll, u"El Codigo Ingresado es inexistente!!!"_s);
    codigo = Utilidades::ValorCampoTexto(rs.value(u"codigo"_s)).trimmed();
    c_.escribe(ll.campo, codigo);
    if (!EsTipoProveedor(Utilidades::ValorCampoTexto(rs.value(u"TipoVista"_s))))
        return rechaza(ll, u"El Codigo Ingresado no Corresponde a un Proveedor "_s);
    c_.escribe(ll.campo, codigo);
    v_.Enfocar(u"cuentaproveedor"_s);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::CuentaContable(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    QString codigo = ll.valor;
    AdoRecordset rs;
    bool porOpcional = false;
    if (!ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional))
        return rechaza(ll, u"El Codigo Ingresado es inexistente!!!"_s);
    QString titulo = Utilidades::ValorCampoTexto(rs.value(u"Titulo"_s)).trimmed();
    if (ModGlobal::TextoABool(titulo, true))
        return rechaza(ll, u"El Codigo Ingresado no es imputable"_s);
    c_.escribe(ll.campo, Utilidades::ValorCampoTexto(rs.value(u"codigo"_s)).trimmed());
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::PuntoMaximo(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    const Currency maximo = Utilidades::TextoACur(ll.valor);
    const Currency pedido = Utilidades::TextoACur(c_.texto(u"PUNTOPEDIDO"_s));
    if (maximo < pedido && maximo > Currency() && c_.habilitado(u"PUNTOPEDIDO"_s))
        return rechaza(ll, u"El Stock Maximo no puede ser inferior al minimo!"_s);
    return Fin::Acepta;
}

void ValidacionArticulo::CalculaFlete()
{
    const QString codigo = Utilidades::FormateaCodigo(c_.texto(u"IdTarifaFlete"_s), 4).trimmed();
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM V_TA_TARIFAFLETE WHERE LTRIM(RTRIM(IdTarifaFlete)) = "_s
                          + DB_Dll::Comillas(codigo),
                      rs);
    std::optional<CostoTab::TarifaFlete> tarifa;
    if (rs.isOpen() && !rs.EOF_())
        tarifa = CostoTab::TarifaFlete{Utilidades::ValorCampoTexto(rs.value(u"Descripcion"_s)).trimmed(),
                                       Utilidades::ValorCampoTexto(rs.value(u"Tipo"_s)).trimmed(),
                                       rs.moneda(u"Importe"_s)};
    db.CierraRecordset(rs);
    const CostoTab::Flete f = CostoTab::CalculoFlete(tarifa, c_.texto(u"M3"_s), c_.texto(u"Kilos"_s));
    if (f.importe)
        c_.escribe(u"precio2"_s, *f.importe);
    c_.escribeEtiqueta(u"LblDescFlete"_s, f.etiqueta);
}

ValidacionArticulo::Fin ValidacionArticulo::TarifaFlete(Llamada& ll)
{
    if (!ll.valor.isEmpty())
        CalculaFlete();
    RecalculaPrecios();
    return Fin::Acepta;
}

Currency ValidacionArticulo::dtoFechados() const
{
    return Utilidades::TextoACur(c_.texto(u"dto4"_s)) + Utilidades::TextoACur(c_.texto(u"dto5"_s))
        + Utilidades::TextoACur(c_.texto(u"dto6"_s));
}

namespace {

// A discount date emptied in draft mode: the draft carries only the dates
// typed (a null date is one its save left alone), so emptying one that the
// item has would be lost when the draft is applied.
bool fechaVaciadaEnBorrador(const EstadoArticulo& e, const QString& campo, const QString& valor)
{
    if (!valor.isEmpty() || !e.pBorrador || !e.mRsArticulo || !e.mRsArticulo->isOpen() || e.mRsArticulo->EOF_())
        return false;
    const QVariant guardada = e.mRsArticulo->value(campo);
    return !guardada.isNull() && guardada.isValid() && guardada.toDateTime().isValid();
}

}  // namespace

// The date rules mark the error and let the recalculation run before the
// message is shown.
ValidacionArticulo::Fin ValidacionArticulo::FechaDesde(Llamada& ll)
{
    if (fechaVaciadaEnBorrador(e_, ll.campo, ll.valor))
        return rechaza(ll, ReglasValidacion::kFechaVaciaEnBorrador);
    if (!ll.valor.isEmpty()) {
        if (!ModGlobal::LeeFechaRegional(ll.valor).isValid()) {
            e_.mError = true;
            ll.mensaje = u"Fecha oferta desde, incorrecta!"_s;
        } else if (dtoFechados().isZero()) {
            e_.mError = true;
            ll.mensaje = u"No ha informado bonificaciones!"_s;
        }
    }
    RecalculaPrecios();
    return e_.mError ? Fin::RechazaSigue : Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::FechaHasta(Llamada& ll)
{
    if (fechaVaciadaEnBorrador(e_, ll.campo, ll.valor))
        return rechaza(ll, ReglasValidacion::kFechaVaciaEnBorrador);
    if (!ll.valor.isEmpty()) {
        const QDateTime hasta = ModGlobal::LeeFechaRegional(ll.valor);
        if (!hasta.isValid()) {
            e_.mError = true;
            ll.mensaje = u"Fecha oferta Hasta, incorrecta!"_s;
        } else {
            const QDateTime desde = ModGlobal::LeeFechaRegional(c_.texto(u"FhDtoDesde"_s).trimmed());
            if (!desde.isValid()) {
                e_.mError = true;
                ll.mensaje = u"Fecha desde no informada o incorrecta!"_s;
            } else if (hasta.date() < desde.date()) {
                e_.mError = true;
                ll.mensaje = u"Error de Carga! Fecha Ofera Desde Mayor que Hasta"_s;
            }
            if (dtoFechados().isZero()) {
                e_.mError = true;
                ll.mensaje = u"No ha informado bonificaciones!"_s;
            }
        }
    }
    RecalculaPrecios();
    return e_.mError ? Fin::RechazaSigue : Fin::Acepta;
}

// ---- VAT rate, description, discounts, supplier item code, rubro

ValidacionArticulo::Fin ValidacionArticulo::TasaIva(Llamada& ll)
{
    const bool ficha = e_.perfil().clausulasFicha;
    const Currency tasa = Utilidades::TextoACur(ll.valor);
    Fin fin = Fin::Acepta;
    if (!ll.valor.isEmpty() && !tasa.isZero()) {
        if (tasa > Currency::fromDouble(100) || tasa < Currency()) {
            e_.mError = true;
            ll.mensaje = u"Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"_s;
            fin = Fin::RechazaSigue;
        } else if (!ModGlobal::EsAlicuotaIVA(float(tasa.toDouble()))) {
            e_.mError = true;
            ll.mensaje = u"Alicuota de IVA no habilitada en configuración"_s;
            fin = Fin::RechazaSigue;
        }
    }
    if (fin == Fin::Acepta)
        RecalculaPrecios();
    // The item card's class 2 and sale class follow, also a refused rate;
    // a rate left as it was shown (a click through the box) changes no price.
    if (ficha && !e_.dejadoComoEstaba(ll.campo, ll.valor)) {
        if (e_.mClase2ConIVA)
            v_.calculaClase2ConIva(ll.campo);
        v_.sincronizaClaseVenta(ll.campo);
    }
    return fin;
}

ValidacionArticulo::Fin ValidacionArticulo::Descripcion(Llamada& ll)
{
    const bool exigida = e_.perfil().descripcionSiempre
                      || (!c_.texto(u"IdArticulo"_s).trimmed().isEmpty() && e_.mGrabando);
    if (exigida && ll.valor.isEmpty())
        return rechaza(ll, u" Debe informar la Descripción! "_s);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Descuento(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    if (!Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, u"Debe ingresar un valor numérico."_s);
    RecalculaPrecios();
    e_.mCostoAnterior = Currency::fromDouble(Utilidades::TextoADbl(c_.texto(u"COSTO"_s)));
    if (e_.perfil().clausulasFicha) {
        // The card shows its percentages as it shows a stored item's.
        MuestraTecleado(ll.campo);
        v_.sincronizaClaseVenta(ll.campo);
    } else
        ActualizaUtilidadVenta(ll.campo);
    return Fin::Acepta;
}

// Another item of the same supplier with this supplier code; the item's
// own row does not count.
ValidacionArticulo::Fin ValidacionArticulo::CodigoProveedor(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    QString sql = u"SELECT IDARTICULO FROM V_TARMENO WHERE LTRIM(RTRIM(CUENTAPROVEEDOR)) = "_s
        + DB_Dll::Comillas(c_.texto(u"cuentaproveedor"_s).trimmed()) + u" AND CODIGOARTPROVEEDOR = "_s
        + DB_Dll::Comillas(Utilidades::FormateaCodigo(ll.valor, 25));
    const QString propio = c_.texto(u"IdArticulo"_s).trimmed();
    if (!propio.isEmpty())
        sql += u" AND IDARTICULO <> "_s + DB_Dll::Comillas(Utilidades::FormateaCodigo(propio, 25));
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    if (!rs.isOpen())
        throw std::runtime_error("no se pudo leer V_TARMENO");
    const bool usado = !rs.EOF_();
    db.CierraRecordset(rs);
    if (usado) {
        c_.escribe(ll.campo, QString());
        return rechaza(ll, u"El Codigo Ingresado para ese proveedor ya existe!!!"_s);
    }
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Rubro(Llamada& ll)
{
    if (!e_.mAlta || ll.valor.isEmpty())
        return Fin::Acepta;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM V_TA_RUBROS WHERE IDRUBRO = "_s
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(ll.valor, 4)),
                      rs);
    if (rs.isOpen() && !rs.EOF_()) {
        QString pesable = Utilidades::ValorCampoTexto(rs.value(u"pesable"_s)).trimmed();
        c_.escribeCheck(u"pesable"_s, ModGlobal::TextoABool(pesable, false) ? 1 : 0);
    }
    db.CierraRecordset(rs);
    return Fin::Acepta;
}

// ---- barcodes

namespace {

// The six barcode boxes and the columns searched in other items, in the
// order every check visits them.
const char* const kBarras[] = {"CodigoBarra", "CodigoBarraDun", "CodigoBarra1",
                               "CodigoBarra2", "CodigoBarra3", "CodigoBarra4"};

// The caption the window shows beside a barcode box.
QString NombreCajaBarra(const QString& campo)
{
    if (igual(campo, u"CodigoBarraDun"_s))
        return u"DUN14"_s;
    for (int n = 1; n <= 4; ++n)
        if (igual(campo, u"CodigoBarra"_s + QString::number(n)))
            return u"Código de barra adicional "_s + QString::number(n);
    return u"Cod. Barras EAN 13"_s;
}

}  // namespace

ValidacionArticulo::Fin ValidacionArticulo::CodigoBarra(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    // Items sold by weight carry scale labels: no check at all.
    if (c_.valorCheck(u"Pesable"_s) == 0)
        if (PasoBarras(ll) == Fin::Rechaza)
            return Fin::Rechaza;
    if (igual(ll.campo, u"CodigoBarra"_s)) {
        c_.escribeControl(u"txtCodigoBarra"_s, c_.texto(u"CodigoBarra"_s));
        if (!v_.TieneImagen())
            v_.descargaImagen();
    }
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::PasoBarras(Llamada& ll)
{
    const bool pregunta = e_.perfil().barrasConPregunta;
    if (!ModGlobal::CodigoBarraValido(ll.valor)) {
        // The item window names the box: it has six of them on two tabs.
        // The item card refuses with the setting and asks without it.
        const QString invalido = u"El Código de barra ingresado no es válido."_s;
        if (ModGlobal::gValidaCodigoBarra)
            return rechaza(ll, pregunta ? invalido
                                        : u"El Codigo de barra ingresado en \"%1\" no es valido."_s.arg(
                                              NombreCajaBarra(ll.campo)));
        if (pregunta
            && operador().msgBox(invalido + u"\r\n¿Desea continuar igualmente?"_s, Msg::YesNo | Msg::Question,
                                 u"ATENCIÓN"_s)
                   != Msg::Yes)
            return rechaza(ll, u"Modifique el código de barra y vuelva a intentarlo."_s);
    }
    for (const char* otro : kBarras) {
        const QString campo = QString::fromLatin1(otro);
        if (!igual(campo, ll.campo) && igual(c_.texto(campo), ll.valor))
            return rechaza(ll, pregunta ? u"No puede haber dos código de barra iguales."_s
                                        : u"No puede haber dos Codigo de barra iguales."_s);
    }
    // Other items are asked only while saving.
    if (!e_.mGrabando)
        return Fin::Acepta;
    if (const auto otro = BarraEnOtroArticulo(c_.texto(u"IDARTICULO"_s), ll.valor))
        return rechaza(ll, (pregunta ? u"El código de barras se repite en el artículo "_s
                                     : u"El Codigo de barras se repite en el artículo "_s)
                               + otro->idArticulo + u" - "_s + otro->descripcion);
    return Fin::Acepta;
}

// ---- units and coefficients

QString ValidacionArticulo::codigoInexistente(const Llamada& ll) const
{
    const std::optional<Relaciones::TablaCodigo> t = Relaciones::TablaDeCodigo(ll.campo);
    if (!t || ll.valor.isEmpty())
        return {};
    const PerfilArticulo& p = e_.perfil();
    // As it is typed, a box whose description the refresh reports is left
    // to it; the save skips the refresh, and the freight tariff has no
    // description to refresh: those are checked here.
    if (!e_.mGrabando && Relaciones::RefrescoAvisaFalta(ll.campo, p, e_.mValidaFamilia))
        return {};
    if (Relaciones::FaltaAdmitida(ll.campo, p, e_.mValidaFamilia))
        return {};
    // A stored item keeps the code it has, listed or not: only a code
    // typed anew must name a row of the table.
    if (!e_.mAlta && e_.mRsArticulo && e_.mRsArticulo->isOpen() && !e_.mRsArticulo->EOF_()) {
        try {
            const auto forma = [&t](const QString& x) {
                return (t->ancho > 0 ? Utilidades::FormateaCodigo(x.trimmed(), t->ancho) : x).trimmed();
            };
            const QString guardado = forma(Utilidades::ValorCampoTexto(e_.mRsArticulo->value(ll.campo)));
            if (!guardado.isEmpty() && guardado.compare(forma(ll.valor), Qt::CaseInsensitive) == 0)
                return {};
        } catch (const std::exception&) {
        }
    }
    if (Relaciones::ExisteCodigo(ModGlobal::gDB(), *t, ll.valor))
        return {};
    return Relaciones::CodigoInexistente(*t, ll.valor);
}

ValidacionArticulo::Fin ValidacionArticulo::Unidad(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return rechaza(ll, u"Debe Informar la Unidad!!!"_s);
    if (e_.perfil().unidadSoloSelecciona)
        v_.seleccionaTexto(ll.campo);
    else
        v_.Enfocar(ll.campo);
    return Fin::Acepta;
}

void ValidacionArticulo::PasoCoeficientes()
{
    const auto unidad = [this](const char* campo) { return c_.texto(QString::fromLatin1(campo)).trimmed(); };
    const QString articulo = unidad("IdUnidad");
    const QString compra = unidad("UD_CPRA"), stock = unidad("UD_STOCK"), transporte = unidad("UD_TTE");
    if (igual(compra, articulo))
        c_.escribe(u"CoefCpra"_s, u"1"_s);
    if (igual(stock, articulo))
        c_.escribe(u"CoefStk"_s, u"1"_s);
    if (igual(transporte, articulo))
        c_.escribe(u"CoefTTe"_s, u"1"_s);
    if (igual(stock, compra))
        c_.escribe(u"CoefStk"_s, c_.texto(u"CoefCpra"_s));
    if (igual(transporte, compra))
        c_.escribe(u"CoefTTe"_s, c_.texto(u"CoefCpra"_s));
    if (igual(transporte, stock))
        c_.escribe(u"CoefTTe"_s, c_.texto(u"CoefStk"_s));
}

ValidacionArticulo::Fin ValidacionArticulo::UnidadCoeficiente(Llamada&)
{
    PasoCoeficientes();
    return Fin::Acepta;
}

// The categories box takes what the look-up writes (the descriptions) and
// what the operator types: codes or descriptions between commas.  What it
// resolves to is what the save stores; a piece that names no category is
// refused, never dropped.
ValidacionArticulo::Fin ValidacionArticulo::Categoria(Llamada& ll)
{
    const Relaciones::CategoriasTecleadas r =
        Relaciones::ResuelveCategorias(ModGlobal::gDB(), c_.texto(ll.campo), e_.mCategorias);
    if (!r.mensaje.isEmpty())
        return rechaza(ll, r.mensaje);
    if (r.cambia) {
        e_.mCategorias = QStringList{e_.mCategorias.value(0)} + r.elegidas.codigos;
        c_.escribe(ll.campo, r.elegidas.texto);
    }
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Coeficiente(Llamada& ll)
{
    if (!ll.valor.isEmpty() && !Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, kNoNumerico);
    PasoCoeficientes();
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::CoeficienteEan(Llamada& ll)
{
    if (!ll.valor.isEmpty() && !Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, kNoNumerico);
    return Fin::Acepta;
}
