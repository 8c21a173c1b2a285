#include "item/comandosarticulo.h"

#include "item/grabacionarticulo.h"

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "core/stock.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/estadoarticulo.h"
#include "item/planilla.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/visor.h"
#include "printing/reports/motor.h"
#include "replication/frmconfirmar.h"
#include "session/modglobal_sesion.h"

#include <QLabel>

namespace {

struct Salida {};

// One step of a command under the handler's error dialog.
template <typename F>
void paso(F&& f)
{
    ModGlobal::EjecutaPaso<Salida>(f, [](long numero, const QString& descripcion) {
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, QStringLiteral("UtilVel1_Click"));
    });
}

// The confirmation window of the replication module.
class ConfirmacionVentana final : public ConfirmacionCosto {
public:
    bool prepara(bool insumos, const QString& codigo, const QString& titulo, const QString& monedaOriginal,
                 const QString& monedaCompuestos) override
    {
        w_.Insumos = insumos;
        w_.codigoArticulo = codigo;
        w_.monedaCompuestos = monedaCompuestos;
        w_.LblTitulo->setText(titulo);
        w_.Carga();
        w_.pMonedaOriginal = monedaOriginal;
        return w_.HayDatos;
    }
    void muestra() override { w_.Muestra(); }
    bool cancelado() const override { return w_.gCancelo; }
    void difiere() override { w_.aplicarDespues = true; }
    void aplica() override { w_.Aplica(); }

private:
    FrmConfirmar w_;
};

// Clears mGrabando however GRABAR ends.
struct FinGrabacion {
    EstadoArticulo& e;
    ~FinGrabacion() { e.mGrabando = false; }
};

}  // namespace

FabricaConfirmacion& fabricaConfirmacionCosto()
{
    static FabricaConfirmacion f = [] { return std::make_unique<ConfirmacionVentana>(); };
    return f;
}

MuestraPlanilla& muestraPlanillaArticulos()
{
    static MuestraPlanilla f = [](const QString& sql, const QString& conexion, const QString& titulo,
                                  const QString& entidad) {
        Planilla::instalaFuenteVisor();
        Visor::MuestraConsulta(sql, conexion, titulo, entidad);
    };
    return f;
}

ImprimeArticulo& imprimeReporteArticulo()
{
    static ImprimeArticulo f = [](const QString& codigo) {
        ModGlobal::gReportes().ImprimeReporte(
            QStringLiteral("Articulo.rpt"), {QString(), QString()},
            QStringLiteral("{V_TARMENO.IdArticulo}='") + Utilidades::FormateaCodigo(codigo, 25) + QStringLiteral("'"),
            ModGlobal::gDSN, {}, {}, {}, {}, {}, QStringLiteral("PreciosHistoricos"), QStringLiteral("Saldos"),
            QStringLiteral("Lista de Precios"));
    };
    return f;
}

std::function<QString()>& proximoCodigoLibre()
{
    static std::function<QString()> f = [] { return Stock::ProximoCodigoLibre(); };
    return f;
}

QString TituloCambioCosto(const QString& codigo)
{
    return QStringLiteral("El cambio en el Costo del Articulo ") + codigo.trimmed()
        + QStringLiteral(" afecta el costo de los siguientes articulos:");
}

bool ConfirmaCambioCosto(bool insumos, const QString& codigo, const QString& monedaOriginal,
                         const QString& monedaCompuestos)
{
    std::unique_ptr<ConfirmacionCosto> c = fabricaConfirmacionCosto()();
    if (!c || !c->prepara(insumos, codigo, TituloCambioCosto(codigo), monedaOriginal, monedaCompuestos))
        return false;
    c->muestra();
    return c->cancelado();
}

bool CambioCostoAlcanzaOtros(const QString& codigo, const QString& monedaOriginal, const QString& monedaCompuestos)
{
    for (const bool insumos : {false, true}) {
        std::unique_ptr<ConfirmacionCosto> c = fabricaConfirmacionCosto()();
        if (c && c->prepara(insumos, codigo, TituloCambioCosto(codigo), monedaOriginal, monedaCompuestos))
            return true;
    }
    return false;
}

