// The item validation's tables (the rule of each column), its one call and the item code's rule.
#include "item/validacionarticulo.h"

#include "item/validacionarticulo_reglas.h"

#include <QLocale>
#include <stdexcept>

#include "core/modglobal_articulo.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/evaluaformula.h"
#include "item/grabacionarticulo.h"
#include "item/importetecleado.h"
#include "item/lanzadores.h"
#include "pricing/clstotales.h"
#include "replication/calculahoras.h"
#include "replication/descripcionws.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

using ReglasValidacion::igual;
using ReglasValidacion::kFaltaCodigo;

namespace {

const QString kDuplicado =
    u" El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!"_s;
const QString kNuevo = u"Se dará de alta un nuevo articulo"_s;
const QString kTituloNuevo = u"Altas"_s;

// A typed amount; an amount too large to hold is as unreadable as a word.
Currency leeTecleado(const QString& texto, bool& leible)
{
    try {
        return Vb::typedAmount(texto, &leible);
    } catch (const std::overflow_error&) {
        leible = false;
        return {};
    }
}

// An amount box: its text read as every typed amount is read, refused with
// the same messages and ranges as in the sheet (the refusal is returned),
// and left in the regional form without grouping ("1.234,5" as "1234,5",
// the keypad's "12.5" as "12,5") for the rule that follows.  The range is
// the operator's typing: a box left as it was shown, or one the save
// checks again that was not the last one typed, is only read.
QString importeCaja(CamposArticulo& c, const EstadoArticulo& e, const QString& campo, QString& valor)
{
    if (valor.isEmpty() || !ImporteTecleado::EsCampoImporte(campo))
        return {};
    QString numero = valor, sufijo;
    if (ImporteTecleado::AdmitePorcentaje(campo) && numero.contains(u'%')) {
        // "30%": its number is read the same way; any other use of "%" is
        // the shorthand's rule to deal with.
        if (numero.indexOf(u'%') != numero.size() - 1)
            return {};
        numero.chop(1);
        sufijo = u"%"_s;
        if (numero.trimmed().isEmpty())
            return {};
    }
    bool leible = false;
    const Currency importe = leeTecleado(numero, leible);
    // What the operator typed: an amount other than the item's stored one
    // (a new item's are all typed).
    bool tecleado = true;
    if (leible && !e.mAlta && e.mRsArticulo && e.mRsArticulo->isOpen() && !e.mRsArticulo->EOF_()) {
        try {
            const QVariant guardado = e.mRsArticulo->value(campo);
            tecleado = guardado.isNull() || !guardado.isValid() || Utilidades::ValorACur(guardado) != importe;
        } catch (const std::exception&) {
            tecleado = true;
        }
    }
    if (!leible || tecleado) {
        const QString rechazo = ImporteTecleado::Rechazo(campo, numero);
        if (!rechazo.isEmpty())
            return rechazo;
    }
    // The list price and the cost run through the chain, which keeps the
    // decimals their boxes show; the other amounts are kept to four.  More
    // than that are refused in words, never cut silently.
    const bool otraClase = campo.startsWith(u"PRECIO"_s, Qt::CaseInsensitive) && !igual(campo, u"PRECIO1"_s);
    const int mostrados = otraClase ? 4 : GrabacionArticulo::DecimalesMostrados(campo, int(e.mDecimales));
    const QString leidoNumero = Vb::typedNumberText(numero);
    const qsizetype coma = leidoNumero.indexOf(QLocale().decimalPoint());
    if (tecleado && sufijo.isEmpty() && (igual(campo, u"COSTO"_s) || igual(campo, u"IMPUESTOS"_s) || campo.startsWith(u"PRECIO"_s, Qt::CaseInsensitive))
        && coma >= 0 && leidoNumero.size() - coma - 1 > mostrados)
        return u"El valor "_s + valor + u" tiene mas decimales de los que se guardan en "_s + campo + u" ("_s
               + QString::number(mostrados) + u"): escriba "_s + Vb::formatNumber(importe.round(mostrados), mostrados, false)
               + u"."_s;
    const QString leido = Vb::typedNumberText(numero) + sufijo;
    if (!leido.isEmpty() && leido != valor) {
        c.escribe(campo, leido);
        valor = leido;
    }
    return {};
}

// A cell of the sale-price grid that takes an amount (a class price, a
// mark-up, an offer's discount or quantity): its text read as every typed
// amount is read, refused with the same messages, and given back in the
// regional form without grouping for the column's rule and the grid's
// arithmetic.  The range is the operator's typing: a cell's own value
// passed through with Enter is only read.
QString importeCelda(const EstadoArticulo& e, const QString& titulo, const QString& enCelda, QString& valor)
{
    if (valor.isEmpty())
        return {};
    const QStringList nombres(e.NOM_PCLASE.begin(), e.NOM_PCLASE.end());
    const std::optional<ImporteTecleado::Clase> clase = ImporteTecleado::ClaseCeldaVenta(titulo, nombres);
    if (!clase)
        return {};
    bool leible = false;
    const Currency importe = leeTecleado(valor, leible);
    bool tecleado = true;
    if (leible) {
        bool antes = false;
        const Currency guardado = leeTecleado(enCelda.trimmed(), antes);
        tecleado = !antes || guardado != importe;
    }
    if (!leible || tecleado)
        if (QString rechazo = ImporteTecleado::Rechazo(titulo, valor, *clase); !rechazo.isEmpty())
            return rechazo;
    if (const QString leido = Vb::typedNumberText(valor); !leido.isEmpty())
        valor = leido;
    return {};
}

}  // namespace

