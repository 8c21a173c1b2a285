/*
 * Holds behaviour of the item window as free functions that receive the controls, the shared
 * EstadoArticulo and callbacks for what only the window can do. Keys, look-ups and focus changes
 * arrive here, validation runs through the callback, and the outcome is left in estado.mError,
 * which decides whether the focus moves on. Profile flags select the variants. The rest fills
 * combos and grids, empties or locks the detail, and shows or closes the window. Preparation comes
 * before loading, and the item's recordset must be open before the boxes take their column rules
 * from it.
 */
#include "itemwindow/ventanacomun.h"

#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QAbstractButton>
#include <QLabel>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>
#include <QTabWidget>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/grillalogica.h"
#include "controls/toolbar/utilvel.h"
#include "controls/grid/vldbgrid.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/codigolibre.h"
#include "item/configventanaarticulo.h"
#include "item/entradaarticulo.h"
#include "item/historialprecios.h"
#include "item/estadoarticulo.h"
#include "item/planilla.h"
#include "item/presentacionarticulo.h"
#include "item/relaciones.h"
#include "lookup/def_qconsulta.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "platform/utilidades.h"
#include "core/modglobal.h"
#include <QCheckBox>
#include "platform/operador.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "session/modglobal_sesion.h"
#include "ui/activacion.h"
#include "ui/dll_display.h"

namespace VentanaComun {

// Widths are given as a number of letters X and multiplied by 15 for setColWidth: 10 letters of 8
// pixels give 80 * 15 = 1200. anchosX must hold at least columnas entries, while a missing heading
// just gives an empty title.
void PreparaGrilla(FlexGrid* g, const QStringList& encabezados, const int* anchosX, int columnas)
{
    g->Clear();
    // Row 0 is for the headings, and one blank row stays below them while there is no data.
    g->setRows(2);
    g->setCols(columnas);
    for (int c = 0; c < columnas; ++c) {
        g->setColWidth(c, g->fontMetrics().horizontalAdvance(QString(anchosX[c], u'X')) * 15);
        g->setTextMatrix(0, c, encabezados.value(c));
    }
}

// Runs the search with a notice on screen. On each progress call the notice can set cancelado, and
// the callback then returns false to the search. The optional result is passed on as it came, so
// an empty one means there is no code to propose.
std::optional<QString> BuscaCodigoConCartel(
    BuscadorCodigoLibre& buscador, const std::function<std::optional<QString>(BuscadorCodigoLibre&)>& busqueda)
{
    // The notice takes the activation while it is up and hands it back to
    // the window it was opened from when it closes.
    Dll_Display& cartel = ModGlobal::gDisplay();
    cartel.CartelInicio(QStringLiteral("Buscando Numero disponible"), true);
    // Gives the notice a chance to paint before the search occupies the thread.
    QApplication::processEvents();
    buscador.avance = [&cartel](const QString& anterior, const QString& actual) {
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, QVariant(anterior), QVariant(actual));
        return !cancelado;
    };
    const std::optional<QString> codigo = busqueda(buscador);
    cartel.CartelCerrar();
    return codigo;
}

// The search comes first and the clearing second: when no code is found the window keeps what it
// shows. The code is written after the clearing, which could otherwise wipe it.
void ProponeCodigoLibre(QLineEdit* codigo, const std::function<void()>& limpia,
                        const std::function<std::optional<QString>()>& busca)
{
    const std::optional<QString> libre = busca();
    if (!libre)
        return;
    limpia();
    codigo->setText(*libre);
    // The code box's window is the active one when this returns, whatever
    // was active when the search began or opened during it: the clerk types
    // over the proposed code at once.
    Activacion::Activa(codigo);
    codigo->setFocus();
    codigo->selectAll();
}

// The grid is laid out before the query, so a failure or an item without history still leaves the
// headings over a blank row. The widths and the row source are chosen by the same flag and must
// match.
void CargaHistorialPrecios(FlexGrid* g, const EstadoArticulo& estado, const QString& codigo)
{
    const bool talCual = estado.perfil().historialTalCual;
    const auto& anchos = talCual ? HistorialPrecios::AnchosXTalCual() : HistorialPrecios::AnchosX();
    PreparaGrilla(g, HistorialPrecios::Encabezados(estado.NOM_PCLASE), anchos.data(), HistorialPrecios::kColumnas);
    std::vector<QStringList> filas;
    try {
        filas = talCual ? HistorialPrecios::FilasTalCual(ModGlobal::gDB(), codigo)
                        : HistorialPrecios::Filas(ModGlobal::gDB(), codigo);
    } catch (const std::exception&) {
        return;   // the data layer has reported it; the headings stay
    }
    if (filas.empty())
        return;
    // One row more than the data, for the headings: 3 price records give 4 rows, and record 0 goes
    // to row 1.
    g->setRows(int(filas.size()) + 1);
    for (size_t i = 0; i < filas.size(); ++i)
        for (int c = 0; c < HistorialPrecios::kColumnas; ++c)
            g->setTextMatrix(int(i) + 1, c, filas[i].value(c));
}

