// The item save's last steps: the base price draft, a new item in every sale list, the closing steps.
#include "item/grabacionarticulo_pasos.h"

#include <QDateTime>
#include <optional>

#include "data/ado.h"
#include "data/modglobal_fecha.h"
#include "data/db_dll.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/estadoprecios.h"
#include "item/listasprecios.h"
#include "item/pasosgrabacion.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "pricing/costoventas.h"

using namespace Qt::StringLiterals;

namespace GrabacionArticulo {

namespace {

QString numero(const CamposArticulo& c, const QString& campo) { return Utilidades::TextoACur(c.texto(campo)).toString(); }

// A date box as a literal; Null when blank or no date.
QString fechaBox(const CamposArticulo& c, const QString& campo)
{
    const QDateTime d = ModGlobal::LeeFechaRegional(c.texto(campo).trimmed());
    return d.isValid() ? DB_Dll::Comillas(d.toString(u"yyyy-MM-ddTHH:mm:ss"_s)) : u"Null"_s;
}

// A code in its 4-character form; Null when blank.
QString codigo4(const CamposArticulo& c, const QString& campo)
{
    const QString t = c.texto(campo).trimmed();
    return t.isEmpty() ? u"NULL"_s : DB_Dll::Comillas(Utilidades::FormateaCodigo(t, 4));
}

// "IF EXISTS ... UPDATE" and "IF NOT EXISTS ... INSERT" of one row keyed by `clave`.
QStringList ActualizaOInserta(const QString& tabla, const QString& clave, const QStringList& cols,
                              const QStringList& vals)
{
    const QString existe = u"(SELECT * FROM "_s + tabla + clave + u")"_s;
    QStringList pares;
    for (int i = 0; i < cols.size(); ++i)
        pares << cols[i] + u" = "_s + vals[i];
    return {u"IF EXISTS "_s + existe + u" UPDATE "_s + tabla + u" SET "_s + pares.join(u", "_s) + clave,
            u"IF NOT EXISTS "_s + existe + u" INSERT INTO "_s + tabla + u" ("_s + cols.join(u", "_s) + u") VALUES ("_s
                + vals.join(u", "_s) + u")"_s};
}

}  // namespace

const QStringList& ColumnasDeBorrador()
{
    static const QStringList c{u"COSTO"_s,  u"PRECIO1"_s, u"PRECIO2"_s,         u"PRECIO3"_s,  u"PRECIO4"_s,
                               u"PRECIO5"_s, u"PRECIO6"_s, u"PRECIO7"_s,        u"PRECIO8"_s,  u"POLITICAPRECIOS"_s,
                               u"UTILIDAD"_s, u"DTO1"_s,   u"DTO2"_s,           u"DTO3"_s,     u"DTO4"_s,
                               u"DTO5"_s,    u"REC1"_s,    u"REC2"_s,           u"REC3"_s,     u"IMPUESTOS"_s,
                               u"TASAIVA"_s};
    return c;
}

const QStringList& ColumnasFueraDeLaFilaEnBorrador()
{
    static const QStringList c = ColumnasDeBorrador()
        + QStringList{u"PORCSEGURO"_s, u"DTO6"_s, u"DTO7"_s, u"DTO8"_s, u"DTO9"_s, u"FHDTODESDE"_s, u"FHDTOHASTA"_s};
    return c;
}

namespace {

enum class Dato { Importe, Texto, Fecha };

Dato DatoDeColumna(const QString& columna)
{
    if (columna == u"POLITICAPRECIOS"_s)
        return Dato::Texto;
    if (columna.startsWith(u"FH"_s))
        return Dato::Fecha;
    return Dato::Importe;
}

// The value a box gives a column of the base draft when it differs from
// the stored row at the precision it is shown with; nullopt when it does
// not (or the window has no box for it): the draft leaves that column
// null, and applying it leaves the item's column as it stands.  An amount
// box emptied over a stored amount gives 0; a policy emptied, ''.
std::optional<QString> ValorBorrador(const CamposArticulo& c, const QString& columna, const QVariant& guardado,
                                     int decimales)
{
    if (!c.existe(columna))
        return std::nullopt;
    const QString texto = c.texto(columna);
    const bool nulo = guardado.isNull() || !guardado.isValid();
    switch (DatoDeColumna(columna)) {
    case Dato::Texto: {
        const QString antes = nulo ? QString() : guardado.toString().trimmed();
        if (antes.compare(texto.trimmed(), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return DB_Dll::Comillas(texto.trimmed());
    }
    case Dato::Fecha: {
        const QDateTime d = ModGlobal::LeeFechaRegional(texto.trimmed());
        const QDate antes = nulo ? QDate() : guardado.toDateTime().date();
        // A date emptied cannot be told from one left alone.
        if (!d.isValid() || d.date() == antes)
            return std::nullopt;
        return DB_Dll::Comillas(d.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    }
    case Dato::Importe:
        break;
    }
    if (!ValorCambiado(texto, Utilidades::ValorACur(guardado), DecimalesMostrados(columna, decimales)))
        return std::nullopt;
    return Utilidades::TextoACur(texto).toString();
}

}  // namespace

bool BorradorBase(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, Destino& d, Corrida& r,
                  QStringList& compartidos)
{
    if (!e.pBorrador)
        return true;
    r.campoActual = u"IdArticulo"_s;
    return r.paso([&] {
        // Against the stored row: an item not stored yet has no draft.
        AdoRecordset guardado;
        r.db.AbrirRecordset(u"SELECT * FROM "_s + e.mTabla + d.donde, guardado);
        d.sinFila = guardado.isOpen() && guardado.EOF_();
        if (!guardado.isOpen() || guardado.EOF_())
            return;
        // Only the price data this save changes (against the row as the
        // window loaded it): the others stay null, and a value another
        // station stored meanwhile is not undone by the draft.
        const QHash<QString, QVariant>* cargado = Cargado(e, d.codigo);
        QStringList cols{u"IDLISTA"_s, u"NOMBRE"_s, u"IDARTICULO"_s};
        QStringList vals{u"''"_s, u"'Lista Base'"_s, DB_Dll::Comillas(d.codigo)};
        bool cambia = false;
        for (const QString& columna : ColumnasFueraDeLaFilaEnBorrador()) {
            const QVariant base = cargado && cargado->contains(columna.toUpper()) ? cargado->value(columna.toUpper())
                                                                                 : guardado.value(columna);
            const std::optional<QString> v = ValorBorrador(c, columna, base, int(e.mDecimales));
            cols << columna;
            vals << v.value_or(u"Null"_s);
            cambia = cambia || v.has_value();
        }
        // A window that started from the pending draft follows the edit
        // even back to the stored values.
        if (!cambia && !e.pDesdeBorradorBase)
            return;
        auto pone = [&](const QString& col, const QString& val) {
            cols << col;
            vals << val;
        };
        pone(u"DESCRIPCIONARTICULO"_s, DB_Dll::Comillas(c.texto(u"Descripcion"_s)));
        pone(u"DESDETRIGGER"_s, u"0"_s);
        pone(u"TIPOLISTA"_s, u"'B'"_s);
        pone(u"USUARIO"_s, DB_Dll::Comillas(entrada.usuario.trimmed()));
        const QString condicion = u" IDARTICULO = "_s + DB_Dll::Comillas(d.codigo) + u" AND TIPOLISTA = 'B' and idlista =''"_s;
        Agrega(r.lista, ActualizaOInserta(u"V_MA_PRECIOS_BORRADOR"_s, u" WHERE"_s + condicion, cols, vals),
               Replica::Ninguna);
        compartidos << condicion;
    });
}

bool NuevoEnListasVenta(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d,
                        Corrida& r)
{
    if (!d.perfil->nuevoEnListasVenta || !d.inserta || e.pBorrador)
        return true;
    r.campoActual = u"IdArticulo"_s;
    return r.paso([&] {
        QList<std::pair<QString, QString>> listas;
        AdoRecordset cab;
        r.db.AbrirRecordset(u"SELECT * FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V'"_s, cab);
        for (; cab.isOpen() && !cab.EOF_(); cab.MoveNext())
            listas.append({Utilidades::ValorCampo(cab.value(u"idLista"_s)).toString(),
                           Utilidades::ValorCampo(cab.value(u"Nombre"_s)).toString()});
        r.db.CierraRecordset(cab);
        if (listas.isEmpty()
            || operador().msgBox(u"¿Desea agregar el artículo a todas las listas de precios de ventas?"_s,
                                 Msg::YesNo | Msg::Question, u"ATENCIÓN"_s)
                   != Msg::Yes)
            return;
        // As "Macar Todo" on the sale view: without a real sale price no
        // list gets the item at 0; a list the view ticked keeps its own row
        // and the others are named in one message.
        ListasPrecios::Filas filas;
        for (const auto& [lista, nombre] : std::as_const(listas)) {
            ListasPrecios::Fila f;
            f.codigo = lista;
            f.nombre = nombre.trimmed().isEmpty() ? lista.trimmed() : nombre;
            if (entrada.ventas)
                for (const ListasPrecios::Fila& v : *entrada.ventas)
                    f.marcada = f.marcada || (v.marcada && v.codigo.trimmed() == lista.trimmed());
            filas.push_back(f);
        }
        std::array<QString, 8> precios;
        for (int i = 1; i <= 8; ++i)
            precios[size_t(i - 1)] = c.texto(u"Precio%1"_s.arg(i));
        bool claseOk = false;
        const int clase = e.mClaseVenta.trimmed().toInt(&claseOk);
        const QStringList sinPrecio = ListasPrecios::MarcarVentas(filas, claseOk ? clase : 0, precios, QString());
        if (!sinPrecio.isEmpty()) {
            operador().msgBox(ListasPrecios::AvisoSinPrecioVenta(sinPrecio), Msg::OkOnly | Msg::Exclamation,
                              u"Aviso"_s);
            return;
        }
        for (const auto& [lista, nombre] : std::as_const(listas)) {
            QStringList cols{u"IDLISTA"_s, u"NOMBRE"_s, u"IDARTICULO"_s, u"MODIFICAPRECIOS"_s, u"COSTO"_s};
            QStringList vals{DB_Dll::Comillas(lista), DB_Dll::Comillas(nombre), DB_Dll::Comillas(d.codigo),
                             u"'0123'"_s, numero(c, u"Costo"_s)};
            auto pone = [&](const QString& col, const QString& val) {
                cols << col;
                vals << val;
            };
            for (int i = 1; i <= 8; ++i)
                pone(u"PRECIO%1"_s.arg(i), numero(c, u"Precio%1"_s.arg(i)));
            pone(u"POLITICAPRECIOS"_s, codigo4(c, u"PoliticaPrecios"_s));
            pone(u"CUENTAPROVEEDOR"_s, DB_Dll::Comillas(c.texto(u"CuentaProveedor"_s)));
            pone(u"DESCRIPCIONARTICULO"_s, DB_Dll::Comillas(c.texto(u"Descripcion"_s)));
            pone(u"RUBRO"_s, codigo4(c, u"IdRubro"_s));
            pone(u"TIPO"_s, codigo4(c, u"IdTipo"_s));
            pone(u"IDUNIDAD"_s, codigo4(c, u"IdUnidad"_s));
            // The row as the pricing core builds it: the list's VAT kind and
            // the mark-up its sale price gives over the cost.
            const EstadoPrecios::Reglas deArticulo = EstadoPrecios::ReglasDe(c, e);
            const Precios::FilaCosto fila = Precios::Fila(
                lista, Precios::ConIvaDeLista(r.db, lista), Utilidades::TextoACur(c.texto(u"Costo"_s)),
                claseOk && clase >= 1 && clase <= 8 ? Utilidades::TextoACur(c.texto(u"Precio%1"_s.arg(clase)))
                                                    : Currency(),
                {deArticulo.datos, deArticulo.decimalesUtilidad}, Utilidades::TextoACur(c.texto(u"Utilidad"_s)));
            for (const auto& [columna, valor] : Precios::Columnas(fila, 0))
                if (columna != u"COSTO"_s)
                    pone(columna, valor);
            for (int i = 1; i <= 5; ++i)
                pone(u"DTO%1"_s.arg(i), numero(c, u"Dto%1"_s.arg(i)));
            for (int i = 1; i <= 3; ++i)
                pone(u"REC%1"_s.arg(i), numero(c, u"Rec%1"_s.arg(i)));
            pone(u"TIPOLISTA"_s, u"'V'"_s);
            // A list the views already gave the item keeps that row.
            Agrega(r.lista,
                   u"IF NOT EXISTS (SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = "_s + DB_Dll::Comillas(d.codigo)
                       + u" AND IDLISTA = "_s + DB_Dll::Comillas(lista) + u" AND TIPOLISTA = 'V') INSERT INTO "
                                                                            u"V_MA_PRECIOS ("_s
                       + cols.join(u", "_s) + u") VALUES ("_s + vals.join(u", "_s) + u")"_s,
                   Replica::Precios);
        }
    });
}

bool Cierre(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d, Corrida& r)
{
    if (!d.perfil->pasosDeCierre)
        return true;
    return r.paso([&] {
        // The family typed, created with its code as description when the
        // families are not checked; a blank code creates none.
        const QString familia = c.texto(u"idfamilia"_s).trimmed();
        if (Igual(e.mValidaFamilia.trimmed(), u"NO"_s) && !familia.isEmpty()) {
            const QString q = DB_Dll::Comillas(familia);
            Agrega(r.lista,
                   u"IF NOT EXISTS (SELECT * FROM V_TA_FAMILIAS WHERE RTRIM(LTRIM(IDFAMILIA)) = "_s + q
                       + u") INSERT INTO V_TA_FAMILIAS (IDFAMILIA,DESCRIPCION) VALUES ("_s + q + u","_s + q + u")"_s,
                   Replica::Articulo);
        }
        // The related documents, as the window gives them, for an item
        // that is or will be stored.
        if (!d.sinFila)
            Agrega(r.lista, entrada.documentos, Replica::Articulo);
    });
}

}  // namespace GrabacionArticulo