QString RellenaCodigo(const QString& codigo, int ancho)
{
    if (ancho <= 0 || codigo.isEmpty() || codigo.size() >= ancho)
        return codigo;
    for (const QChar ch : codigo)
        if (!ch.isDigit() || ch.unicode() > 127)
            return codigo;
    return QString(ancho - codigo.size(), QLatin1Char('0')) + codigo;
}

ValidacionArticulo::ValidacionArticulo(CamposArticulo& campos, EstadoArticulo& estado, VentanaValidacion& ventana)
    : hoy([] { return QDate::currentDate(); }), c_(campos), e_(estado), v_(ventana)
{
}

ValidacionArticulo::~ValidacionArticulo() = default;

// Table B: the rule of each column, first match wins.
const std::vector<ValidacionArticulo::Fila>& ValidacionArticulo::tablaB() const
{
    static const std::vector<Fila> tabla = [] {
        std::vector<Fila> t;
        const auto fila = [&t](QStringList nombres, Regla r) { t.push_back({std::move(nombres), r}); };
        fila({u"IDArticulo"_s}, &ValidacionArticulo::Codigo);
        fila({u"CuentaProveedor"_s}, &ValidacionArticulo::Proveedor);
        fila({u"CuentaContable"_s, u"CuentaContableC"_s}, &ValidacionArticulo::CuentaContable);
        fila({u"PuntoMaximo"_s}, &ValidacionArticulo::PuntoMaximo);
        fila({u"IdTarifaFlete"_s}, &ValidacionArticulo::TarifaFlete);
        fila({u"FhDtoDesde"_s}, &ValidacionArticulo::FechaDesde);
        fila({u"FhDtoHasta"_s}, &ValidacionArticulo::FechaHasta);
        fila({u"Costo"_s}, &ValidacionArticulo::Costo);
        QStringList precios;
        for (int k = 1; k <= 8; ++k)
            precios << u"PRECIO"_s + QString::number(k);
        precios << u"IMPUESTOS"_s;
        fila(precios, &ValidacionArticulo::PrecioClase);
        fila({u"PorcSeguro"_s}, &ValidacionArticulo::Seguro);
        fila({u"TasaIVA"_s}, &ValidacionArticulo::TasaIva);
        fila({u"descripcion"_s}, &ValidacionArticulo::Descripcion);
        fila({u"INSUMO_IDArticulo"_s}, &ValidacionArticulo::InsumoCodigo);
        fila({u"INSUMO_IDUnidad"_s}, &ValidacionArticulo::InsumoUnidad);
        fila({u"INSUMO_Cantidad"_s}, &ValidacionArticulo::InsumoCantidad);
        fila({u"IdUnidad"_s}, &ValidacionArticulo::Unidad);
        fila({u"UD_CPRA"_s, u"UD_STOCK"_s, u"UD_TTE"_s}, &ValidacionArticulo::UnidadCoeficiente);
        fila({u"IdCategoria"_s}, &ValidacionArticulo::Categoria);
        fila({u"PoliticaPrecios"_s}, &ValidacionArticulo::Politica);
        fila({u"TAREA_IDArticulo"_s}, &ValidacionArticulo::TareaCodigo);
        fila({u"TAREA_MINUTOS"_s}, &ValidacionArticulo::TareaMinutos);
        fila({u"TAREA_SEGUNDOS"_s}, &ValidacionArticulo::TareaSegundos);
        fila({u"UTILIDAD"_s}, &ValidacionArticulo::Utilidad);
        fila({u"CoefCpra"_s, u"CoefStk"_s, u"CoefTTe"_s}, &ValidacionArticulo::Coeficiente);
        fila({u"CoefEAN1"_s, u"CoefEAN2"_s, u"CoefEAN3"_s, u"CoefEAN4"_s}, &ValidacionArticulo::CoeficienteEan);
        fila({u"CodigoBarra"_s, u"CodigoBarraDun"_s, u"CodigoBarra1"_s, u"CodigoBarra2"_s, u"CodigoBarra3"_s,
              u"CodigoBarra4"_s},
             &ValidacionArticulo::CodigoBarra);
        QStringList descuentos;
        for (int k = 1; k <= 9; ++k)
            descuentos << u"DTO"_s + QString::number(k);
        for (int k = 1; k <= 3; ++k)
            descuentos << u"REC"_s + QString::number(k);
        fila(descuentos, &ValidacionArticulo::Descuento);
        fila({u"CodigoArtProveedor"_s}, &ValidacionArticulo::CodigoProveedor);
        fila({u"IdRubro"_s}, &ValidacionArticulo::Rubro);
        fila({u"NLCCuentaProveedor"_s}, &ValidacionArticulo::ProveedorNuevaLista);
        fila({u"IDFAMILIA"_s}, &ValidacionArticulo::Familia);
        fila({u"INSUMO_Descripcion"_s}, &ValidacionArticulo::InsumoDescripcion);
        fila({u"INSUMO_ClasePr"_s}, &ValidacionArticulo::InsumoClase);
        QStringList utilidades;
        for (int k = 1; k <= 8; ++k)
            utilidades << u"UTL_P"_s + QString::number(k);
        fila(utilidades, &ValidacionArticulo::UtilidadClase);
        // The boxes of the insurance panel (tab "Otras") are no item fields.
        fila({u"Proveedor"_s, u"Cpte_Sucursal"_s, u"cpte_numero"_s, u"cpte_letra"_s, u"FhAlta"_s, u"seguro"_s,
              u"Neto"_s},
             &ValidacionArticulo::SinRegla);
        return t;
    }();
    return tabla;
}