// Turns a control into plain data, so that the field rules need no widgets. For a control that is
// not a line edit the text is left at its default.
ControlValidado DescribeControl(QWidget* campo)
{
    ControlValidado c;
    c.nombre = campo->objectName();
    c.dataField = Controles::DataField(campo);
    c.tag = Controles::Tag(campo);
    if (const auto* caja = qobject_cast<const QLineEdit*>(campo))
        c.texto = caja->text();
    // Stored as an untyped pointer and cast back to QWidget by the window's relacion, so what goes
    // in here must be a QWidget pointer. It is not guarded and holds only while the control lives.
    c.origen = campo;
    return c;
}

// Fills the three combos and the window's copies of the size and colour lists. Database messages
// are silenced only around the load. A list that could not be obtained leaves its combo and its
// copy as they were.
void LlenaTallesColores(QComboBox* talle, QComboBox* color, QComboBox* sexo, QStringList& talles,
                        QStringList& colores, bool lados)
{
    ModGlobal::gDB().SinMensajes = true;
    const PresentacionArticulo::ListasTalles l = PresentacionArticulo::CargaTallesColores(ModGlobal::gDB());
    ModGlobal::gDB().SinMensajes = false;
    auto llena = [](QComboBox* combo, QStringList& guardada, const std::optional<QStringList>& lista) {
        if (!lista)
            return;
        // The copy keeps the closing element that the combo leaves out: a list of 4 elements shows
        // 3 entries, so positions in combo and copy still agree.
        guardada = *lista;
        combo->clear();
        // The closing empty element is not listed.
        combo->addItems(lista->mid(0, std::max<qsizetype>(0, lista->size() - 1)));
    };
    llena(talle, talles, l.talles);
    llena(color, colores, l.colores);
    sexo->clear();
    sexo->addItems(PresentacionArticulo::EntradasSexo(lados));
    // The first entry is selected, or none (-1) when the combo is empty.
    for (QComboBox* c : {talle, color, sexo})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

// Describes the control, applies the rules, records the outcome in estado.mError and, if there is
// a message, shows it and brings the box back. Returns true when no error stands. With alSalir the
// box is already losing the focus, so its return is put off until that move is over.
bool CampoValida(QWidget& ventana, EstadoArticulo& estado, QWidget* campo,
                 const std::function<ResultadoValidacion(const ControlValidado&)>& reglas,
                 const std::function<void()>& aceptado, bool alSalir)
{
    // A box refused on leaving, on its way back into sight: the move that
    // left it may leave it again meanwhile; it stays refused, unasked.
    static QPointer<QWidget> volviendo;
    estado.mError = false;
    if (!campo)
        return true;
    // Leaving the same box again while its return is pending is refused at once, without running
    // the rules or showing the message a second time.
    if (alSalir && volviendo == campo) {
        estado.mError = true;
        return false;
    }
    // Rules and message box can run other code that destroys the control; the guarded pointer then
    // reads null and the focus steps are skipped.
    const QPointer<QWidget> control(campo);
    const ResultadoValidacion r = reglas(DescribeControl(campo));
    const bool acumula = estado.perfil().errorAcumulado;
    // With errorAcumulado an error raised by nested steps while the rules ran survives an
    // acceptance here; without it only this validation's own result counts. It is a lambda because
    // the outcome has to be set again after the tabs are shown.
    const auto resultado = [&] { estado.mError = (acumula && estado.mError) || r.rechazado; };
    resultado();
    // A cell editor takes its amount as it was read, before its text goes
    // into the cell.
    if (!estado.mError && !r.texto.isEmpty())
        if (auto* caja = qobject_cast<QLineEdit*>(campo); caja && caja->text() != r.texto)
            caja->setText(r.texto);
    // Runs only for an accepted control, and before any message, so the window can record the item
    // as it stands at that moment.
    if (!estado.mError && aceptado)
        aceptado();
    // A rejection without a message ends here as well: the caller gets false, and neither focus
    // nor tab changes.
    if (r.mensaje.isEmpty())
        return !estado.mError;
    operador().msgBox(r.mensaje, Msg::Information | Msg::OkOnly, Relaciones::kTituloAviso);
    if (alSalir && r.rechazado) {
        const QPointer<QWidget> v(&ventana);
        volviendo = control;
        // A zero timer fires once the current focus change has been dealt with; setting the focus
        // inside it would be undone by the move in progress. The control is the timer's context,
        // so nothing runs if it is destroyed first.
        QTimer::singleShot(0, control, [v, control] {
            // Showing its tab may put the focus elsewhere first (the tab's
            // own first box): the box stays refused until it is back.
            if (v && control && control->isEnabled() && !control->isHidden()) {
                MuestraPestanas(*v, control);
                control->setFocus();
            }
            // Ends the pending state even when the box could not be focused; otherwise its next
            // validation on leaving would be refused without asking the rules.
            volviendo.clear();
        });
        return !estado.mError;
    }
    // isHidden is used, not isVisible: a box on a tab that is not in front is invisible but not
    // hidden itself, and such a box must still be brought up.
    if (control && control->isEnabled() && !control->isHidden()) {
        // The box is brought into sight, on whatever tab it lies: the
        // operator sees what the message names.  What the tabs do on
        // showing does not change this validation's outcome.
        MuestraPestanas(ventana, control);
        control->setFocus();
        // A refused text is selected, as on entering the box, also when the
        // box never lost the focus: the next entry replaces it.
        if (auto* caja = qobject_cast<QLineEdit*>(control.data()); caja && r.rechazado)
            caja->setSelection(0, EntradaArticulo::LargoSeleccion(caja->text()));
        // Showing a tab can start another validation, which resets mError; this puts back the
        // outcome of the present one.
        resultado();
    }
    return !estado.mError;
}

// Key handling of a bound box: the search box learns the text as it was before the key, then the
// rules decide whether this key validates the field, and the focus advances only if field and
// mError allow it.
void TeclaEnCaja(QLineEdit* caja, int& KeyCode, EstadoArticulo& estado, BusquedaCodigo* busqueda, UtilVel* barra,
                 const std::function<void()>& valida)
{
    busqueda->CodigoAnt = caja->text();
    const QString campo = Controles::DataField(caja);
    if (EntradaArticulo::ValidaConTecla(campo, Controles::EsTeclaDeAvance(KeyCode), estado.perfil())) {
        valida();
        if (EntradaArticulo::AvanzaTrasValidar(campo, estado.mError))
            Controles::AvanzaFoco(KeyCode, caja);
    }
    // "Consultar" follows the box that has the focus: when the key moved it
    // (Enter to the next box, Esc clearing the window into the code box),
    // the box it went to has set it on entering.
    if (caja->window()->focusWidget() == caja)
        barra->setConsultaEnabled(EntradaArticulo::ConsultaHabilitada(Controles::Tag(caja)));
}

namespace {

// Only line edits receive the text; for another kind of control this does nothing.
void escribeVentanaComun(QWidget* control, const QString& texto)
{
    if (auto* caja = qobject_cast<QLineEdit*>(control))
        caja->setText(texto);
}

// What a chosen value does to the control: a bound box validates it as
// Enter would; the grid editors get Enter through their own key handling.
void confirmaVentanaComun(QWidget* control, const CampoConsultado& c)
{
    const QString nombre = control->objectName();
    if (nombre.compare(QLatin1String("txtFields"), Qt::CaseInsensitive) == 0) {
        if (c.enter)
            c.enter(control);
    } else if (nombre.compare(QLatin1String("TxtEdit2"), Qt::CaseInsensitive) == 0
               || nombre.compare(QLatin1String("txtEdit3"), Qt::CaseInsensitive) == 0) {
        // The editor must be visible and focused first, as it would be when the clerk pressed
        // Enter in it. sendEvent delivers at once, which is why the event can live on the stack.
        control->setVisible(true);
        control->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(control, &enter);
    }
}

}  // namespace

// Opens the look-up that belongs to the control's tag. Most kinds leave the choice in valor and
// share the ending below, which writes and confirms it; families and categories finish on their
// own. A control without a look-up is left alone, though the open search boxes have been hidden by
// then.
void ConsultaCampo(EstadoArticulo& estado, const CampoConsultado& c)
{
    for (QWidget* b : c.busquedas)
        if (b)
            b->hide();
    QWidget* control = c.control;
    if (!control)
        return;
    const QString tag = Controles::Tag(control).trimmed();
    auto* caja = qobject_cast<QLineEdit*>(control);
    const QString texto = caja ? caja->text() : QString();
    Lib_ClsCons3& consulta = ModGlobal::gConsulta();
    const Relaciones::Consulta tipo = Relaciones::ConsultaPara(tag, estado.perfil());
    QString valor;
    switch (tipo) {
    case Relaciones::Consulta::Ninguna:
        return;
    case Relaciones::Consulta::Fecha: {
        // A cancelled picker leaves the field alone (the last date picked
        // stays for the next look-up).
        QString propia;
        // The caller's date is used by reference when there is one, so the picker opens on the
        // last choice and updates it; otherwise a local string serves for this call only.
        QString& fecha = c.fechaElegida ? *c.fechaElegida : propia;
        if (!Utilidades::EligeFecha(fecha))
            return;
        valor = fecha;
        break;
    }
    case Relaciones::Consulta::Familias: {
        consulta.CampoDevuelto = QStringLiteral("IDFAMILIA");
        QString sql = Relaciones::kSentenciaFamilias;
        consulta.ConsultaSearch(sql, nullptr, QString(), nullptr, nullptr, QString(), true);
        const QString familia = consulta.ValorDevuelto.toString().trimmed();
        if (familia.isEmpty())
            return;
        escribeVentanaComun(control, familia);
        confirmaVentanaComun(control, c);
        return;
    }
    case Relaciones::Consulta::Categorias: {
        if (const auto e = Relaciones::EligeCategorias(consulta, ModGlobal::gDB(),
                                                       c.categorias ? c.categorias->text() : QString())) {
            if (c.enfocada)
                c.enfocada->setText(e->texto);
            // Position 0 of the list is kept and the rest replaced: with {A, B} and the chosen
            // codes {X, Y} the result is {A, X, Y}. If the list was empty, value(0) supplies an
            // empty first element, so the codes still start at position 1.
            estado.mCategorias = QStringList{estado.mCategorias.value(0)} + e->codigos;
        }
        // The confirmation runs whether or not a choice was made.
        confirmaVentanaComun(control, c);
        return;
    }
    case Relaciones::Consulta::TarifaFlete: {
        consulta.CampoDevuelto = QStringLiteral("IDTARIFAFLETE");
        QString tabla = QStringLiteral("V_TA_TARIFAFLETE");
        consulta.ConsultaSearch(tabla, nullptr);
        valor = consulta.ValorDevuelto.toString();
        break;
    }
    case Relaciones::Consulta::Articulos: {
        QString d1, d2, d3;
        ModGlobal::SubConsultaLike(QStringLiteral("V_Tarmeno"), texto, valor, false, c.porCodigo, QString(), d1, d2,
                                   d3);
        break;
    }
    case Relaciones::Consulta::Cuentas: {
        QString d1, d2, d3;
        ModGlobal::SubConsultaLike(QStringLiteral("ma_cuentas"), texto, valor, false, false,
                                   Relaciones::FiltroCuentas(Controles::DataField(control)), d1, d2, d3);
        break;
    }
    case Relaciones::Consulta::ClasesPrecio:
        valor = Relaciones::EligeClasePrecio(consulta);
        break;
    // For any other tag, the tag itself names the table to consult.
    case Relaciones::Consulta::Tabla: {
        QString tabla = tag, descripcion, extra, where;
        Def_QConsulta::QConsulta(tabla, descripcion, valor, extra, true, where);
        break;
    }
    }
    // A blank value counts as nothing chosen: the control keeps its text and is not validated.
    if (valor.trimmed().isEmpty())
        return;
    // A date is written exactly as picked and other values are trimmed. For the tag COMPROBANTES
    // the look-up only displays: nothing is written or confirmed.
    if (tipo == Relaciones::Consulta::Fecha)
        escribeVentanaComun(control, valor);
    else if (tag.compare(QLatin1String("COMPROBANTES"), Qt::CaseInsensitive) == 0)
        return;
    else
        escribeVentanaComun(control, valor.trimmed());
    confirmaVentanaComun(control, c);
}

// On entry it marks the box as awaiting validation, records it as the active one and keeps its
// text, so that later steps can tell what changed. On leaving only the colour goes; the recorded
// state stays.
void FocoEnCaja(EstadoArticulo& estado, QLineEdit* caja, int indice, bool entra, QPointer<QWidget>& activo,
                UtilVel* barra, const QCheckBox* costoAutomatico)
{
    if (!entra) {
        caja->setStyleSheet(QString());
        return;
    }
    caja->setProperty(kValidacionPendiente, true);
    estado.mIndiceCampo = indice;
    activo = caja;
    caja->setSelection(0, EntradaArticulo::LargoSeleccion(caja->text()));
    caja->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }")
                            .arg(FlexGrid::colorDe(ModGlobal::gCFondo).name()));
    barra->setConsultaEnabled(EntradaArticulo::ConsultaHabilitada(Controles::Tag(caja)));
    const QString campo = Controles::DataField(caja);
    estado.mCampoAlEntrar = campo.trimmed();
    estado.mTextoAlEntrar = caja->text();
    const PerfilArticulo& perfil = estado.perfil();
    if (EntradaArticulo::EsCampoCosto(campo)) {
        const bool automatico = costoAutomatico && costoAutomatico->isChecked();
        // There are two policies for the cost box: with costoBloqueadoSoloAutomatico it is
        // read-only just while the automatic cost is ticked, otherwise it is read-only whatever
        // the tick says.
        caja->setReadOnly(perfil.costoBloqueadoSoloAutomatico ? automatico : true);
        // The notice is removed only if it is the one set here, so a tooltip with another text
        // survives.
        if (automatico)
            caja->setToolTip(perfil.avisoCostoAutomatico);
        else if (!perfil.costoBloqueadoSoloAutomatico && caja->toolTip() == perfil.avisoCostoAutomatico)
            caja->setToolTip(QString());
    }
    const QString clase = estado.mClaseVenta.trimmed();
    // With sales class 2 the field is PRECIO2; its text on entry is kept apart from the general
    // one, which the next box entered overwrites.
    if (!clase.isEmpty() && campo.compare(QStringLiteral("PRECIO") + clase, Qt::CaseInsensitive) == 0)
        estado.mPrecioVentaAlEntrar = caja->text();
}