QString AvisoCostoEnBorrador(const QString& codigo)
{
    return QStringLiteral("El nuevo costo del articulo ") + codigo.trimmed()
        + QStringLiteral(" queda en el borrador: los articulos compuestos y las cotizaciones que lo usan se "
                         "actualizaran cuando se aplique el borrador.");
}

ComandosArticulo::Comando ComandosArticulo::comando(const QString& tag)
{
    const QString t = tag.toUpper();
    const auto es = [&](const char* c) { return t.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; };
    if (es("Carga Rapida") || es("CARGARAPIDA"))
        return Comando::CargaRapida;
    if (es("NUEVO"))
        return Comando::Nuevo;
    if (es("BORRAR"))
        return Comando::Borrar;
    if (es("GRABAR"))
        return Comando::Grabar;
    if (es("PLANILLA"))
        return Comando::Planilla;
    if (es("CONSULTAR"))
        return Comando::Consultar;
    if (es("REPORTE"))
        return Comando::Reporte;
    if (es("CERRAR"))
        return Comando::Cerrar;
    if (es("CANCELAR"))
        return Comando::Cancelar;
    if (es("TALLES"))
        return Comando::Talles;
    return Comando::Ninguno;
}

void ComandosArticulo::ejecuta(const QString& tag)
{
    EstadoArticulo& e = v_.estado();
    e.pCancelar = false;
    e.pAceptar = false;
    try {
        switch (comando(tag)) {
        case Comando::CargaRapida:
            paso([&] { v_.CmdBaseMaestra(); });
            break;
        case Comando::Nuevo:
            nuevo();
            break;
        case Comando::Borrar:
            borrar();
            break;
        case Comando::Grabar:
            grabar();
            break;
        case Comando::Planilla:
            paso([&] {
                muestraPlanillaArticulos()(QStringLiteral("SELECT * FROM vt_pl_articulos"),
                                           ModGlobal::gDB().gConnString, QStringLiteral("Artículos"),
                                           e.perfil().entidadPlanilla);
            });
            break;
        case Comando::Consultar:
            paso([&] { v_.ConsultaCampo(); });
            break;
        case Comando::Reporte:
            if (e.perfil().reporteArticulo) {
                paso([&] { imprimeReporteArticulo()(v_.textoCampo(QStringLiteral("IdArticulo"))); });
                break;
            }
            operador().msgBox(QStringLiteral("Opcion no habilitada!!"), int(Msg::OkOnly) | int(Msg::Information),
                              QStringLiteral("Atencion"));
            break;
        case Comando::Cerrar:
            cerrar();
            break;
        case Comando::Cancelar:
            cancelar();
            break;
        case Comando::Talles:
            paso([&] { v_.CmdTalles(); });
            break;
        case Comando::Ninguno:
            break;
        }
    } catch (const Salida&) {
        // The operator left the command at the error dialog.
    }
}

void ComandosArticulo::nuevo()
{
    EstadoArticulo& e = v_.estado();
    paso([&] { v_.Inicializa(); });
    e.marcaAlta();
    paso([&] { v_.escribeCodigo(proximoCodigoLibre()()); });
    paso([&] { v_.seleccionaCodigo(); });
}

void ComandosArticulo::borrar()
{
    EstadoArticulo& e = v_.estado();
    // Draft mode stores price drafts only: it deletes nothing, so it asks
    // nothing either.
    if (e.pBorrador && e.perfil().borradorSoloBase) {
        operador().msgBox(QStringLiteral("En modo borrador no se borran articulos: solo se graban los borradores "
                                         "de precios."),
                          int(Msg::OkOnly) | int(Msg::Information), e.perfil().tituloBaja);
        return;
    }
    const int r = operador().msgBox(QStringLiteral("Confirma la baja de este registro?"),
                                    int(Msg::YesNo) | int(Msg::Exclamation) | int(Msg::DefaultButton2),
                                    e.perfil().tituloBaja);
    if (r != Msg::Yes)
        return;
    const bool alta = e.mAlta;
    const bool modificacion = e.mModificacion;
    e.marcaBaja();
    // mError must tell this deletion's outcome, not an earlier failure's.
    e.mError = false;
    e.mBajaSuspendida = false;
    e.mAvisoBaja.clear();
    paso([&] { v_.GrabarArticulo(); });
    if (e.mError) {
        // A refused deletion leaves the window as it was: the item shown is
        // still the one being edited.
        e.mBaja = false;
        e.mAlta = alta;
        e.mModificacion = modificacion;
        return;
    }
    if (e.mBajaSuspendida)
        operador().msgBox(e.mAvisoBaja, int(Msg::OkOnly) | int(Msg::Information), e.perfil().tituloBaja);
    paso([&] { v_.Inicializa(); });
    paso([&] { v_.seleccionaCodigo(); });
}

