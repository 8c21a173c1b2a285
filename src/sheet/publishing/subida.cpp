// The upload procedure: which steps run for a mode and a catalogue, the
// cancel request and the result.

#include <QCoreApplication>

#include "core/modglobal_cfg.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "sheet/publishing/pasotabla.h"
#include "ui/dll_display.h"

namespace QOLMySQL {

namespace {

const QString kTituloCartel = QStringLiteral("Enviando informacion");

// A piece of the procedure outside the table steps, under its error dialog.
template <typename F>
void paso(F&& f)
{
    ModGlobal::EjecutaPaso<Abandono>(std::forward<F>(f), MuestraError);
}

// The catalogue run: the window's caption, whether the suite has the
// store's point-of-sale row, and the catalogue step.
void corridaCatalogo(Subida& s)
{
    if (s.ventana)
        paso([&] { s.ventana->LblGrabado(QStringLiteral("PREPARANDO INFORMACIÓN DE CATÁLOGO N° ") + s.catalogo); });
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM V_TA_TPV WHERE PUERTO='3306'"), rs);
    s.tpvTienda = rs.isOpen() && !rs.BOF();
    rs.Close();
    EnviaCatalogo(s);
}

void corridaTablas(Subida& s, QString& lista)
{
    if (lista.isEmpty()) {
        paso([&] { lista = ModGlobal::Cfg(QStringLiteral("IDLISTA_ENVIAR_WEB"), QStringLiteral("DATOS")); });
        s.lista = lista;
    }
    EnviaRubros(s);
    EnviaVendedores(s);
    EnviaClientes(s);
    EnviaArticulos(s);
    EnviaPrecios(s);
}

}  // namespace

bool Resultado::sinFallas() const
{
    if (fin != Completa)
        return false;
    for (const ResultadoTabla& t : tablas)
        if (t.fallidas > 0 || !t.confirmada)
            return false;
    return true;
}

QStringList Resultado::Fallas() const
{
    QStringList lineas;
    // A table whose transaction did not commit kept none of what was sent
    // (the store's previous rows stay): say so, not how many were refused.
    for (const ResultadoTabla& t : tablas) {
        if (t.fallidas == 0)
            continue;
        if (t.confirmada)
            lineas << QStringLiteral("%1: %2 filas (%3)").arg(t.tabla).arg(t.fallidas).arg(t.primerError);
        else if (t.total > 0)
            lineas << QStringLiteral("%1: no se guardo ninguna de sus %2 filas (%3)")
                          .arg(t.tabla)
                          .arg(t.total)
                          .arg(t.primerError);
        else
            lineas << QStringLiteral("%1: no se guardo ninguna fila (%2)").arg(t.tabla, t.primerError);
    }
    return lineas;
}

const ResultadoTabla* Resultado::tabla(const QString& nombre) const
{
    for (const ResultadoTabla& t : tablas)
        if (t.tabla == nombre)
            return &t;
    return nullptr;
}

void PreguntaCancelar(Subida& s)
{
    Dll_Display& cartel = ModGlobal::gDisplay();
    cartel.CartelCerrar();
    if (operador().msgBox(QStringLiteral("Seguro de cancelar"), int(Msg::YesNo) | Msg::Question, QStringLiteral("Atencion"))
        == Msg::Yes)
        throw Cancelacion{};
    // The run goes on: its busy window again, so that it can still be
    // followed and cancelled.
    if (!s.modoVentana())
        cartel.CartelInicio(kTituloCartel, true);
    cartel.CartelMostrar(s.cancelado, QVariant(QString()));
}

Resultado EnviaInformacionWeb(const QString& catalogo, VentanaSubida* ventana, const QString& modo, int indice,
                              QString& lista)
{
    Subida s;
    s.catalogo = catalogo.trimmed();
    s.ventana = ventana;
    s.modo = modo;
    s.indice = indice;
    s.lista = lista;
    try {
        if (modo.isEmpty())
            ModGlobal::gDisplay().CartelInicio(kTituloCartel, true);
        if (modo == QLatin1String("rubros"))
            EnviaRubros(s);
        else if (modo == QLatin1String("clientes"))
            EnviaClientes(s);
        else if (modo == QLatin1String("articulos"))
            EnviaArticulos(s);
        else if (modo == QLatin1String("precios"))
            EnviaPrecios(s);
        else if (s.catalogo.isEmpty())
            corridaTablas(s, lista);
        else
            corridaCatalogo(s);
    } catch (const Cancelacion&) {
        s.resultado.fin = Resultado::Cancelada;
    } catch (const Abandono&) {
        s.resultado.fin = Resultado::Abandonada;
    }
    return s.resultado;
}

}  // namespace QOLMySQL