// A lighter version of FocoEnCaja for boxes not bound to a field: it selects and colours but
// records no state in EstadoArticulo. Only txtCoefEAN sets the toolbar's look-up; the others leave
// it as it was.
void FocoCoeficiente(QLineEdit* caja, bool entra, UtilVel* barra)
{
    if (!entra) {
        caja->setStyleSheet(QString());
        return;
    }
    caja->setSelection(0, EntradaArticulo::LargoSeleccion(caja->text()));
    caja->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }")
                            .arg(FlexGrid::colorDe(ModGlobal::gCFondo).name()));
    if (caja->objectName() == QLatin1String("txtCoefEAN"))
        barra->setConsultaEnabled(EntradaArticulo::ConsultaHabilitada(Controles::Tag(caja)));
}

// Switches between "waiting for a code" (off) and "editing an item" (on). The steps run in order
// and later ones narrow earlier ones: the boxes are enabled together first, and then the origin,
// the price frames and the fixed fields are locked again. Moving a lock ahead of the general step
// would undo it.
void DetalleOn(EstadoArticulo& estado, const ControlesDetalle& c, bool on)
{
    const auto caja = [&c](const char* campo) { return c.caja ? c.caja(QString::fromLatin1(campo)) : nullptr; };
    const std::function<void()> pasos[] = {
        [&] {
            // Starts at 1 because box 0 is the code, which gets the opposite state in a step of
            // its own: it can be typed only while no item is open.
            for (int i = 1; i < c.nCajas; ++i)
                c.cajas[i]->setEnabled(on);
        },
        [&] {
            for (int i = 0; i < c.nChecks; ++i)
                c.checks[i]->setEnabled(on);
        },
        [&] {
            for (QWidget* b : c.botones)
                b->setEnabled(on);
        },
        [&] {
            if (c.insumos)
                c.insumos->setEnabled(on);
        },
        [&] {
            if (c.nCajas > 0)
                c.cajas[0]->setEnabled(!on);
        },
        // With the code settled the search box laid over the code box goes.
        [&] {
            if (on && c.busqueda)
                c.busqueda->hide();
        },
        // The origin of an item made in house stays locked ("PRODUCCION").
        [&] {
            if (on && c.produccion && c.produccion->isChecked())
                if (QLineEdit* origen = caja("Procedencia"))
                    origen->setEnabled(false);
        },
        [&] {
            c.barra->setNuevoEnabled(!on);
            // Deleting needs an open item and also the right to change prices.
            c.barra->setBorrarEnabled(on && estado.mModificaPrecios);
            c.barra->setGrabarEnabled(on);
            c.barra->setCancelarEnabled(on);
            c.barra->setCerrarEnabled(!on);
        },
        [&] {
            if (c.moneda)
                c.moneda->setEnabled(on);
        },
        [&] {
            // The units are available only for an existing item being modified, not for one being
            // added.
            if (c.unidades)
                c.unidades->setEnabled(estado.mModificacion && on);
        },
        [&] {
            // Tab 0 is left out, so there is still a page to show with the detail off.
            for (int i = 1; i <= 4 && c.pestanas; ++i)
                c.pestanas->setTabEnabled(i, on);
            for (int i = 1; i <= 2 && c.subPestanas; ++i)
                c.subPestanas->setTabEnabled(i, on);
        },
        [&] {
            // Only ever locks: the frames are not enabled here when the setting is absent. A price
            // draft is exempt unless the profile blocks prices there too.
            if (estado.mNoModPreciosDesdeMaestro.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0
                && (!estado.pBorrador || estado.perfil().preciosBloqueadosEnBorrador))
                for (QWidget* marco : c.precios)
                    marco->setEnabled(false);
        },
        [&] {
            // These three fields are locked in both states, so this must stay after the step that
            // enables the boxes.
            for (const char* campo : {"COSTOINSUMOS", "FhUltimoCosto", "FhAlta"})
                if (QLineEdit* t = caja(campo))
                    t->setEnabled(false);
        },
    };
    // Each step is guarded on its own, so one that fails does not leave the following ones undone.
    // ProgramaTerminado is let through because it ends the program and must not be swallowed with
    // ordinary errors.
    for (const auto& paso : pasos) {
        try {
            paso();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (...) {
        }
    }
}

// Does nothing while a code is being duplicated, since the values on screen are the ones to carry
// over. With the values kept, only the two dates are emptied; otherwise the window's own cleaning
// runs and the default unit may be filled in after it, as the cleaning could remove it.
void InicializaDetalle(EstadoArticulo& estado, const ControlesDetalle& c, bool mantener)
{
    if (estado.mCodigoDuplicado)
        return;
    if (mantener) {
        for (const char* campo : {"FhUltimoCosto", "FhAlta"})
            if (QLineEdit* t = c.caja(QString::fromLatin1(campo)))
                t->clear();
        return;
    }
    c.limpia(1);
    if (estado.perfil().unidadAlCodigoNuevo)
        if (QLineEdit* unidad = c.caja(QStringLiteral("IdUnidad")))
            unidad->setText(ConfigInicioArticulo::lee().UnidadDefault);
}

// With the values kept, only the codes that identify one particular item are emptied, so they do
// not pass to the next. Otherwise checks, boxes and currency all go back to their start.
void VaciaParaNuevo(EstadoArticulo& estado, const ControlesDetalle& c, bool mantener)
{
    if (mantener) {
        for (const char* campo : {"CODIGOBARRA", "CodigoBarraDun", "CodigoArtProveedor"})
            if (QLineEdit* t = c.caja(QString::fromLatin1(campo)))
                t->clear();
    } else {
        for (int i = 0; i < c.nChecks; ++i)
            c.checks[i]->setChecked(false);
        c.limpia(0);
        if (c.moneda && !c.moneda->isHidden() && c.moneda->count() > 0)
            c.moneda->setCurrentIndex(0);
    }
    // The column rules for the boxes come from the open recordset, so the caller opens the table
    // before this call; with it closed the boxes keep the rules they had.
    if (estado.mRsArticulo && estado.mRsArticulo->isOpen()) {
        const QList<QWidget*> cajas(c.cajas, c.cajas + c.nCajas);
        Controles::PreparaControles(cajas, Planilla::ColumnasDe(*estado.mRsArticulo));
    }
}

void FormaSegunConfiguracion(EstadoArticulo& estado, const ConfigInicioArticulo& cfg, const ControlesForma& c)
{
    c.check(QStringLiteral("UsaSerie"))->setVisible(!cfg.OcultaSerie);
    c.check(QStringLiteral("UsaLote"))->setVisible(!cfg.OcultaLote);
    c.check(QStringLiteral("Exento"))->setVisible(!cfg.OcultaExento);
    c.nombre->setText(cfg.NombreArticulos);
    // Stored in the shared state: code that runs after this, such as the test on the UTILIDAD box
    // in Inicializa, relies on the new value.
    estado.mClaseVenta = cfg.ClaseVenta;
    const bool numeradas = estado.perfil().clasesNumeradas;
    // The profile decides how many class labels exist: 8 with a number in front, as in "1: " plus
    // the name, or just 2 without it. c.clases must hold that many.
    for (int i = 0; i < (numeradas ? 8 : 2); ++i)
        c.clases[i]->setText(numeradas ? QString::number(i + 1) + QStringLiteral(": ") + estado.NOM_PCLASE[size_t(i)]
                                       : estado.NOM_PCLASE[size_t(i)]);
    // The suffixes are added to texts that the loop has just rewritten, so calling this again for
    // the next item does not pile them up.
    if (estado.mClase2ConIVA) {
        c.clases[0]->setText(c.clases[0]->text().trimmed() + QStringLiteral(" NETO"));
        c.clases[1]->setText(c.clases[1]->text().trimmed() + QStringLiteral(" C/IVA"));
    }
    c.aumento->setText(cfg.NombreAumentoGlobal);
    c.rubro->setText(cfg.NombreRubro);
}

void VaciaPaneles(QWidget& ventana, EstadoArticulo& estado, const ControlesPaneles& c, bool usaTareas)
{
    if (estado.mClase2ConIVA)
        c.caja(QStringLiteral("PRECIO1"))->setStyleSheet(QStringLiteral("QLineEdit { background-color: cyan; }"));
    c.historial->Clear();
    c.costo->clear();
    c.costoAutomatico->setChecked(false);
    c.porPorcentaje->setChecked(false);
    for (int i = 0; i < 3; ++i)
        c.coeficientes[i]->setText(QStringLiteral("0"));
    // Without tasks the supplies grid takes their room: either a fixed 4170 / 15 = 278 pixels, or
    // the window's height less 2800 / 15 = 186, so 700 gives 514. The lower bound of 0 covers a
    // window shorter than that.
    if (!usaTareas) {
        c.tareas->hide();
        c.grillaTareas->hide();
        c.grillaInsumos->setMinimumHeight(estado.perfil().insumosAltoVentana ? std::max(0, ventana.height() - 2800 / 15)
                                                                             : 4170 / 15);
    }
}

// Climbs from the control to the window and notes each tab page on the way, since tabs can be
// nested. A control on no tab gives an empty list and nothing changes.
void MuestraPestanas(QWidget& ventana, QWidget* control)
{
    std::vector<std::pair<QTabWidget*, QWidget*>> pestanas;
    for (QWidget* w = control; w && w != &ventana; w = w->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stack, so the tab widget is the page's
        // grandparent, not its parent. indexOf confirms that w really is one of its pages.
        QWidget* pila = w->parentWidget();
        auto* tabs = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            pestanas.emplace_back(tabs, w);
    }
    // The outer tab first, so that the inner one is shown inside it.
    for (auto it = pestanas.rbegin(); it != pestanas.rend(); ++it)
        if (it->first->currentWidget() != it->second)
            it->first->setCurrentWidget(it->second);
}

void LlenaMonedas(QComboBox* combo, QStringList& codigos, bool usa)
{
    // Filling the combo would emit index changes and run the rate callback on half-loaded lists;
    // CargaMoneda calls it once by itself afterwards.
    const QSignalBlocker b(combo);
    combo->clear();
    codigos.clear();
    if (!usa)
        return;
    DB_Dll& db = ModGlobal::gDB();
    db.SinMensajes = true;
    const PresentacionArticulo::ListaMonedas l = PresentacionArticulo::CargaMonedas(db);
    db.SinMensajes = false;
    combo->addItems(l.nombres);
    // Names and codes run in parallel: CodigoMoneda uses the combo's index as position in this
    // list, so the two must be replaced together.
    codigos = l.codigos;
    if (!l.nombres.isEmpty())
        combo->setCurrentIndex(0);
}

namespace {

// Swallows printable keys on the currency combo, because typing a letter would otherwise jump to a
// matching entry and change the currency. Arrows and Enter pass through.
class FiltroMonedaComun : public QObject {
public:
    explicit FiltroMonedaComun(QObject* padre) : QObject(padre) {}
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(ev);
        return !k->text().isEmpty() && k->text().at(0).isPrint();
    }
};

}  // namespace