// Table A, the sale grid's editor by column title: the class names, the
// offer dates and the theoretical mark-up; other columns have no rule.
ValidacionArticulo::Regla ValidacionArticulo::reglaDeA(const QString& titulo) const
{
    for (const QString& clase : e_.NOM_PCLASE)
        if (igual(clase.trimmed(), titulo))
            return &ValidacionArticulo::CeldaPrecio;
    if (igual(titulo, u"Oferta_Desde"_s))
        return &ValidacionArticulo::OfertaDesde;
    if (igual(titulo, u"Oferta_Hasta"_s))
        return &ValidacionArticulo::OfertaHasta;
    if (igual(titulo, u"MKTEORICO"_s))
        return &ValidacionArticulo::MkTeorico;
    if (igual(titulo, QString::fromLatin1(kMkReal)))
        return &ValidacionArticulo::MkReal;
    return nullptr;
}

ValidacionArticulo::Fin ValidacionArticulo::rechaza(Llamada& ll, const QString& mensaje)
{
    e_.mError = true;
    ll.mensaje = mensaje;
    return Fin::Rechaza;
}

ResultadoValidacion ValidacionArticulo::CampoValida(const ControlValidado& control)
{
    QString dueno;
    const ResultadoValidacion r = validaRegla(control, dueno);
    const QString campo = control.dataField.trimmed();
    if (!r.rechazado) {
        if (e_.mRechazoAvisado.section(u'\n', 0, 0) == campo.toUpper())
            e_.mRechazoAvisado.clear();
        return r;
    }
    if (r.mensaje.isEmpty())
        return r;
    // A refusal belongs to the box whose text caused it; a refresh that
    // meets the same text there again has nothing new to tell.
    const bool propio = dueno.isEmpty() || igual(dueno, campo);
    const QString clave =
        (propio ? campo : dueno).toUpper() + u'\n' + (propio ? control.texto.trimmed() : c_.texto(dueno).trimmed());
    if (e_.mRefrescando && !e_.mGrabando && clave == e_.mRechazoAvisado)
        return {true, {}};
    e_.mRechazoAvisado = clave;
    return r;
}