bool ComandosArticulo::confirmaCosto(bool insumos)
{
    EstadoArticulo& e = v_.estado();
    bool cancelado = false;
    paso([&] {
        cancelado = ConfirmaCambioCosto(insumos, v_.textoCampo(QStringLiteral("IdArticulo")), e.mMonedaOriginal,
                                        v_.codigoMoneda());
    });
    return cancelado;
}

void ComandosArticulo::avisaCostoEnBorrador()
{
    EstadoArticulo& e = v_.estado();
    paso([&] {
        const QString codigo = v_.textoCampo(QStringLiteral("IdArticulo"));
        if (CambioCostoAlcanzaOtros(codigo, e.mMonedaOriginal, v_.codigoMoneda()))
            operador().msgBox(AvisoCostoEnBorrador(codigo), int(Msg::OkOnly) | int(Msg::Information),
                              QStringLiteral("Aviso al Operador"));
    });
}

void ComandosArticulo::grabar()
{
    EstadoArticulo& e = v_.estado();
    const bool ficha = e.perfil().cotizacionesAntesDeGrabar;
    e.pAceptar = !ficha;
    e.mGrabando = true;
    e.mLimpiarInexistente = false;
    FinGrabacion fin{e};
    bool valido = false;
    paso([&] { valido = v_.DatosValidos(); });
    if (valido && !e.mError) {
        if (ficha)
            grabaFicha();
        else
            grabaVentana();
    }
    e.mGrabando = false;
    // The item was deleted at another station and the clerk chose to
    // clear the window.
    if (e.mLimpiarInexistente) {
        e.mLimpiarInexistente = false;
        paso([&] { v_.Inicializa(); });
        paso([&] { v_.seleccionaCodigo(); });
    }
    paso([&] { v_.muestraPrimeraPestana(); });
}

// The item window's save: a changed cost (as shown rounded) is confirmed
// for the quotations and the composites after a save without error; in
// draft mode they are left as they are until the draft is applied, and
// the operator is told so.
void ComandosArticulo::grabaVentana()
{
    EstadoArticulo& e = v_.estado();
    bool cambioCosto = false;
    paso([&] {
        // As the save decides: a cost shown rounded is no change.
        cambioCosto = GrabacionArticulo::ValorCambiado(
            v_.textoCampo(QStringLiteral("Costo")), e.mCostoOriginal,
            GrabacionArticulo::DecimalesMostrados(QStringLiteral("Costo"), int(e.mDecimales)));
    });
    // A composites' pass of this item that a lost session stopped is
    // offered again, changed cost or not.
    const bool paseDetenido = RT_ARTICULOS::PaseCompuestosDetenido(v_.textoCampo(QStringLiteral("IdArticulo")));
    paso([&] { v_.GrabarArticulo(); });
    // A failed save keeps the window as it is: nothing is confirmed
    // nor cleared, so the operator's edits are not lost.
    if (!e.mError) {
        if (cambioCosto && e.pBorrador) {
            avisaCostoEnBorrador();
        } else if (cambioCosto) {
            confirmaCosto(false);
            confirmaCosto(true);
        } else if (paseDetenido && !e.pBorrador) {
            confirmaCosto(true);
        }
        if (e.pLlamadaInterna) {
            e.pAceptar = true;
            paso([&] { v_.FormUnload(); });
        } else {
            const bool eraAlta = e.mAlta;
            paso([&] { v_.Inicializa(); });
            if (eraAlta)
                paso([&] { v_.escribeCodigo(proximoCodigoLibre()()); });
            paso([&] { v_.seleccionaCodigo(); });
            e.pAceptar = true;
        }
    }
}