void CargaMoneda(QComboBox* combo, QStringList& codigos, bool usa, const std::function<void()>& cotizacion,
                 const std::function<void()>& eleccion)
{
    LlenaMonedas(combo, codigos, usa);
    combo->setVisible(usa);
    // The mark on the combo keeps a second call from connecting the signals again, which would run
    // each callback twice. It also means that the callbacks of the first call stay in force.
    if (!combo->property("conectado").toBool()) {
        combo->setProperty("conectado", true);
        combo->setEditable(false);
        combo->installEventFilter(new FiltroMonedaComun(combo));
        // currentIndexChanged also fires for changes made by the program, so the rate follows each
        // of them; activated fires only when the user chooses, and only then may the item be shown
        // again.
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [cotizacion] { cotizacion(); });
        QObject::connect(combo, &QComboBox::activated, combo, [eleccion] { eleccion(); });
    }
    cotizacion();
}

void CotizacionMoneda(QComboBox* combo, const QStringList& codigos, EstadoArticulo& estado)
{
    combo->setToolTip(QStringLiteral("Los Precios están expresados en la Moneda seleccionada"));
    estado.mMonedaOriginal = PresentacionArticulo::MonedaOriginal(combo->currentIndex(), codigos);
}

// Shows the item again in the chosen currency, but only for an existing item whose record is open.
// The flag stops a choice made during that display from starting another, and the guard clears it
// even if the display throws.
void EligeMoneda(EstadoArticulo& estado, bool mostrando, const std::function<void()>& muestra)
{
    if (mostrando || estado.mCambiandoMoneda)
        return;
    if (estado.mAlta || !estado.mModificacion || !estado.mRsArticulo || !estado.mRsArticulo->isOpen()
        || estado.mRsArticulo->EOF_())
        return;
    estado.mCambiandoMoneda = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{estado.mCambiandoMoneda};
    muestra();
}