ResultadoValidacion ValidacionArticulo::validaRegla(const ControlValidado& control, QString& dueno)
{
    e_.mError = false;
    const PerfilArticulo& p = e_.perfil();
    Llamada ll{control, p.campoTalCual ? control.dataField : control.dataField.trimmed(), control.texto.trimmed(), {}};
    QString leido;   // a cell editor's amount as it was read
    for (;;) {
        try {
            Fin fin = Fin::Acepta;
            if (igual(control.nombre, u"txtEditV"_s)) {
                if (const QString rechazo = importeCelda(e_, ll.campo, celdaFila(ll.campo), ll.valor);
                    !rechazo.isEmpty())
                    fin = rechaza(ll, rechazo);
                else if (const Regla r = reglaDeA(ll.campo))
                    fin = (this->*r)(ll);
                if (fin != Fin::Rechaza && !e_.mError && ll.valor != control.texto.trimmed())
                    leido = ll.valor;
            } else if (const QString rechazo = importeCaja(c_, e_, ll.campo, ll.valor); !rechazo.isEmpty()) {
                fin = rechaza(ll, rechazo);
            } else if (const QString falta = codigoInexistente(ll); !falta.isEmpty()) {
                // A typed code its table lacks goes no further: not into
                // the box's rule, not into the save.
                fin = rechaza(ll, falta);
            } else {
                for (const Fila& f : tablaB()) {
                    if (!f.nombres.contains(ll.campo, Qt::CaseInsensitive))
                        continue;
                    if (f.regla)
                        fin = (this->*f.regla)(ll);
                    break;
                }
                if (fin == Fin::Termina)
                    return {e_.mError, ll.mensaje};
                // The supplies' and tasks' editors take their amounts as
                // their rules read them, as the sale grid's editor does.
                if (fin != Fin::Rechaza && !e_.mError && ll.valor != control.texto.trimmed()
                    && (igual(control.nombre, u"TxtEdit2"_s) || igual(control.nombre, u"txtEdit3"_s)))
                    leido = ll.valor;
                if (fin != Fin::Rechaza && e_.mRevalidando) {
                    RecalculaPrecios();
                    ActualizaUtilidadVenta(ll.campo);
                }
            }
            if (fin != Fin::Rechaza && !e_.mError && !control.tag.trimmed().isEmpty() && !e_.mGrabando)
                v_.relacion(control);
            else if (fin == Fin::Rechaza && !control.tag.trimmed().isEmpty())
                v_.sinDescripcion(control);
            if (!e_.mError && !leido.isEmpty())
                return {false, ll.mensaje, leido};
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& ex) {
            const auto* formula = dynamic_cast<const ErrorFormula*>(&ex);
            const QString desc = formula ? formula->descripcion() : ModGlobal::DescripcionError(ex);
            const long numero = formula ? 5 : ModGlobal::NumeroError(ex);
            // The item card asks the operator: retry the rule, go on as if
            // it had passed, or leave with the value refused.  A message
            // already pending is shown instead of the failure.
            if (p.fallaConDialogo && ll.mensaje.isEmpty()) {
                const int r = Utilidades().MuestraError(int(std::max(1L, numero)), desc, 18, u"CampoValida"_s);
                if (r == Msg::Retry) {
                    e_.mError = false;
                    continue;
                }
                e_.mError = r != Msg::Ignore;
                return {e_.mError, {}};
            }
            // A box that holds no number fails the price chain of any field
            // recomputed after it: the refusal is told under that box.
            dueno = formula ? formula->campo() : QString();
            const QString campo = dueno.isEmpty() ? ll.campo : dueno;
            e_.mError = true;
            ll.mensaje = u"No se pudo validar el campo "_s + campo + u": "_s + desc;
            ModGlobal::AnotaError(numero, desc, u"CampoValida "_s + campo);
        }
        return {e_.mError, ll.mensaje};
    }
}

