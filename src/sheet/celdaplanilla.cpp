/*
 * Turns the edit of one grid cell into a plan: what kind of column it is, whether the value is
 * accepted, and whether it goes to the item table or to a price draft. Planifica drives this by
 * classifying the title, formatting and checking the text, and then building the SQL literal and
 * the UPDATE, which it returns as text without running it. CampoVentana takes a finished plan and
 * gives the price window field that matches its column. The settings in Ajustes, such as the
 * retail mode and the price class names, steer both.
 */
#include "sheet/celdaplanilla.h"

#include <QStringList>
#include <stdexcept>

#include "data/db_dll.h"
#include "item/importetecleado.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace CeldaPlanilla {

namespace {

bool en(const QString& columna, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (columna.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An empty `b` never matches, so a price class left without a name cannot claim a column whose
// title is empty.
bool igual(const QString& a, const QString& b) { return !b.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

// The tests run in order and the first match wins: a price class named "Costo" is still treated as
// the cost column. `columna` may be rewritten to the table's own name, and `m` is filled just for
// refused columns. A title that no list knows ends refused.
Clase clasifica(QString& columna, const Ajustes& a, Mensaje& m)
{
    if (en(columna, {"PUNTOPEDIDO", "PUNTOMAXIMO", "COSTOINSUMOS", "KILOS", "M3", "COSTO", "IMPUESTOS", "TASAIVA"}))
        return Clase::Numerica;
    // Discounts and surcharges are money columns: numbers, as Dto1.
    if (en(columna, {"dto7", "dto8", "dto9", "rec1", "rec2", "rec3"}))
        return Clase::Numerica;
    // The grid heads price columns with the class names, so the title is replaced by the real
    // column: a match with nombresClase[2] becomes PRECIO3.
    for (int n = 0; n < 8; ++n)
        if (igual(columna, a.nombresClase[n])) {
            columna = u"PRECIO"_s + QString::number(n + 1);
            return Clase::Precio;
        }
    const Mensaje m1{u"No se puede Actualizar el campo "_s + columna, Msg::Information, u"Aviso al operador"_s};
    // The margin can be typed just outside retail mode and with a sale class above 0; otherwise it
    // is refused with the general message.
    if (en(columna, {"utilidad"})) {
        if (!a.retail && ClaseVenta(a.clasePrecioVenta) > 0)
            return Clase::Numerica;
        m = m1;
        return Clase::Rechazada;
    }
    if (en(columna, {"DESCRIPCION", "CODIGOBARRA", "CODIGOBARRADUN",
                     "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4", "CUENTAPROVEEDOR", "IDTIPO",
                     "IDRUBRO", "IDUNIDAD", "NOTAS", "MONEDA", "CUENTACONTABLE", "CUENTACONTABLEC", "OBSERVACIONES",
                     "IDFAMILIA", "UD_CPRA", "UD_STOCK", "UD_TTE", "DESCRIPABREV", "PRESENTACION", "IDPERCEPCION",
                     "UMCB1", "UMCB2", "UMCB3", "UMCB4", "POLITICAPRECIOS", "Ubicacion_Habitual"}))
        return Clase::Texto;
    // Read-only columns are kept apart from refused ones because Planifica gives them their own
    // message, after checking the item's id.
    if (en(columna, {"ID", "RUTAIMAGEN", "IDARTICULO", "Stock", "Deposito"}))
        return Clase::SoloLectura;
    if (en(columna, {"USASERIE", "USALOTE", "EXENTO", "SUSPENDIDO", "SUSPENDIDOC", "SUSPENDIDOV", "PESABLE",
                     "ACTUALIZACOSTO", "PERECEDERO"}))
        return Clase::SiNo;
    if (en(columna, {"CODIGOARTPROVEEDOR", "PROCEDENCIA"}))
        return Clase::Texto;
    if (en(columna, {"CantOf1", "CantOf2", "DescOf1", "DescOf2"})) {
        m = {u"Este campo solo se puede actualizar desde la opción de listas de precios de venta o desde el mestro de "
             u"articulos"_s,
             Msg::Information, u"Aviso"_s};
        return Clase::Rechazada;
    }
    m = m1;
    return Clase::Rechazada;
}

// The lengths 4 and 25 agree with the widths in `ancho`, which is applied to the formatted value.
// Columns not named here pass unchanged.
QString formateaCodigo(const QString& columna, const QString& valor)
{
    if (en(columna, {"IDRUBRO", "IDTIPO", "IDUNIDAD", "PoliticaPrecios", "MONEDA", "UD_CPRA", "UD_STOCK", "UD_TTE",
                     "UMCB1", "UMCB2", "UMCB3", "UMCB4"}))
        return Utilidades::FormateaCodigo(valor, 4);
    if (en(columna, {"CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4"}))
        return Utilidades::FormateaCodigo(valor, 25);
    return valor;
}

// The width of a text column of the item table; 0 for one without a limit.
int ancho(const QString& columna)
{
    struct Ancho {
        std::initializer_list<const char*> columnas;
        int ancho;
    };
    // A text column absent from this table, such as NOTAS, gets 0 from the function, and Planifica
    // then skips the length check.
    static const Ancho kAnchos[] = {
        {{"DESCRIPCION", "DESCRIPABREV", "PRESENTACION"}, 100},
        {{"CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4",
          "CODIGOARTPROVEEDOR"},
         25},
        {{"IDTIPO", "IDRUBRO", "IDUNIDAD", "MONEDA", "UD_CPRA", "UD_STOCK", "UD_TTE", "IDPERCEPCION", "UMCB1",
          "UMCB2", "UMCB3", "UMCB4", "POLITICAPRECIOS"},
         4},
        {{"CUENTAPROVEEDOR", "CUENTACONTABLE", "CUENTACONTABLEC", "IDFAMILIA", "Ubicacion_Habitual"}, 15},
        {{"PROCEDENCIA"}, 50},
        {{"OBSERVACIONES"}, 255},
    };
    for (const Ancho& a : kAnchos)
        if (en(columna, a.columnas))
            return a.ancho;
    return 0;
}

// Gives the right-hand side of the UPDATE, already quoted where needed. An emptied cell is written
// as 0 in a number column, NULL in a text one and 0 in a yes/no one, where nothing but "TRUE" in
// any case gives 1.
QString prepara(Clase c, const QString& valor)
{
    switch (c) {
    case Clase::Numerica:
    case Clase::Precio:
        // A typed amount ("1.234,50") as a literal.
        return valor.isEmpty() ? u"0"_s : ImporteTecleado(valor).toString();
    case Clase::Texto:
        return valor.isEmpty() ? u"NULL"_s : DB_Dll::Comillas(valor);
    case Clase::SiNo:
        return valor.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0 ? u"1"_s : u"0"_s;
    default:
        return {};
    }
}

}  // namespace

QString RechazoNumero(const QString& columna, const QString& valor, bool precio)
{
    // The leading :: picks the global namespace ImporteTecleado, not the function of the same name
    // declared in this one.
    return ::ImporteTecleado::Rechazo(columna, valor, precio);
}

Currency ImporteTecleado(const QString& valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() ? Currency() : Vb::typedAmount(v);
}

int AnchoTexto(const QString& columna) { return ancho(columna.trimmed()); }

// Blank gives 0, which the callers here read as no sale class: the margin column is then refused
// and no margin work is planned.
int ClaseVenta(const QString& clasePrecioVenta)
{
    return clasePrecioVenta.trimmed().isEmpty() ? 0 : int(Utilidades::TextoALng(clasePrecioVenta.trimmed()));
}

// Answers the same for a grid title and for the name clasifica puts in its place, since it knows
// both PRECIO1 to PRECIO3 and the first three class names. Prices 4 to 8 do not count as cost
// columns.
bool ColumnaDeCosto(const QString& columna, const Ajustes& a)
{
    if (en(columna, {"Impuestos", "PRECIO1", "PRECIO2", "PRECIO3", "Costo", "Dto7", "Dto8", "Dto9", "Rec1", "Rec2",
                     "Rec3"}))
        return true;
    for (int n = 0; n < 3; ++n)
        if (igual(columna, a.nombresClase[n]))
            return true;
    return false;
}

// Each early return leaves `mensaje` set while `ruta`, `valor` and `escritura` are not assigned,
// so a caller has to look at the message before acting on the plan. The order decides which
// message wins: a refused column is reported even when the id is 0, and a missing id comes before
// the read-only notice.
Plan Planifica(const QString& titulo, const QString& texto, qint64 id, const Ajustes& a)
{
    Plan p;
    p.id = id;
    p.columna = titulo.trimmed();
    p.clase = clasifica(p.columna, a, p.mensaje);
    if (p.clase == Clase::Rechazada)
        return p;
    // Formatting comes after clasifica because it goes by the column's real name, and before the
    // checks so that they see the value that would be written.
    const QString valor = formateaCodigo(p.columna, texto.trimmed());
    if (id == 0) {
        p.mensaje = {u"Mal Posicionamiento!!!, no se actualizará"_s, Msg::Critical, u"Aviso al operador"_s};
        return p;
    }
    if (p.clase == Clase::SoloLectura) {
        p.mensaje = {u"DATO NO EDITABLE, LOS CAMBIOS NO SE GRABAN"_s, 0, QString()};
        return p;
    }
    // A value the column cannot hold is refused, never written as 0 or cut.
    if (p.clase == Clase::Numerica || p.clase == Clase::Precio) {
        const QString rechazo = RechazoNumero(p.columna, valor, p.clase == Clase::Precio);
        if (!rechazo.isEmpty()) {
            p.mensaje = {rechazo, Msg::Critical, u"Aviso al operador"_s};
            return p;
        }
    } else if (p.clase == Clase::Texto && ancho(p.columna) > 0 && valor.size() > ancho(p.columna)) {
        p.mensaje = {u"El valor ingresado en "_s + p.columna + u" admite hasta "_s + QString::number(ancho(p.columna))
                         + u" caracteres."_s,
                     Msg::Critical, u"Aviso al operador"_s};
        return p;
    }
    // `valor` is the SQL literal, while `texto` keeps the formatted text that CampoVentana later
    // turns into a box value.
    p.valor = prepara(p.clase, valor);
    p.texto = valor;
    // In retail mode with price drafts on, a cost or price column stops here without an UPDATE;
    // the other columns are still written directly.
    if (a.retail && a.borradorPrecios && ColumnaDeCosto(p.columna, a)) {
        p.ruta = Ruta::Borrador;
        return p;
    }
    p.ruta = Ruta::Directa;
    // The column name goes in unquoted, so it must be one that clasifica accepted, and `valor`
    // must not be quoted again. Title "PESABLE" with text "true" and id 12 gives SET PESABLE = 1
    // ... WHERE ID = 12.
    p.escritura = u"UPDATE V_TARMENO SET "_s + p.columna + u" = "_s + p.valor + u", DESDETRIGGER = 0, usuario = "_s
                  + DB_Dll::Comillas(a.usuario) + u" WHERE ID = "_s + QString::number(id);
    p.costo = p.columna.compare(u"Costo"_s, Qt::CaseInsensitive) == 0;
    p.cuentaProveedor = p.columna.compare(u"CuentaProveedor"_s, Qt::CaseInsensitive) == 0;
    // `recosteo` needs retail mode and `margen` needs it off, so one plan never asks for both.
    p.recosteo = a.retail && ColumnaDeCosto(p.columna, a);
    p.margen = !a.retail && ClaseVenta(a.clasePrecioVenta) > 0;
    // Bar codes and the description get their own variants treatment; any other column keeps the
    // plan's default.
    if (en(p.columna, {"CodigoBarra", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3", "CodigoBarra4", "CodigoBarraDun"}))
        p.variantes = Variantes::Nada;
    else if (en(p.columna, {"Descripcion"}))
        p.variantes = Variantes::Descripcion;
    return p;
}

// Two results mean there is nothing to fill in: nullopt when the third price cannot be expressed
// as a percentage, and an empty field when the column has no counterpart in the window.
std::optional<CampoBorrador> CampoVentana(const Plan& p, const Ajustes& a, const QString& lista)
{
    // Amounts as the window's boxes show them; an emptied box stays empty.
    const QString monto = p.texto.isEmpty() ? QString() : Vb::CStr(ImporteTecleado(p.texto));
    const QString& c = p.columna;
    if (igual(c, a.nombresClase[0]) || en(c, {"Costo", "PRECIO1"}))
        return CampoBorrador{u"precio1"_s, monto};
    if (igual(c, a.nombresClase[1]) || en(c, {"PRECIO2"}))
        return CampoBorrador{u"precio2"_s, monto};
    // The window holds the third price as a percentage of the list amount, so a typed 50 over a
    // list of 200 becomes 25. A zero list amount is turned away first because it is the divisor.
    if (igual(c, a.nombresClase[2]) || en(c, {"PRECIO3"})) {
        const Currency base = Utilidades::TextoACur(lista);
        if (base.isZero())
            return std::nullopt;
        return CampoBorrador{u"PorcSeguro"_s,
                             Vb::CStr(Currency::fromDouble(ImporteTecleado(p.texto).toDouble() * 100.0
                                                           / base.toDouble()))};
    }
    // The field name returned is the spelling in this list, whatever case the grid title used.
    for (const char* n : {"Impuestos", "Dto7", "Dto8", "Dto9", "Rec1", "Rec2", "Rec3"})
        if (en(c, {n}))
            return CampoBorrador{QLatin1String(n), monto};
    return CampoBorrador{};
}

}  // namespace CeldaPlanilla