// Empty when there is no combo, nothing is selected or the index has no code; monedaSeleccionada
// turns that empty result into "1".
QString CodigoMoneda(const QComboBox* combo, const QStringList& codigos)
{
    const int k = combo ? combo->currentIndex() : -1;
    return k >= 0 && k < codigos.size() ? codigos[k].trimmed() : QString();
}

// With dvSoloNumeros only a text made entirely of digits is converted: "12A4" or an empty box
// stays as it is. Without it, whatever the box holds goes through the conversion.
void DigitoVerificador(QLineEdit* barra, const PerfilArticulo& perfil)
{
    if (!barra)
        return;
    if (perfil.dvSoloNumeros) {
        const QString texto = barra->text().trimmed();
        const bool numero = !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
        if (numero)
            barra->setText(PresentacionArticulo::CodigoInterno(texto));
        return;
    }
    barra->setText(PresentacionArticulo::CodigoInterno(barra->text()));
}

// Acts only while the box counts as empty, so a typed number keeps its text and colour: black on
// entry, the placeholder grey on leaving.
void FocoDiasCaducidad(QLineEdit* caja, bool entra)
{
    if (!EntradaArticulo::DiasCaducidadVacio(caja->text()))
        return;
    caja->clear();
    const QColor color = entra ? QColor(Qt::black) : FlexGrid::colorDe(EntradaArticulo::kGrisDiasCaducidad);
    caja->setStyleSheet(QStringLiteral("QLineEdit { color: %1; }").arg(color.name()));
}