// The item card's save: a cost that differs from the loaded one (in draft
// mode it waits in the draft, and the operator is told so once saved) is
// confirmed for the quotations that use the item before the
// save, and a refusal there stops it; the quotations consented to are
// written once the save has committed, then the composites that use the
// item are confirmed.  A failed save keeps the card as it is and writes no
// quotation.
void ComandosArticulo::grabaFicha()
{
    EstadoArticulo& e = v_.estado();
    bool cambioCosto = false;
    paso([&] { cambioCosto = e.mCostoOriginal != Utilidades::TextoACur(v_.textoCampo(QStringLiteral("Costo"))); });
    // In draft mode the new cost waits in the draft: nothing is confirmed,
    // and once saved the operator is told, as in the item window.
    const bool costoEnBorrador = cambioCosto && e.pBorrador;
    if (e.pBorrador)
        cambioCosto = false;
    std::unique_ptr<ConfirmacionCosto> cotizaciones;
    bool rechazado = false;
    if (cambioCosto)
        paso([&] {
            cotizaciones = fabricaConfirmacionCosto()();
            if (!cotizaciones)
                return;
            cotizaciones->difiere();
            const QString codigo = v_.textoCampo(QStringLiteral("IdArticulo"));
            if (!cotizaciones->prepara(false, codigo, TituloCambioCosto(codigo), e.mMonedaOriginal,
                                       v_.codigoMoneda())) {
                cotizaciones.reset();
                return;
            }
            cotizaciones->muestra();
            rechazado = cotizaciones->cancelado();
        });
    // (a composites' pass of this item that a lost session stopped is
    // offered again, changed cost or not)
    const bool paseDetenido =
        !e.pBorrador && RT_ARTICULOS::PaseCompuestosDetenido(v_.textoCampo(QStringLiteral("IdArticulo")));
    if (!rechazado)
        paso([&] { v_.GrabarArticulo(); });
    if (!rechazado && !e.mError) {
        if (cotizaciones)
            paso([&] { cotizaciones->aplica(); });
        if (cambioCosto || paseDetenido)
            confirmaCosto(true);
        if (costoEnBorrador)
            avisaCostoEnBorrador();
        e.pAceptar = true;
        if (e.pLlamadaInterna) {
            paso([&] { v_.FormUnload(); });
        } else {
            paso([&] { v_.Inicializa(); });
            paso([&] { v_.seleccionaCodigo(); });
        }
    }
}

void ComandosArticulo::cerrar()
{
    EstadoArticulo& e = v_.estado();
    // Closing the window drops typed work only on the clerk's Yes.
    if (!DejaArticulo(v_))
        return;
    paso([&] { v_.FormUnload(); });
    e.pCancelar = true;
    e.pAceptar = false;
}

bool ConfirmaAbandono()
{
    return operador().msgBox(QStringLiteral("¿Realmente desea abandonar la carga de datos?"),
                             int(Msg::YesNo) | int(Msg::Question) | int(Msg::DefaultButton2),
                             QStringLiteral("Aviso al Operador"))
           == Msg::Yes;
}

bool DejaArticulo(VentanaComandos& v, bool siempre)
{
    // The question that abandons the whole edit covers the cell boxes too.
    if (siempre || v.hayEdicion()) {
        if (!ConfirmaAbandono()) {
            v.vuelveAEditar();
            return false;
        }
        v.cierraEditores(false);
        return true;
    }
    return v.cierraEditores(true);
}

void ComandosArticulo::cancelar()
{
    EstadoArticulo& e = v_.estado();
    if (!DejaArticulo(v_, e.perfil().preguntaAlCancelar))
        return;
    if (e.pLlamadaInterna) {
        e.pAceptar = false;
        e.pCancelar = true;
        paso([&] { v_.FormUnload(); });
        return;
    }
    paso([&] { v_.Inicializa(); });
    paso([&] { v_.seleccionaCodigo(); });
    e.mGrabando = false;
}
