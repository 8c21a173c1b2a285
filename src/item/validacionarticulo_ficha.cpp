// The item validation's clauses that only the item card has: the supplier
// of a new purchase-list entry, the family's price policy, the description
// of a free supply line, the price class of a supply line and the class
// mark-ups (in the item window these columns have no rule), and the card's
// own cost and class-price clauses.
#include "item/validacionarticulo.h"

#include "item/validacionarticulo_reglas.h"

#include "core/modglobal_articulo.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_proveedor.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/buscaregistro.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

using ReglasValidacion::igual;

// The supplier account of the frame "Nueva Lista de Compras": its code
// written back, its name in "lbldescprov" ("..." when refused).
ValidacionArticulo::Fin ValidacionArticulo::ProveedorNuevaLista(Llamada& ll)
{
    if (!e_.perfil().clausulasFicha || ll.valor.isEmpty())
        return Fin::Acepta;
    QString codigo = ll.valor;
    AdoRecordset rs;
    bool porOpcional = false;
    if (!ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional)) {
        c_.escribeEtiqueta(u"lbldescprov"_s, u"..."_s);
        return rechaza(ll, u"El Codigo Ingresado es inexistente!!!"_s);
    }
    c_.escribe(ll.campo, Utilidades::ValorCampoTexto(rs.value(u"codigo"_s)).trimmed());
    c_.escribeEtiqueta(u"lbldescprov"_s, Utilidades::ValorCampoTexto(rs.value(u"Descripcion"_s)));
    if (!EsTipoProveedor(Utilidades::ValorCampoTexto(rs.value(u"TipoVista"_s)))) {
        c_.escribeEtiqueta(u"lbldescprov"_s, u"..."_s);
        return rechaza(ll, u"El Codigo Ingresado no Corresponde a un Proveedor "_s);
    }
    return Fin::Acepta;
}

bool ValidacionArticulo::EsTipoProveedor(const QString& tipo) const
{
    const QString t = tipo.trimmed();
    return igual(t, u"PR"_s) || (e_.perfil().proveedorTambienCliente && igual(t, u"CL"_s));
}

// The family's price policy goes into the policy box and is validated
// there; the save stores it with the item.  A family without a policy, or
// one that does not exist, leaves the box as it is (the description look-up
// deals with an unknown code).  The family the item already has (Enter
// through its box) brings nothing: the item keeps the policy it has.
ValidacionArticulo::Fin ValidacionArticulo::Familia(Llamada& ll)
{
    if (!e_.perfil().clausulasFicha || ll.valor.isEmpty() || e_.mGrabando)
        return Fin::Acepta;
    if (ll.valor.trimmed().compare(e_.mFamiliaAplicada, Qt::CaseInsensitive) == 0)
        return Fin::Acepta;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM V_TA_FAMILIAS WHERE IDFAMILIA = "_s + DB_Dll::Comillas(ll.valor), rs);
    if (!rs.isOpen())
        throw std::runtime_error("no se pudo leer V_TA_FAMILIAS");
    const bool hay = !rs.EOF_();
    const QString politica = hay ? Utilidades::ValorCampoTexto(rs.value(u"idpolitica"_s)).trimmed() : QString();
    db.CierraRecordset(rs);
    if (politica.isEmpty()) {
        e_.mFamiliaAplicada = ll.valor.trimmed();
        return Fin::Acepta;
    }
    c_.escribe(u"PoliticaPrecios"_s, politica);
    v_.validaCampo(u"PoliticaPrecios"_s);
    if (e_.mError)
        return Fin::Termina;
    e_.mFamiliaAplicada = ll.valor.trimmed();
    return Fin::Acepta;
}

// Two free lines ("*") with the same description.
ValidacionArticulo::Fin ValidacionArticulo::InsumoDescripcion(Llamada& ll)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaInsumos));
    if (!e_.perfil().clausulasFicha || !g)
        return Fin::Acepta;
    for (int f = 1; f < g->Rows(); ++f)
        if (f != g->Row() && g->TextMatrix(f, 0).trimmed() == u"*"_s && igual(g->TextMatrix(f, 1).trimmed(), ll.valor))
            return rechaza(ll, u"El insumo (la descripcion) ya ha sido informado!"_s);
    return Fin::Acepta;
}

