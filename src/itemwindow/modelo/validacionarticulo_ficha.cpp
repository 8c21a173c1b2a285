// The item validation's clauses that only the item card has: the supplier
// of a new purchase-list entry, the family's price policy, the description
// of a free supply line and the price class of a supply line.  In the item
// window these columns have no rule.
#include "itemwindow/modelo/validacionarticulo.h"

#include "itemwindow/modelo/validacionarticulo_reglas.h"

#include "core/modglobal_articulo.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/buscaregistro.h"
#include "platform/utilidades.h"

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
// deals with an unknown code).
ValidacionArticulo::Fin ValidacionArticulo::Familia(Llamada& ll)
{
    if (!e_.perfil().clausulasFicha || ll.valor.isEmpty() || e_.mGrabando)
        return Fin::Acepta;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM V_TA_FAMILIAS WHERE IDFAMILIA = "_s + DB_Dll::Comillas(ll.valor), rs);
    if (!rs.isOpen())
        throw std::runtime_error("no se pudo leer V_TA_FAMILIAS");
    const bool hay = !rs.EOF_();
    const QString politica = hay ? Utilidades::ValorCampoTexto(rs.value(u"idpolitica"_s)).trimmed() : QString();
    db.CierraRecordset(rs);
    if (politica.isEmpty())
        return Fin::Acepta;
    c_.escribe(u"PoliticaPrecios"_s, politica);
    v_.validaCampo(u"PoliticaPrecios"_s);
    return e_.mError ? Fin::Termina : Fin::Acepta;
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