// The window must come from new, since closing it deletes it.
void MuestraSola(QWidget* ventana)
{
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->show();
    // Active when this returns, not whenever the event loop next runs: the
    // first keys go to it.
    Activacion::Activa(ventana);
}

// An internal call only hides the window: its caller still owns it and reads its results. A
// stand-alone window ends the session, releases the item's recordset while the program is still
// running, and then ends the program.
void Cierra(QWidget& ventana, EstadoArticulo& estado)
{
    QApplication::restoreOverrideCursor();
    if (estado.pLlamadaInterna) {
        ventana.hide();
        return;
    }
    ModGlobal::FinDeSesion();
    estado.mRsArticulo.reset();
    ventana.hide();
    Programa::Terminar(0);
}

void MuestraPlanilla(VlDbGrid* grilla, const QRect& lugar)
{
    // Opaque: nothing of what it lies over shows between its bars.
    grilla->setAutoFillBackground(true);
    grilla->setGeometry(lugar);
    grilla->show();
    grilla->raise();
}

void CargaPlanillaArticulos(VlDbGrid* grilla, const QString& nombre, const QString& sql, bool anchoColFijo)
{
    // More than two rows means that the list is already loaded, so coming back to it does not
    // query again.
    if (grilla->MsFlexGrid->Rows() > 2)
        return;
    // The grid reports its own failures through the common error dialog.
    if (!nombre.isEmpty())
        grilla->pOnlyObjectName = nombre;
    grilla->setPrimaryKey(QStringLiteral("Articulo"));
    grilla->setPageSize(5000);
    grilla->setSql(sql);
    grilla->pColorIntercalado = true;
    grilla->setColumnas(true);
    if (anchoColFijo)
        grilla->setAnchoColFijo(true);
    // Loading comes last because the key, the page size, the statement and the column options set
    // above have to be in place for it.
    grilla->LoadVlDBGrid();
}

// Takes the code of the current row to the first tab and validates it as if typed. With the
// heading row or no row selected, only the tab changes.
void EligeDePlanilla(VlDbGrid* grilla, QTabWidget* pestanas, QLineEdit* codigo, QLineEdit* descripcion,
                     const std::function<void()>& valida)
{
    pestanas->setCurrentIndex(0);
    FlexGrid* g = grilla->MsFlexGrid;
    if (g->Row() < 1 || g->Row() >= g->Rows())
        return;
    // The key column gives the code wherever the column choice put it.
    int clave = GrillaLogica::IndexColGrid(grilla->PrimaryKey(), g->modelo());
    // An index beyond the last column means the key column was not found; column 1 is used
    // instead.
    if (clave >= g->Cols())
        clave = 1;
    codigo->setText(g->TextMatrix(g->Row(), clave).trimmed());
    try {
        // An ordinary failure does not stop the focus from reaching the description, but the end
        // of the program is passed on.
        valida();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
    descripcion->setFocus();
}

}  // namespace VentanaComun