// The class a line is priced in: 0 (the supply's cost) to 8.
ValidacionArticulo::Fin ValidacionArticulo::InsumoClase(Llamada& ll)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaInsumos));
    if (!e_.perfil().clausulasFicha || !g)
        return Fin::Acepta;
    const Currency clase = Utilidades::TextoACur(ll.valor);
    if (!Utilidades::EsNumerico(ll.valor) || clase < Currency() || clase > Currency(8))
        return rechaza(ll, u"La Clase de precio informada es incorrecta\r\nDebe ser un número entre 0 y 8"_s);
    if (g->Row() < 1)
        return Fin::Acepta;
    g->setTextMatrix(g->Row(), 5, ll.valor);
    return PasoInsumo(ll, *g, g->Row(), g->TextMatrix(g->Row(), 3).trimmed());
}

// A class mark-up typed in the item card: its class price and net price,
// from the mark-up's amount ("abc" is 0); the box keeps what was typed.
// A mark-up left as it was shown (Enter through it) rebuilds nothing: it
// is rounded to the shown decimals, and the price stays as stored.
ValidacionArticulo::Fin ValidacionArticulo::UtilidadClase(Llamada& ll)
{
    if (!e_.perfil().clausulasFicha || e_.mGrabando || e_.dejadoComoEstaba(ll.campo, ll.valor))
        return Fin::Acepta;
    v_.precioSinIva(ll.campo, Vb::CStr(Utilidades::TextoACur(ll.valor)), true);
    return Fin::Acepta;
}

// The item card's cost: a change beyond the configured band is confirmed
// (not while saving; No refuses it quietly), a changed cost reprices by the
// policy with the item window's chain, then the sale class follows and the
// net prices (not while saving: the prices follow the operator's change).
ValidacionArticulo::Fin ValidacionArticulo::CostoFicha(Llamada& ll)
{
    if (!e_.mGrabando) {
        QString texto = ll.valor;
        ModGlobal::VerificaCambioCosto(e_.mCostoAnterior, texto, e_.mError, QString());
        if (e_.mError)
            return Fin::Termina;
    }
    if (Utilidades::TextoACur(ll.valor) != e_.mCostoAnterior && !c_.texto(u"PoliticaPrecios"_s).trimmed().isEmpty())
        RecalculaPrecios();
    e_.mCostoAnterior = Currency::fromDouble(Utilidades::TextoADbl(ll.valor));
    v_.sincronizaClaseVenta(ll.campo);
    if (!e_.mGrabando)
        v_.preciosSinIva();
    return Fin::Acepta;
}

// The item card's class prices and internal taxes: "30%" as the cost plus
// 30 % with the program-wide decimals (anything else with a "%" empties the
// box); a plain entry takes the cigarette rule and the class-2 pair.  Then
// the recalculation, the sale class, the class's mark-up
// and net price (not for the taxes, not while saving) and the peso
// equivalent.
ValidacionArticulo::Fin ValidacionArticulo::PrecioClaseFicha(Llamada& ll)
{
    const int porcentaje = ll.valor.indexOf(QLatin1Char('%'));
    if (porcentaje >= 0) {
        c_.escribe(ll.campo, PrecioPorcentaje(ll.valor, porcentaje, ModGlobal::DecimalesConfigurados));
    } else {
        PrecioCigarrillo();
        if (e_.mClase2ConIVA)
            v_.calculaClase2ConIva(ll.campo);
    }
    RecalculaPrecios();
    if (igual(ll.campo, u"PRECIO"_s + e_.mClaseVenta.trimmed()))
        v_.sincronizaClaseVenta(ll.campo);
    if (!igual(ll.campo, u"IMPUESTOS"_s) && !e_.mGrabando)
        v_.precioSinIva(ll.campo, ll.valor, false);
    // Once the sale class has compared the box with its text on entry.
    if (porcentaje < 0)
        MuestraTecleado(ll.campo);
    v_.valorEnPesos();
    return Fin::Acepta;
}

void ValidacionArticulo::PrecioCigarrillo()
{
    // Not again while saving: the list price follows the operator's entry.
    if (e_.mGrabando && !e_.mRevalidando)
        return;
    const int cigarrillo = e_.mClaseCigarrillo;
    bool ok = false;
    const int lista = e_.mClaseListaProv.trimmed().toInt(&ok);
    if (cigarrillo < 1 || cigarrillo > 8 || !ok || lista < 1 || lista > 8)
        return;
    const Currency precio = Utilidades::TextoACur(c_.texto(u"Precio"_s + QString::number(cigarrillo)));
    if (precio > Currency()) {
        const QString campo = u"Precio"_s + QString::number(lista);
        c_.escribe(campo, Vb::CStr(precio - Utilidades::TextoACur(c_.texto(u"Impuestos"_s))));
        MuestraTecleado(campo);
    }
}