QString ValidacionArticulo::formatea(const Currency& valor) const
{
    return ModGlobal::FmtMoneda(Vb::CStr(valor), Vb::CInt(double(e_.mDecimales)), 0);
}

bool ValidacionArticulo::mantenerValores() const
{
    return c_.textoControl(u"ChkLimpiar"_s).trimmed() == u"1"_s;
}

// ---- the item code

ValidacionArticulo::Fin ValidacionArticulo::Codigo(Llamada& ll)
{
    const PerfilArticulo& p = e_.perfil();
    const bool ficha = p.codigoDeFicha;
    if (e_.mGrabando && ll.valor.isEmpty() && (ficha || !c_.texto(u"DESCRIPCION"_s).trimmed().isEmpty()))
        return rechaza(ll, kFaltaCodigo);
    if (ll.valor.isEmpty())
        return Fin::Termina;
    // The boxes of the item shown end before another one is looked up: an
    // answer that keeps their work keeps the item and refuses the code.
    if (!e_.mGrabando && !v_.cierraEditores(true)) {
        e_.mError = true;
        return Fin::Termina;
    }
    if (ficha) {
        // A size and colour variant's code is changed through its parent.
        const QStringList partes = ll.valor.split(u'|');
        if (partes.size() == 4)
            return rechaza(ll, u" CODIGO "_s + ll.valor + u" NO MODIFICABLE, SOLO PUEDE MODIFICAR EL CODIGO PRINCIPAL "_s
                                   + partes.first().trimmed());
    }

    // The item window pads the code before the look-up; the item card looks
    // the code up as typed and pads a code that matched nothing.
    const bool rellenar = e_.mRellenarCodigo && e_.mAnchoCodigo > 0;
    QString codigo = ll.valor;
    if (rellenar && !ficha) {
        codigo = RellenaCodigo(c_.texto(ll.campo).trimmed(), e_.mAnchoCodigo);
        c_.escribe(ll.campo, codigo);
    }
    c_.escribeEtiqueta(u"LblArt"_s, codigo);

    if (!e_.mRsArticulo)
        e_.mRsArticulo = std::make_shared<AdoRecordset>();
    const auto resuelve = [this](QString& buscado) {
        bool soloLectura = true, directo = false;
        QString desc, cuenta, unidad, lista, lote, tc;
        double cantidad = 0;
        Currency precio;
        short aviso = 0;
        return ModGlobal::ExisteArticulo(buscado, e_.mRsArticulo, soloLectura, directo, desc, cuenta, unidad, lista,
                                         cantidad, precio, lote, tc, aviso);
    };

    if (e_.mAlta && e_.mGrabando) {
        QString buscado = codigo;
        if (resuelve(buscado)) {
            e_.mCodigoDuplicado = true;
            return rechaza(ll, kDuplicado);
        }
    }

    QString buscado = codigo;
    if (resuelve(buscado)) {
        c_.escribeEtiqueta(u"LblArt"_s,
                           codigo + u" "_s + Utilidades::ValorCampoTexto(e_.mRsArticulo->value(u"Descripcion"_s)));
        e_.marcaEncontrado();
        if (!e_.mGrabando)
            v_.MostrarArticulo();
    } else if (e_.mGrabando && e_.mModificacion && !e_.mAlta) {
        // The item shown was deleted at another station while it was being
        // edited: it is still the stored item it was, never a new one, and
        // the save tells the clerk it is gone.
    } else {
        // Clearing the detail while saving would save an empty item: the
        // new-item steps belong to typing the code.
        if (!e_.mGrabando) {
            if (rellenar) {
                codigo = RellenaCodigo(c_.texto(ll.campo).trimmed(), e_.mAnchoCodigo);
                c_.escribe(ll.campo, codigo);
            }
            if (mantenerValores())
                operador().msgBox(kNuevo, Msg::Question | Msg::OkOnly, kTituloNuevo);
            v_.InicializaDetalle();
        }
        e_.marcaNuevo();
        if (ficha && !e_.mGrabando)
            c_.escribe(u"Descripcion"_s, RT_ARTICULOS::ObtieneDescripcionWS(codigo));
        // The save and the custom fields need the item table's columns.
        if (!e_.mRsArticulo->isOpen())
            v_.AbrirRecordset(e_.mTabla);
    }

    v_.DetalleOn(true);

    const QString enForma = Utilidades::FormateaCodigo(c_.texto(ll.campo).trimmed(), 25);
    if (ModGlobal::gDB().ExisteEnTabla(u"V_TA_DEPOSITO_MM"_s, enForma, u"IdArticulo"_s, nullptr, 8, QString(), true)) {
        c_.habilita(u"PuntoPedido"_s, false);
        c_.habilita(u"PuntoMaximo"_s, false);
    }
    if (ficha && !e_.mGrabando)
        e_.mIdArticuloLista = Utilidades::FormateaCodigo(c_.texto(u"IdArticulo"_s), 25);

    PoliticaEnabled(e_.PoliticaVigente(c_.texto(u"PoliticaPrecios"_s)));

    if (ficha) {
        RecalculaPrecios(false);
    } else if (v_.subTab() == 1 && e_.mModificacion && !e_.mGrabando) {
        v_.DatosTab1();
        v_.CalculaCostoConInsumos(false);
        v_.Enfocar(u"TASAIVA"_s);
    } else if (e_.mAlta && !e_.mGrabando) {
        v_.muestraSubTab(0);
    }

    const bool rapida = codigo.size() > p.largoAltaRapida && (!p.altaRapidaConServicio || !e_.mURLWSArticulos.isEmpty());
    if (rapida && e_.mAlta && !e_.mGrabando) {
        const Lanzadores::ResultadoAltaRapida r = Lanzadores::altaRapida()(false, codigo);
        if (r.pAceptar && !r.CodArtNuevo.isEmpty()) {
            c_.escribe(u"Idarticulo"_s, r.CodArtNuevo);
            v_.Enfocar(u"Descripcion"_s);
            v_.validaCampo(u"Idarticulo"_s);
        }
    }
    return Fin::Acepta;
}
