#include "sheet/validacionplanilla.h"

#include "core/modglobal_articulo.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/reglasceldaventa.h"
#include "item/validacionarticulo.h"
#include "lookup/buscaregistro.h"
#include "platform/grilla.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/celdaplanilla.h"
#include "sheet/hojaplanilla.h"

using namespace Qt::StringLiterals;

namespace ValidacionPlanilla {

const QString kSiNo = u"Valor ingresado no permitido.\r\nValores permitidos de afirmación: True - 1 - Verdadero - Si\r\n"
                      u"Valores permitidos de negación: False - Falso - 0 - No"_s;

namespace {

using HojaPlanilla::EnLista;
using HojaPlanilla::Igual;

Resultado rechazo(const QString& mensaje) { return {true, mensaje, std::nullopt, {}, {}}; }

// What a branch is given: the field, the trimmed value, the window's side.
struct Llamada {
    QString campo;
    QString valor;
    const Contexto& c;
};

// The upper box of a range takes the value while it is blank.
Resultado rango(const Llamada& ll, const QString& hasta, Resultado r = {})
{
    const QString actual = ll.c.textoFiltro ? ll.c.textoFiltro(hasta) : QString();
    if (actual.trimmed().isEmpty() && !ll.valor.isEmpty()) {
        r.campoHasta = hasta;
        r.valorHasta = ll.valor;
    }
    return r;
}

// An account by its code, else by its optional code: the box shows the
// account's code.  An unknown account stays as typed, without a message.
Resultado cuenta(const Llamada& ll, bool conHasta)
{
    if (ll.valor.isEmpty())
        return {};
    Resultado r;
    Llamada resuelta = ll;
    QString codigo = ll.valor;
    AdoRecordset rs;
    bool porOpcional = false;
    if (ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional)) {
        resuelta.valor = codigo.trimmed();
        r.texto = resuelta.valor;
    }
    ModGlobal::gDB().CierraRecordset(rs);
    return conHasta ? rango(resuelta, u"ProveedorHasta"_s, r) : r;
}

// A code its table must hold: the fields it serves, the table and column,
// whether the value takes the 4-character code form, the refusal.
struct Busqueda {
    std::initializer_list<const char*> campos;
    const char* nombre;
    const char* columna;
    bool ancho4;
    const char* mensaje;
};

const Busqueda kPolitica{{"Politicaprecios"}, "V_TA_POLITICAPRECIOS", "CODIGO", true,
                         "El código ingresado no pertenece a una politica de precios."};

const Busqueda kBusquedas[] = {
    {{"CUENTAPROVEEDOR"}, "VT_PROVEEDORES", "CODIGO", false, "La cuenta proveedor ingresada no es válida."},
    {{"IDUNIDAD", "UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"}, "V_TA_UNIDAD", "IDUNIDAD",
     true, "El código ingresado no pertenece a una unidad de medida informada."},
    {{"IDRUBRO"}, "V_TA_RUBROS", "IDRUBRO", true, "El código ingresado no pertenece a un rubro informado."},
    {{"IDTIPO"}, "V_TA_TIPOARTICULO", "IDTIPO", true,
     "El código ingresado no pertenece a una marca de artículo informada."},
    {{"MONEDA"}, "TA_MONEDAS", "CODIGO", true, "El código ingresado no pertenece a una moneda informada."},
    {{"IDPERCEPCION"}, "V_TA_PERCEPCION", "IDPERCEPCION", true,
     "El código ingresado no pertenece a una percepción informada."},
    {{"CUENTACONTABLE", "CUENTACONTABLEC"}, "MA_CUENTAS", "CODIGO", false,
     "El valor ingresado no pertenece a una cuenta contable informada."},
};

// The look-up compares trimmed values.
Resultado tabla(const Llamada& ll, const Busqueda& b)
{
    if (ll.valor.isEmpty())
        return {};
    const QString buscado = b.ancho4 ? Utilidades::FormateaCodigo(ll.valor, 4) : ll.valor;
    if (ModGlobal::gDB().ExisteEnTabla(QLatin1String(b.nombre), buscado, QLatin1String(b.columna), nullptr, 8,
                                       QString(), true))
        return {};
    return rechazo(QString::fromUtf8(b.mensaje));
}

Resultado familia(const Llamada& ll)
{
    if (ll.valor.isEmpty())
        return {};
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM V_TA_FAMILIAS WHERE IDFAMILIA = "_s + DB_Dll::Comillas(ll.valor), rs, 0, 1);
    const bool hay = rs.isOpen() && !rs.EOF_();
    db.CierraRecordset(rs);
    return hay ? Resultado{} : rechazo(u"El código ingresado no pertenece a una familia informada."_s);
}

// A typed number that the column can hold, in the range of its kind.
Resultado numero(const Llamada& ll, bool precio)
{
    // An emptied mark-up is refused as in every grid, the stored one kept.
    if (Igual(ll.campo, u"UTILIDAD"_s)) {
        const ReglasCeldaVenta::Veredicto v = ReglasCeldaVenta::MarkupVacio(ll.campo, ll.valor);
        if (v.rechazado)
            return rechazo(v.mensaje);
    }
    const QString mensaje = CeldaPlanilla::RechazoNumero(ll.campo, ll.valor, precio);
    return mensaje.isEmpty() ? Resultado{} : rechazo(mensaje);
}

Resultado siNo(const Llamada& ll)
{
    if (ll.valor.isEmpty())
        return {};
    Resultado r;
    if (EnLista(ll.valor, {"True", "1", "Verdadero", "Si"}))
        r.texto = u"True"_s;
    else if (EnLista(ll.valor, {"False", "0", "Falso", "No"}))
        r.texto = u"False"_s;
    else
        return rechazo(kSiNo);
    return r;
}

const char* const kBarras[] = {"CodigoBarra", "CodigoBarraDun", "CodigoBarra1",
                               "CodigoBarra2", "CodigoBarra3", "CodigoBarra4"};

Resultado barras(const Llamada& ll)
{
    if (ll.valor.isEmpty())
        return {};
    const GrillaTexto* g = ll.c.grilla;
    // A cell of the current row by its column's title; none when the sheet
    // lacks the column.
    const auto celda = [g](const QString& titulo) -> std::optional<QString> {
        const int col = g ? HojaPlanilla::ColId(*g, titulo) : -1;
        if (col < 0 || g->Row() < 0 || g->Row() >= g->Rows())
            return std::nullopt;
        return g->TextMatrix(g->Row(), col);
    };
    // Items sold by weight carry scale labels: no check at all.
    const QString pesable = celda(u"Pesable"_s).value_or(QString()).trimmed();
    if (Igual(pesable, u"TRUE"_s) || pesable == u"1"_s)
        return {};
    if (!ModGlobal::CodigoBarraValido(ll.valor)) {
        const QString malo = u"El Código de barra ingresado no es válido."_s;
        if (ll.c.validaCodigoBarra)
            return rechazo(malo);
        const bool sigue = ll.c.pregunta ? ll.c.pregunta(malo + u"\r\n¿Desea continuar igualmente?"_s, u"ATENCIÓN"_s)
                                         : operador().msgBox(malo + u"\r\n¿Desea continuar igualmente?"_s,
                                                             int(Msg::YesNo) | Msg::Question, u"ATENCIÓN"_s)
                                               == Msg::Yes;
        if (!sigue)
            return rechazo(u"Modifique el código de barra y vuelva a intentarlo."_s);
    }
    // The row's other barcodes, whether shown as typed or in their stored
    // form (numeric codes right-aligned).
    bool repetido = false;
    for (const char* b : kBarras) {
        const QString titulo = QString::fromLatin1(b);
        if (Igual(titulo, ll.campo) || !g || HojaPlanilla::ColId(*g, titulo) <= 0)
            continue;
        if (Igual(celda(titulo).value_or(QString()).trimmed(), ll.valor))
            repetido = true;
    }
    if (repetido)
        return rechazo(u"No puede haber dos código de barra iguales."_s);
    std::optional<QString> codigo = celda(u"IdArticulo"_s);
    if (!codigo && ll.c.codigoFila)
        codigo = ll.c.codigoFila();
    if (const auto otro = BarraEnOtroArticulo(codigo.value_or(QString()), ll.valor))
        return rechazo(u"El código de barras se repite en el artículo "_s + otro->idArticulo + u" - "_s
                       + otro->descripcion + u" en alguno de sus códigos de barra\r\nImposible actualizar"_s);
    return {};
}

using ReglaValidacionplanilla = std::function<Resultado(const Llamada&)>;

// The branch of a field: the first row naming it.
ReglaValidacionplanilla reglaDe(const QString& campo, const SentenciaPlanilla::Clases& clases)
{
    const auto en = [&campo](std::initializer_list<const char*> l) { return EnLista(campo, l); };
    if (en({"ProveedorDesde"}))
        return [](const Llamada& ll) { return cuenta(ll, true); };
    if (en({"CodigoDesde"}))
        return [](const Llamada& ll) { return rango(ll, u"CodigoHasta"_s); };
    if (en({"RubroDesde"}))
        return [](const Llamada& ll) { return rango(ll, u"RubroHasta"_s); };
    if (en({"ProveedorHasta"}))
        return [](const Llamada& ll) { return cuenta(ll, false); };
    if (en({"TipoDesde"}))
        return [](const Llamada& ll) { return rango(ll, u"TipoHasta"_s); };
    if (en({"FamiliaDesde"}))
        return [](const Llamada& ll) { return rango(ll, u"FamiliaHasta"_s); };
    if (en(kPolitica.campos))
        return [](const Llamada& ll) { return tabla(ll, kPolitica); };
    bool esClase = false;
    for (const QString& n : clases)
        esClase = esClase || Igual(campo, n);
    if (esClase || en({"COSTO", "IMPUESTOS", "PUNTOPEDIDO", "UTILIDAD", "PUNTOMAXIMO", "TASAIVA", "KILOS", "M3",
                       "COSTOINSUMOS", "DTO7", "DTO8", "DTO9", "REC1", "REC2", "REC3"}))
        return [esClase](const Llamada& ll) { return numero(ll, esClase); };
    if (en({"CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4"}))
        return barras;
    // The look-up rows and the yes/no row name no field in common.
    for (const Busqueda& b : kBusquedas)
        if (en(b.campos))
            return [&b](const Llamada& ll) { return tabla(ll, b); };
    if (en({"USASERIE", "USALOTE", "EXENTO", "SUSPENDIDO", "SUSPENDIDOC", "SUSPENDIDOV", "PERECEDERO", "PESABLE"}))
        return siNo;
    if (en({"IDFAMILIA", "FamiliaHasta"}))
        return familia;
    return {};
}

}  // namespace

Resultado Valida(const QString& campo, const QString& texto, const Contexto& c)
{
    const Llamada ll{campo.trimmed(), texto.trimmed(), c};
    const ReglaValidacionplanilla regla = reglaDe(ll.campo, c.clases);
    if (!regla)
        return {};
    // A failure inside a branch goes to the error dialog: Retry runs the
    // branch again.  A value that could not be checked is refused, whatever
    // else the operator answers: nothing unchecked is written.
    struct Salida {};
    Resultado r;
    bool comprobado = false;
    QString falla;
    Utilidades util;
    try {
        ModGlobal::EjecutaPaso<Salida>(
            [&] {
                r = regla(ll);
                comprobado = true;
            },
            [&util, &falla](long numero, const QString& descripcion) {
                falla = descripcion;
                return util.MuestraError(int(numero), descripcion, 18, u"CAMPO_VALIDA"_s);
            });
    } catch (const Salida&) {
    }
    if (!comprobado)
        return rechazo(u"No se pudo comprobar el valor ingresado"_s
                       + (falla.trimmed().isEmpty() ? QString() : u" ("_s + falla.trimmed() + u")"_s)
                       + u"; no se grabó."_s);
    return r;
}

}  // namespace ValidacionPlanilla
