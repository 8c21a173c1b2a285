/*
 * Declares a widget that hands nearly every member on to the UtilVelModelo it owns; the model's
 * answers come back as signals and repaints. Hosts can work by name, through the properties and
 * slots, or in C++, through the same members or modelo(). A button is addressed by its tag, either
 * in a general call such as SetItemEnabled or through a named pair such as NuevoEnabled and
 * NuevoVisible. Several properties are second names for one model value: they share the getter and
 * differ in the setter, or in the name the setter passes along.
 */
#pragma once
// src/controls/toolbar: the command bar of the item windows.
//
// UtilVel, the command bar of the item windows (placed as "UtilVel1"): a
// row or column of command buttons identified by tags.  The state, layout
// and rules live in UtilVelModelo; this widget paints them (15 twips per
// pixel), routes pointer and focus events, and offers the members the hosts
// and the window-style code reach by name through the meta-object.
//
// Hosts run the command of every `click(tag)`: from a pointer click, or
// from the keys they pass to KeyAnalisis.

#include <QString>
#include <QVariant>
#include <QWidget>

#include "controls/toolbar/utilvelmodelo.h"

// The design data is only passed by reference here, so the name is enough; code that builds such
// an object needs its full definition.
class DatosDiseno;
class QKeyEvent;

// The meta-object matches property names by exact case, so Enabled here and QWidget's own enabled
// are two properties: the first goes to the model, the second to the widget. A misspelt name is
// not caught when compiling: setProperty then stores a dynamic property on the widget, returns
// false and leaves the model as it was.
class UtilVel : public QWidget {
    Q_OBJECT
    // Layout and appearance.
    Q_PROPERTY(float GroupGap READ GroupGap WRITE setGroupGap)
    Q_PROPERTY(QString GroupBreakAfterTag READ GroupBreakAfterTag WRITE setGroupBreakAfterTag)
    Q_PROPERTY(QString GroupBreakTag READ GroupBreakAfterTag WRITE setGroupBreakTag)
    Q_PROPERTY(bool SoloTitulo READ SoloTitulo WRITE setSoloTitulo)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE setShowCaptions)
    Q_PROPERTY(bool MostrarTitulo READ ShowCaptions WRITE setMostrarTitulo)
    Q_PROPERTY(QVariant ConTitulo READ ConTitulo WRITE setConTitulo)
    Q_PROPERTY(bool Horizontal READ Horizontal WRITE setHorizontal)
    Q_PROPERTY(bool ModoHorizontal READ Horizontal WRITE setModoHorizontal)
    Q_PROPERTY(bool AutoOrientacion READ AutoOrientacion WRITE setAutoOrientacion)
    Q_PROPERTY(QVariant Enabled READ Enabled WRITE setEnabledBarra)
    Q_PROPERTY(float ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(float ItemGap READ ItemGap WRITE setItemGap)
    Q_PROPERTY(float TopOffset READ TopOffset WRITE setTopOffset)
    Q_PROPERTY(float TopBotones READ TopOffset WRITE setTopBotones)
    Q_PROPERTY(float ButtonGap READ ItemGap WRITE setButtonGap)
    Q_PROPERTY(float HorizontalStartPad READ HorizontalStartPad WRITE setHorizontalStartPad)
    Q_PROPERTY(float HorizontalGap READ HorizontalGap WRITE setHorizontalGap)
    Q_PROPERTY(float SeparacionBotones READ ItemGap WRITE setSeparacionBotones)
    Q_PROPERTY(float IconSize READ IconSize WRITE setIconSize)
    Q_PROPERTY(int IconPx READ IconPx WRITE setIconPx)
    Q_PROPERTY(int TamanoIcono READ IconPx WRITE setTamanoIcono)
    Q_PROPERTY(QString ImageFolder READ ImageFolder WRITE setImageFolder)
    Q_PROPERTY(bool DebugMode READ DebugMode WRITE setDebugMode)
    Q_PROPERTY(QString ContextUserName READ ContextUserName WRITE setContextUserName)
    Q_PROPERTY(QString ContextDbName READ ContextDbName WRITE setContextDbName)
    Q_PROPERTY(bool EstiloVSCode READ EstiloVSCode WRITE setEstiloVSCode)
    Q_PROPERTY(int Estilo READ Theme WRITE setEstilo)
    Q_PROPERTY(int Theme READ Theme WRITE setTheme)
    Q_PROPERTY(int NormalBackColor READ NormalBackColor WRITE setNormalBackColor)
    Q_PROPERTY(int ActiveBackColor READ ActiveBackColor WRITE setActiveBackColor)
    Q_PROPERTY(int ActiveBarColor READ ActiveBarColor WRITE setActiveBarColor)
    // Check state of the printer and share buttons, kept with the host.
    Q_PROPERTY(bool ImpresoraCheckable READ ImpresoraCheckable WRITE setImpresoraCheckable)
    Q_PROPERTY(bool ImpresoraChecked READ ImpresoraChecked WRITE setImpresoraChecked)
    Q_PROPERTY(bool CompartirCheckable READ CompartirCheckable WRITE setCompartirCheckable)
    Q_PROPERTY(bool CompartirChecked READ CompartirChecked WRITE setCompartirChecked)
    // One Enabled/Visible pair per tag; reading fills an empty bar with the
    // default set first.
    Q_PROPERTY(QVariant NuevoEnabled READ NuevoEnabled WRITE setNuevoEnabled)
    Q_PROPERTY(QVariant NuevoVisible READ NuevoVisible WRITE setNuevoVisible)
    Q_PROPERTY(QVariant BorrarEnabled READ BorrarEnabled WRITE setBorrarEnabled)
    Q_PROPERTY(QVariant BorrarVisible READ BorrarVisible WRITE setBorrarVisible)
    Q_PROPERTY(QVariant ReporteEnabled READ ReporteEnabled WRITE setReporteEnabled)
    Q_PROPERTY(QVariant ReporteVisible READ ReporteVisible WRITE setReporteVisible)
    Q_PROPERTY(QVariant ConsultaEnabled READ ConsultaEnabled WRITE setConsultaEnabled)
    Q_PROPERTY(QVariant ConsultaVisible READ ConsultaVisible WRITE setConsultaVisible)
    Q_PROPERTY(QVariant consultarEnabled READ consultarEnabled WRITE setconsultarEnabled)
    Q_PROPERTY(QVariant consultarVisible READ consultarVisible WRITE setconsultarVisible)
    Q_PROPERTY(QVariant PlanillaEnabled READ PlanillaEnabled WRITE setPlanillaEnabled)
    Q_PROPERTY(QVariant PlanillaVisible READ PlanillaVisible WRITE setPlanillaVisible)
    Q_PROPERTY(QVariant CancelarEnabled READ CancelarEnabled WRITE setCancelarEnabled)
    Q_PROPERTY(QVariant CancelarVisible READ CancelarVisible WRITE setCancelarVisible)
    Q_PROPERTY(QVariant GrabarEnabled READ GrabarEnabled WRITE setGrabarEnabled)
    Q_PROPERTY(QVariant GrabarVisible READ GrabarVisible WRITE setGrabarVisible)
    Q_PROPERTY(QVariant CerrarEnabled READ CerrarEnabled WRITE setCerrarEnabled)
    Q_PROPERTY(QVariant CerrarVisible READ CerrarVisible WRITE setCerrarVisible)
    Q_PROPERTY(QVariant ClienteEnabled READ ClienteEnabled WRITE setClienteEnabled)
    Q_PROPERTY(QVariant ClienteVisible READ ClienteVisible WRITE setClienteVisible)
    Q_PROPERTY(QVariant PedidoEnabled READ PedidoEnabled WRITE setPedidoEnabled)
    Q_PROPERTY(QVariant PedidoVisible READ PedidoVisible WRITE setPedidoVisible)
    Q_PROPERTY(QVariant RemitoEnabled READ RemitoEnabled WRITE setRemitoEnabled)
    Q_PROPERTY(QVariant RemitoVisible READ RemitoVisible WRITE setRemitoVisible)
    Q_PROPERTY(QVariant CajeroEnabled READ CajeroEnabled WRITE setCajeroEnabled)
    Q_PROPERTY(QVariant CajeroVisible READ CajeroVisible WRITE setCajeroVisible)
    Q_PROPERTY(QVariant CajaEnabled READ CajaEnabled WRITE setCajaEnabled)
    Q_PROPERTY(QVariant CajaVisible READ CajaVisible WRITE setCajaVisible)
    Q_PROPERTY(QVariant UnidadNegocioEnabled READ UnidadNegocioEnabled WRITE setUnidadNegocioEnabled)
    Q_PROPERTY(QVariant UnidadNegocioVisible READ UnidadNegocioVisible WRITE setUnidadNegocioVisible)
    Q_PROPERTY(QVariant ImportarEnabled READ ImportarEnabled WRITE setImportarEnabled)
    Q_PROPERTY(QVariant ImportarVisible READ ImportarVisible WRITE setImportarVisible)
    Q_PROPERTY(QVariant ProcesarIAEnabled READ ProcesarIAEnabled WRITE setProcesarIAEnabled)
    Q_PROPERTY(QVariant ProcesarIAVisible READ ProcesarIAVisible WRITE setProcesarIAVisible)
    Q_PROPERTY(QVariant PantallaEnabled READ PantallaEnabled WRITE setPantallaEnabled)
    Q_PROPERTY(QVariant PantallaVisible READ PantallaVisible WRITE setPantallaVisible)
    Q_PROPERTY(QVariant ImpresoraEnabled READ ImpresoraEnabled WRITE setImpresoraEnabled)
    Q_PROPERTY(QVariant ImpresoraVisible READ ImpresoraVisible WRITE setImpresoraVisible)
    Q_PROPERTY(QVariant CompartirEnabled READ CompartirEnabled WRITE setCompartirEnabled)
    Q_PROPERTY(QVariant CompartirVisible READ CompartirVisible WRITE setCompartirVisible)
    Q_PROPERTY(QVariant AjustesEnabled READ AjustesEnabled WRITE setAjustesEnabled)
    Q_PROPERTY(QVariant AjustesVisible READ AjustesVisible WRITE setAjustesVisible)
    Q_PROPERTY(QVariant CambiarEnabled READ CambiarEnabled WRITE setCambiarEnabled)
    Q_PROPERTY(QVariant CambiarVisible READ CambiarVisible WRITE setCambiarVisible)
    Q_PROPERTY(QVariant ChangeEnabled READ ChangeEnabled WRITE setChangeEnabled)
    Q_PROPERTY(QVariant ChangeVisible READ ChangeVisible WRITE setChangeVisible)
    Q_PROPERTY(QVariant CausEnabled READ CausEnabled WRITE setCausEnabled)
    Q_PROPERTY(QVariant CausVisible READ CausVisible WRITE setCausVisible)

public:
    // With a parent, the bar is deleted along with it, as usual in Qt; without one it is a window
    // of its own. The constructor also links the model's callbacks, so signals can be emitted from
    // the first call on.
    explicit UtilVel(QWidget* parent = nullptr);
    ~UtilVel() override;

    // The reference is good for as long as the widget lives. The model reports back through the
    // callbacks in its avisos, so code that replaces them here cuts off the widget's signals and
    // repaints.
    UtilVelModelo& modelo() { return m_; }
    const UtilVelModelo& modelo() const { return m_; }

    // The three moments of the host's design data: newly placed, saved,
    // created from it.
    void InitProperties() { m_.InitProperties(); }
    void WriteProperties(DatosDiseno& bag) const { m_.WriteProperties(bag); }
    // Neither this nor WriteProperties is a slot or invokable, so the design data has to be passed
    // from C++ and cannot be sent by name.
    void ReadProperties(const DatosDiseno& bag) { m_.ReadProperties(bag); }

    // Shortcut keys: suite key codes (Esc, F2..F6, F10) raise `click` for
    // an available button.  The QKeyEvent form converts the key first.
    void KeyAnalisis(int& KeyCode) { m_.KeyAnalisis(KeyCode); }
    // The converted code is a local copy, so whatever the model does to it is lost to the caller;
    // a host that needs the code back calls the int& form. The event is neither accepted nor
    // ignored here, which leaves that decision to the host.
    void KeyAnalisis(const QKeyEvent* e);

public Q_SLOTS:
    // The members from here to ActualizarBotones are slots, so a host can also run them with
    // QMetaObject::invokeMethod. The argument types must then match the declared ones, an int in
    // this case.
    void ApplyColorStyle(int nStyle) { m_.ApplyColorStyle(nStyle); }
    void AplicarEstiloVSCode(bool MostrarTitulos, int TamIconoPx)
    {
        // Both values go to the model in one call, unlike the EstiloVSCode property, which carries
        // only a flag and has its own setter.
        m_.AplicarEstiloVSCode(MostrarTitulos, TamIconoPx);
    }
    void LoadDefaultItems() { m_.LoadDefaultItems(); }
    // Narrows the gaps so that every visible button shows inside the bar's
    // present width (see UtilVelModelo::AjustaAlAncho).
    bool AjustaAlAncho();
    // Reading a tag property of an empty bar loads the default set, so a host that wants the
    // report set loads it before it reads any of them.
    void LoadDefaultItemsReportes() { m_.LoadDefaultItemsReportes(); }
    // Leaves a bar that the next read of a property such as NuevoEnabled would fill with the
    // default set. A host that builds its own set therefore adds its buttons right after this call
    // and reads properties later.
    void ClearItems() { m_.ClearItems(); }
    // Thanks to the default argument the meta-object also lists a form with three arguments, so a
    // call by name may leave out bCheckable. The result is the model's own answer, passed on
    // unchanged.
    bool AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip,
                 bool bCheckable = false)
    {
        return m_.AddItem(BTag, BCaption, BToolTip, bCheckable);
    }
    bool SetItemIcon(const QString& BTag, const QString& zFile) { return m_.SetItemIcon(BTag, zFile); }
    void SetItemBadge(const QString& BTag, int nCount) { m_.SetItemBadge(BTag, nCount); }
    // The colour is 64 bits wide so that the default -1 stays apart from every 32-bit value:
    // 0xFFFFFFFF arrives as 4294967295, not as -1.
    void SetItemAttention(const QString& BTag, bool bAttention, qint64 nColor = -1)
    {
        m_.SetItemAttention(BTag, bAttention, nColor);
    }
    bool ItemAttention(const QString& BTag) const { return m_.ItemAttention(BTag); }
    // A second name for SetItemAttention, not a second mark: what is set here is also what
    // ItemAttention reads, and the later call on a tag replaces the earlier one.
    void SetItemAviso(const QString& BTag, bool bAviso, qint64 nColor = -1)
    {
        m_.SetItemAttention(BTag, bAviso, nColor);
    }
    bool ItemAviso(const QString& BTag) const { return m_.ItemAttention(BTag); }
    void SetItemVisible(const QString& BTag, bool bVisible) { m_.SetItemVisible(BTag, bVisible); }
    // Unlike NuevoVisible and its kind this is const, so it can be asked through a const bar. The
    // same holds for ItemEnabled.
    bool ItemVisible(const QString& BTag) const { return m_.ItemVisible(BTag); }
    void SetItemEnabled(const QString& BTag, bool bEnabled) { m_.SetItemEnabled(BTag, bEnabled); }
    bool ItemEnabled(const QString& BTag) const { return m_.ItemEnabled(BTag); }
    void SetActive(const QString& BTag) { m_.SetActive(BTag); }
    void LoadVSCodeSample() { m_.LoadVSCodeSample(); }
    void LoadIconsFromFolder(const QString& zFolder) { m_.LoadIconsFromFolder(zFolder); }
    void RefreshIcons() { m_.RefreshIcons(); }
    // Takes the tag as an argument, while ImpresoraCheckable and CompartirCheckable go through
    // model members of their own, without a tag.
    void SetItemCheckable(const QString& BTag, bool bCheckable) { m_.SetItemCheckable(BTag, bCheckable); }
    bool ItemCheckable(const QString& BTag) const { return m_.ItemCheckable(BTag); }
    void SetItemChecked(const QString& BTag, bool bChecked) { m_.SetItemChecked(BTag, bChecked); }
    bool ItemChecked(const QString& BTag) const { return m_.ItemChecked(BTag); }
    void ActualizarBotones() { m_.ActualizarBotones(); }

Q_SIGNALS:
    // Every accepted click and shortcut, with the button's tag in upper case.
    void click(QString& BTag);
    // A checkable button was clicked: its caption and the new state (before
    // `click`).
    void CheckClick(QString BTag, bool Checked);
    // A property changed (its name), so a host being designed records it.
    void PropertyChanged(const QString& name);

public:
    // The tag getters cannot be const, because the read may first have to load the default
    // buttons. Even a tool that merely lists the property values can therefore change an empty
    // bar.
    QVariant NuevoEnabled() { return m_.LeeTagEnabled(QStringLiteral("NUEVO")); }
    // The setters pass two strings: the property's own prefix, "Nuevo" for NuevoEnabled, and the
    // upper-case tag that names the button. The two must not be swapped, and both have to be
    // adapted when a pair is copied for a new tag.
    void setNuevoEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Nuevo"), QStringLiteral("NUEVO"), v); }
    QVariant NuevoVisible() { return m_.LeeTagVisible(QStringLiteral("NUEVO")); }
    void setNuevoVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Nuevo"), QStringLiteral("NUEVO"), v); }
    QVariant BorrarEnabled() { return m_.LeeTagEnabled(QStringLiteral("BORRAR")); }
    void setBorrarEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Borrar"), QStringLiteral("BORRAR"), v); }
    QVariant BorrarVisible() { return m_.LeeTagVisible(QStringLiteral("BORRAR")); }
    void setBorrarVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Borrar"), QStringLiteral("BORRAR"), v); }
    QVariant ReporteEnabled() { return m_.LeeTagEnabled(QStringLiteral("REPORTE")); }
    void setReporteEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Reporte"), QStringLiteral("REPORTE"), v); }
    QVariant ReporteVisible() { return m_.LeeTagVisible(QStringLiteral("REPORTE")); }
    void setReporteVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Reporte"), QStringLiteral("REPORTE"), v); }
    // The prefix is Consulta but the tag is CONSULTAR, so the tag cannot be derived by putting the
    // property name in upper case. Asking for "CONSULTA" would look for a different tag.
    QVariant ConsultaEnabled() { return m_.LeeTagEnabled(QStringLiteral("CONSULTAR")); }
    void setConsultaEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Consulta"), QStringLiteral("CONSULTAR"), v); }
    QVariant ConsultaVisible() { return m_.LeeTagVisible(QStringLiteral("CONSULTAR")); }
    void setConsultaVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Consulta"), QStringLiteral("CONSULTAR"), v); }
    // This pair addresses the same CONSULTAR button as ConsultaEnabled and ConsultaVisible: a
    // value written through one name is read through the other. The lower-case c is part of the
    // property name and has to stay, because hosts look it up by exact case.
    QVariant consultarEnabled() { return m_.LeeTagEnabled(QStringLiteral("CONSULTAR")); }
    // Only the prefix differs from setConsultaEnabled, which tells the model under which of the
    // two names the button was set.
    void setconsultarEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("consultar"), QStringLiteral("CONSULTAR"), v); }
    QVariant consultarVisible() { return m_.LeeTagVisible(QStringLiteral("CONSULTAR")); }
    void setconsultarVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("consultar"), QStringLiteral("CONSULTAR"), v); }
    QVariant PlanillaEnabled() { return m_.LeeTagEnabled(QStringLiteral("PLANILLA")); }
    void setPlanillaEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Planilla"), QStringLiteral("PLANILLA"), v); }
    QVariant PlanillaVisible() { return m_.LeeTagVisible(QStringLiteral("PLANILLA")); }
    void setPlanillaVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Planilla"), QStringLiteral("PLANILLA"), v); }
    QVariant CancelarEnabled() { return m_.LeeTagEnabled(QStringLiteral("CANCELAR")); }
    void setCancelarEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Cancelar"), QStringLiteral("CANCELAR"), v); }
    QVariant CancelarVisible() { return m_.LeeTagVisible(QStringLiteral("CANCELAR")); }
    void setCancelarVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Cancelar"), QStringLiteral("CANCELAR"), v); }
    QVariant GrabarEnabled() { return m_.LeeTagEnabled(QStringLiteral("GRABAR")); }
    // A bool converts to QVariant by itself, so C++ code can write setGrabarEnabled(false). What
    // other kinds of value mean is left to the model.
    void setGrabarEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Grabar"), QStringLiteral("GRABAR"), v); }
    QVariant GrabarVisible() { return m_.LeeTagVisible(QStringLiteral("GRABAR")); }
    void setGrabarVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Grabar"), QStringLiteral("GRABAR"), v); }
    QVariant CerrarEnabled() { return m_.LeeTagEnabled(QStringLiteral("CERRAR")); }
    void setCerrarEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Cerrar"), QStringLiteral("CERRAR"), v); }
    QVariant CerrarVisible() { return m_.LeeTagVisible(QStringLiteral("CERRAR")); }
    void setCerrarVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Cerrar"), QStringLiteral("CERRAR"), v); }
    QVariant ClienteEnabled() { return m_.LeeTagEnabled(QStringLiteral("CLIENTE")); }
    void setClienteEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), v); }
    QVariant ClienteVisible() { return m_.LeeTagVisible(QStringLiteral("CLIENTE")); }
    void setClienteVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), v); }
    QVariant PedidoEnabled() { return m_.LeeTagEnabled(QStringLiteral("PEDIDO")); }
    void setPedidoEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Pedido"), QStringLiteral("PEDIDO"), v); }
    QVariant PedidoVisible() { return m_.LeeTagVisible(QStringLiteral("PEDIDO")); }
    void setPedidoVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Pedido"), QStringLiteral("PEDIDO"), v); }
    QVariant RemitoEnabled() { return m_.LeeTagEnabled(QStringLiteral("REMITO")); }
    void setRemitoEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Remito"), QStringLiteral("REMITO"), v); }
    // Visible and Enabled are separate calls on the model, so a host that wants a button both
    // hidden and disabled sets the two properties.
    QVariant RemitoVisible() { return m_.LeeTagVisible(QStringLiteral("REMITO")); }
    void setRemitoVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Remito"), QStringLiteral("REMITO"), v); }
    QVariant CajeroEnabled() { return m_.LeeTagEnabled(QStringLiteral("CAJERO")); }
    void setCajeroEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Cajero"), QStringLiteral("CAJERO"), v); }
    QVariant CajeroVisible() { return m_.LeeTagVisible(QStringLiteral("CAJERO")); }
    void setCajeroVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Cajero"), QStringLiteral("CAJERO"), v); }
    // CAJA and CAJERO are two tags in spite of their common start; each pair passes its own whole
    // tag.
    QVariant CajaEnabled() { return m_.LeeTagEnabled(QStringLiteral("CAJA")); }
    void setCajaEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Caja"), QStringLiteral("CAJA"), v); }
    QVariant CajaVisible() { return m_.LeeTagVisible(QStringLiteral("CAJA")); }
    void setCajaVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Caja"), QStringLiteral("CAJA"), v); }
    // The two words are joined without a separator, so a button added under a tag such as
    // "UNIDAD_NEGOCIO" is not the one this pair asks for.
    QVariant UnidadNegocioEnabled() { return m_.LeeTagEnabled(QStringLiteral("UNIDADNEGOCIO")); }
    void setUnidadNegocioEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("UnidadNegocio"), QStringLiteral("UNIDADNEGOCIO"), v); }
    QVariant UnidadNegocioVisible() { return m_.LeeTagVisible(QStringLiteral("UNIDADNEGOCIO")); }
    void setUnidadNegocioVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("UnidadNegocio"), QStringLiteral("UNIDADNEGOCIO"), v); }
    QVariant ImportarEnabled() { return m_.LeeTagEnabled(QStringLiteral("IMPORTAR")); }
    void setImportarEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Importar"), QStringLiteral("IMPORTAR"), v); }
    QVariant ImportarVisible() { return m_.LeeTagVisible(QStringLiteral("IMPORTAR")); }
    void setImportarVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Importar"), QStringLiteral("IMPORTAR"), v); }
    // The tag is the whole prefix in upper case, PROCESARIA, with nothing to mark where the second
    // word begins.
    QVariant ProcesarIAEnabled() { return m_.LeeTagEnabled(QStringLiteral("PROCESARIA")); }
    void setProcesarIAEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("ProcesarIA"), QStringLiteral("PROCESARIA"), v); }
    QVariant ProcesarIAVisible() { return m_.LeeTagVisible(QStringLiteral("PROCESARIA")); }
    void setProcesarIAVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("ProcesarIA"), QStringLiteral("PROCESARIA"), v); }
    QVariant PantallaEnabled() { return m_.LeeTagEnabled(QStringLiteral("PANTALLA")); }
    void setPantallaEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Pantalla"), QStringLiteral("PANTALLA"), v); }
    QVariant PantallaVisible() { return m_.LeeTagVisible(QStringLiteral("PANTALLA")); }
    void setPantallaVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Pantalla"), QStringLiteral("PANTALLA"), v); }
    // This pair covers only the enabled and visible state; whether the printer button can be
    // checked, and whether it is, goes through ImpresoraCheckable and ImpresoraChecked.
    QVariant ImpresoraEnabled() { return m_.LeeTagEnabled(QStringLiteral("IMPRESORA")); }
    void setImpresoraEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Impresora"), QStringLiteral("IMPRESORA"), v); }
    QVariant ImpresoraVisible() { return m_.LeeTagVisible(QStringLiteral("IMPRESORA")); }
    void setImpresoraVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Impresora"), QStringLiteral("IMPRESORA"), v); }
    QVariant CompartirEnabled() { return m_.LeeTagEnabled(QStringLiteral("COMPARTIR")); }
    void setCompartirEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Compartir"), QStringLiteral("COMPARTIR"), v); }
    QVariant CompartirVisible() { return m_.LeeTagVisible(QStringLiteral("COMPARTIR")); }
    void setCompartirVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Compartir"), QStringLiteral("COMPARTIR"), v); }
    QVariant AjustesEnabled() { return m_.LeeTagEnabled(QStringLiteral("AJUSTES")); }
    void setAjustesEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Ajustes"), QStringLiteral("AJUSTES"), v); }
    QVariant AjustesVisible() { return m_.LeeTagVisible(QStringLiteral("AJUSTES")); }
    void setAjustesVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Ajustes"), QStringLiteral("AJUSTES"), v); }
    // CAMBIAR here and CHANGE in the next pair are separate tags, so the two pairs are not second
    // names for one button as Consulta and consultar are.
    QVariant CambiarEnabled() { return m_.LeeTagEnabled(QStringLiteral("CAMBIAR")); }
    void setCambiarEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Cambiar"), QStringLiteral("CAMBIAR"), v); }
    QVariant CambiarVisible() { return m_.LeeTagVisible(QStringLiteral("CAMBIAR")); }
    void setCambiarVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Cambiar"), QStringLiteral("CAMBIAR"), v); }
    QVariant ChangeEnabled() { return m_.LeeTagEnabled(QStringLiteral("CHANGE")); }
    void setChangeEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Change"), QStringLiteral("CHANGE"), v); }
    QVariant ChangeVisible() { return m_.LeeTagVisible(QStringLiteral("CHANGE")); }
    void setChangeVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Change"), QStringLiteral("CHANGE"), v); }
    // A further tag needs the same four functions and two Q_PROPERTY lines. Without those lines
    // the functions still compile, but hosts that go through property() and setProperty() do not
    // reach them.
    QVariant CausEnabled() { return m_.LeeTagEnabled(QStringLiteral("CAUS")); }
    void setCausEnabled(const QVariant& v) { m_.FijaTagEnabled(QStringLiteral("Caus"), QStringLiteral("CAUS"), v); }
    QVariant CausVisible() { return m_.LeeTagVisible(QStringLiteral("CAUS")); }
    void setCausVisible(const QVariant& v) { m_.FijaTagVisible(QStringLiteral("Caus"), QStringLiteral("CAUS"), v); }

    // The gaps, pads, offset and item height are in twips, since sizeHint adds them up in that
    // unit: a GroupGap of 150 widens the hint by 10 pixels.
    float GroupGap() const { return m_.GroupGap(); }
    void setGroupGap(float v) { m_.setGroupGap(v); }
    QString GroupBreakAfterTag() const { return m_.GroupBreakAfterTag(); }
    void setGroupBreakAfterTag(const QString& v) { m_.setGroupBreakAfterTag(v); }
    // Sets the same value as setGroupBreakAfterTag but passes the name "GroupBreakTag" along, so
    // the model knows which of the two properties was written. The aliases MostrarTitulo and
    // ModoHorizontal work the same way.
    void setGroupBreakTag(const QString& v) { m_.setGroupBreakAfterTag(v, "GroupBreakTag"); }
    bool SoloTitulo() const { return m_.SoloTitulo(); }
    // Kept apart from ShowCaptions: each has its own getter and setter in the model, so writing
    // one is not a write of the other.
    void setSoloTitulo(bool v) { m_.setSoloTitulo(v); }
    bool ShowCaptions() const { return m_.ShowCaptions(); }
    void setShowCaptions(bool v) { m_.setShowCaptions(v); }
    void setMostrarTitulo(bool v) { m_.setShowCaptions(v, "MostrarTitulo"); }
    // Returns the ShowCaptions flag wrapped in a QVariant, so a reader gets a bool whatever kind
    // of value was written to ConTitulo.
    QVariant ConTitulo() const { return m_.ShowCaptions(); }
    // The value is handed over unconverted, so the model's setConTitulo decides how it becomes the
    // flag that ShowCaptions reads.
    void setConTitulo(const QVariant& v) { m_.setConTitulo(v); }
    bool Horizontal() const { return m_.Horizontal(); }
    void setHorizontal(bool v) { m_.setHorizontal(v); }
    void setModoHorizontal(bool v) { m_.setHorizontal(v, "ModoHorizontal"); }
    // resizeEvent gives the model the new size and lays the buttons out again, so a bar whose
    // orientation follows its size can turn at that point.
    bool AutoOrientacion() const { return m_.AutoOrientacion(); }
    void setAutoOrientacion(bool v) { m_.setAutoOrientacion(v); }
    QVariant Enabled() const { return m_.Enabled(); }
    // Named apart from QWidget::setEnabled so as not to hide it. The value goes to the model only:
    // the widget itself stays enabled and goes on receiving mouse and focus events.
    void setEnabledBarra(const QVariant& v) { m_.setEnabled(v); }
    float ItemHeight() const { return m_.ItemHeight(); }
    void setItemHeight(float v) { m_.setItemHeight(v); }
    // ItemGap, ButtonGap and SeparacionBotones all read this one number, so writing any of them
    // can change what the other two return.
    float ItemGap() const { return m_.ItemGap(); }
    void setItemGap(float v) { m_.setItemGap(v); }
    // Goes through a model setter of its own instead of setItemGap, as do setSeparacionBotones,
    // setTopBotones and setTamanoIcono; a change to how a value is stored must take in those
    // setters too.
    void setButtonGap(float v) { m_.setButtonGap(v); }
    void setSeparacionBotones(float v) { m_.setSeparacionBotones(v); }
    // sizeHint takes 60 off this offset before adding the item height and 410 more: TopOffset 60
    // and ItemHeight 600 give 1010 twips, or 67 pixels.
    float TopOffset() const { return m_.TopOffset(); }
    void setTopOffset(float v) { m_.setTopOffset(v); }
    void setTopBotones(float v) { m_.setTopBotones(v); }
    float HorizontalStartPad() const { return m_.HorizontalStartPad(); }
    void setHorizontalStartPad(float v) { m_.setHorizontalStartPad(v); }
    // Counted once for each visible button in sizeHint, while HorizontalStartPad is counted once
    // for the bar: raising this by 15 with 4 buttons widens the hint by 4 pixels, raising the pad
    // by 15 by one.
    float HorizontalGap() const { return m_.HorizontalGap(); }
    void setHorizontalGap(float v) { m_.setHorizontalGap(v); }
    // IconSize and IconPx are separate model members, a float and an int; code that sets one
    // should not take the other's number for its own.
    float IconSize() const { return m_.IconSize(); }
    void setIconSize(float v) { m_.setIconSize(v); }
    int IconPx() const { return m_.IconPx(); }
    void setIconPx(int v) { m_.setIconPx(v); }
    void setTamanoIcono(int v) { m_.setTamanoIcono(v); }
    QString ImageFolder() const { return m_.ImageFolder(); }
    void setImageFolder(const QString& v) { m_.setImageFolder(v); }
    bool DebugMode() const { return m_.DebugMode(); }
    void setDebugMode(bool v) { m_.setDebugMode(v); }
    QString ContextUserName() const { return m_.ContextUserName(); }
    // User and database are set one after the other, so between the two calls the model holds the
    // new user together with the old database.
    void setContextUserName(const QString& v) { m_.setContextUserName(v); }
    QString ContextDbName() const { return m_.ContextDbName(); }
    void setContextDbName(const QString& v) { m_.setContextDbName(v); }
    bool EstiloVSCode() const { return m_.EstiloVSCode(); }
    void setEstiloVSCode(bool v) { m_.setEstiloVSCode(v); }
    int Theme() const { return m_.Theme(); }
    // Estilo and Theme read the same number but are written through different model setters, so
    // the two are not interchangeable in code that depends on what a write does.
    void setEstilo(int v) { m_.setEstilo(v); }
    void setTheme(int v) { m_.setTheme(v); }
    // The colour properties are declared as int, so the model's colour type is cast on the way out
    // and back on the way in. The number is passed as the model has it, without going through
    // QColor.
    int NormalBackColor() const { return int(m_.NormalBackColor()); }
    void setNormalBackColor(int v) { m_.setNormalBackColor(ColoresBarra::Color(v)); }
    int ActiveBackColor() const { return int(m_.ActiveBackColor()); }
    void setActiveBackColor(int v) { m_.setActiveBackColor(ColoresBarra::Color(v)); }
    int ActiveBarColor() const { return int(m_.ActiveBarColor()); }
    void setActiveBarColor(int v) { m_.setActiveBarColor(ColoresBarra::Color(v)); }
    bool ImpresoraCheckable() const { return m_.ImpresoraCheckable(); }
    void setImpresoraCheckable(bool v) { m_.setImpresoraCheckable(v); }
    bool ImpresoraChecked() const { return m_.ImpresoraChecked(); }
    // A plain bool like the other three check properties, unlike the QVariant of ImpresoraEnabled;
    // reading it goes through a const getter, so it cannot change the widget.
    void setImpresoraChecked(bool v) { m_.setImpresoraChecked(v); }
    bool CompartirCheckable() const { return m_.CompartirCheckable(); }
    void setCompartirCheckable(bool v) { m_.setCompartirCheckable(v); }
    bool CompartirChecked() const { return m_.CompartirChecked(); }
    void setCompartirChecked(bool v) { m_.setCompartirChecked(v); }

    // Room for the visible buttons in a row and their captions, for hosts
    // that place the bar in a layout.
    QSize sizeHint() const override;

protected:
    // Draws the whole bar from the model's present state and ignores the event's region, so a
    // change in the model shows after a plain update().
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // A click needs both halves: pressing on button 3 and releasing on 3 runs ClickItem(3), while
    // releasing on 4 or beside the buttons runs nothing.
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Qt holds back the resize event of a hidden widget until it is shown, which is why
    // AjustaAlAncho reads the size itself instead of relying on this handler.
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Handles tooltip requests only. Everything else has to go on to QWidget::event, which calls
    // the handlers above; without that the bar would neither paint nor react.
    bool event(QEvent* e) override;

private:
    // Takes positions relative to the widget, as QMouseEvent::position() gives them, not global
    // ones. It is the counterpart of the painting side's rounding: 10.5 pixels become 157.5 and
    // then 158 twips.
    static QPoint aTwips(const QPointF& px);
    // Held by value, so it exists before the constructor's body installs the callbacks and is
    // still there when the destructor's body clears them.
    UtilVelModelo m_;
    // The value -2 means that no press is pending. It is negative, so it can match no button, and
    // mouseReleaseEvent sets it again after each release.
    int pulsado_ = -2;   // element index under the pointer when it was pressed
};
