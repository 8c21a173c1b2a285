// Buttons, their records and child elements, the built-in sets, the
// programming interface by tag, pointer and click dispatch and shortcut keys.

#include "controls/toolbar/utilvelmodelo.h"

#include <QGuiApplication>
#include <cmath>
#include <stdexcept>

using namespace ColoresBarra;

namespace {
// Reduces a tag to the form used for comparison, so lookups ignore case and outer blanks: " grabar
// " becomes "GRABAR".
QString clave(const QString& tag) { return tag.trimmed().toUpper(); }
}  // namespace

float UtilVelModelo::PixelsToTwips(double n) { return float(n * kTwipsPorPixel); }
// Rounds to the nearest pixel, with halves going away from zero; a plain cast to int would cut the
// fraction off instead.
int UtilVelModelo::TwipsToPixels(double t) { return int(std::lround(t / kTwipsPorPixel)); }

// Starts from the application font, so an empty name or a size of zero or less keeps that font's
// own family or size. Bold is set either way.
QFont UtilVelModelo::Fuente::qfont() const
{
    QFont f = QGuiApplication::font();
    if (!nombre.isEmpty())
        f.setFamily(nombre);
    if (puntos > 0)
        f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

UtilVelModelo::Vista& UtilVelModelo::Elementos::de(Elemento e)
{
    switch (e) {
    case Elemento::Caja: return caja;
    case Elemento::Icono: return icono;
    case Elemento::Franja: return franja;
    case Elemento::Titulo: return titulo;
    // The badge doubles as the fallback, so every path returns a reference to a real member.
    default: return insignia;
    }
}
const UtilVelModelo::Vista& UtilVelModelo::Elementos::de(Elemento e) const
{
    // Dropping const is harmless here because the other overload only selects a member and writes
    // nothing.
    return const_cast<Elementos*>(this)->de(e);
}

// Set 0 is both the pattern that LoadItemControls copies and the set button 0 uses, so it must be
// in elementos_ before EnsureCapacity runs. The font and layout calls come last, once the sets
// they work on are there.
UtilVelModelo::UtilVelModelo()
{
    // The template set of elements, index 0.
    Elementos t;
    t.caja.rect = QRect(0, 0, 840, 720);
    t.caja.fondo = Rgb(0x34, 0x34, 0x34);
    t.titulo.opaco = false;
    t.titulo.fuente.nombre = QGuiApplication::font().family();
    t.titulo.fuente.puntos = QGuiApplication::font().pointSizeF();
    t.insignia.textoMostrado = QStringLiteral("1");
    elementos_.push_back(t);
    // orden_ lists elements from bottom to top. HitTest walks it backwards, so within one button
    // the badge is tried first and the box last.
    for (Elemento e : {Elemento::Caja, Elemento::Icono, Elemento::Franja, Elemento::Titulo,
                       Elemento::Insignia})
        orden_.push_back({0, e});
    EnsureCapacity(18);
    CaptureBaseIcons();
    ApplyCaptionFont();
    RelayoutItems();
}

// Only stores the size and starts no layout, so a caller that wants the buttons moved must ask for
// that separately.
void UtilVelModelo::setTamano(int w, int h)
{
    scaleWidth_ = w;
    scaleHeight_ = h;
}

void UtilVelModelo::reporta(const char* nombre)
{
    if (avisos.cambioPropiedad)
        avisos.cambioPropiedad(QString::fromLatin1(nombre));
}

void UtilVelModelo::aviso(int i)
{
    if (avisos.refrescado)
        avisos.refrescado(i);
}

// ---------------------------------------------------------------- capacity

void UtilVelModelo::BeginUpdate() { ++updateDepth_; }

// Updates nest, and the postponed layout runs only when the outermost one closes. A surplus call
// leaves the depth at zero instead of making it negative.
void UtilVelModelo::EndUpdate()
{
    if (updateDepth_ > 0)
        --updateDepth_;
    if (updateDepth_ == 0 && relayoutPending_) {
        // Cleared before the layout runs, so a request raised during it stays recorded instead of
        // being wiped afterwards.
        relayoutPending_ = false;
        RelayoutItems();
    }
}

// Takes the highest index that must be usable, not a count: the array gets one slot more than the
// capacity. A negative value is ignored, and one above the limit throws before anything has
// changed, which AddItem relies on to refuse a button cleanly.
void UtilVelModelo::EnsureCapacity(int n)
{
    if (n < 0)
        return;
    if (n > kMaxCapacidad)
        throw std::overflow_error("Desbordamiento");
    if (capacity_ < 1) {
        // The first allocation covers at least indexes 0 to 18, which makes 19 slots even for a
        // smaller request.
        const int cap = std::max(n, 18);
        botones_.assign(size_t(cap) + 1, BarButton());
        capacity_ = cap;
        LoadItemControls(n);
        for (int i = 0; i <= capacity_; ++i)
            ResetItem(i);
        return;
    }
    if (capacity_ >= n)
        return;
    int cap = capacity_;
    // Doubling plus one keeps reallocations rare: from 18 the steps are 37 and 75, so a request
    // for 40 ends at 75.
    while (cap < n)
        cap = cap * 2 + 1;
    const int viejo = capacity_;
    botones_.resize(size_t(cap) + 1);
    capacity_ = cap;
    // Element sets are created only up to n, not up to the new capacity, so button slots can
    // outnumber them. Code that fills a slot must call LoadItemControls for its index first.
    LoadItemControls(n);
    // Only the added slots are reset; the buttons already in the bar keep their records.
    for (int i = viejo + 1; i <= capacity_; ++i)
        ResetItem(i);
}

// Makes sure element sets 0 to n exist and puts them in their hidden starting state. A negative n
// counts as 18, and an n below the last one loaded returns without touching anything.
void UtilVelModelo::LoadItemControls(int n)
{
    if (n < 0)
        n = 18;
    if (n < loadedControls_)
        return;
    while (int(elementos_.size()) <= n) {
        const int i = int(elementos_.size());
        Elementos copia = elementos_[0];
        // The pattern is also button 0's live set, so its saved caption and strokes are removed
        // from the copy; otherwise a new button would inherit them.
        copia.tituloGuardado.clear();
        copia.caja.trazos.clear();
        copia.icono.trazos.clear();
        elementos_.push_back(copia);
        for (Elemento e : {Elemento::Caja, Elemento::Icono, Elemento::Franja, Elemento::Titulo,
                           Elemento::Insignia})
            orden_.push_back({i, e});
    }
    // The loop starts at 0, so sets already in use are hidden too. The callers that add buttons
    // therefore finish with a layout pass.
    for (int i = 0; i <= n; ++i) {
        Elementos& el = elementos_[size_t(i)];
        el.caja.visible = false;
        el.caja.borde = false;
        el.franja.visible = false;
        el.titulo.ajuste = false;
        el.titulo.visible = false;
        el.insignia.visible = false;
        el.insignia.opaco = true;
        el.icono.borde = false;
        el.icono.visible = false;
    }
    // Size and alignment are taken as unset at zero and filled in just then, so values chosen
    // earlier survive later growth.
    if (captionFontSize_ <= 0)
        captionFontSize_ = elementos_[0].titulo.fuente.puntos;
    if (captionAlignment_ == 0)
        captionAlignment_ = 2;   // the template caption is centred
    loadedControls_ = n;
}

// Puts a default record in the slot and leaves the element set of the same index as it was. An
// index outside the array is ignored.
void UtilVelModelo::ResetItem(int i)
{
    if (i < 0 || i >= int(botones_.size()))
        return;
    botones_[size_t(i)] = BarButton();
}

// For IMPRESORA and COMPARTIR the answer comes from members of the bar, not from the button
// record, so it outlives ResetItem and ClearItems. An index of -1 gives false, which lets
// ItemCheckable pass on the result of FindItem unchecked.
bool UtilVelModelo::CheckableAt(int i) const
{
    if (i < 0 || i >= itemCount_)
        return false;
    const QString t = clave(botones_[size_t(i)].Tag);
    if (t == QLatin1String("IMPRESORA"))
        return impresoraCheckable_;
    if (t == QLatin1String("COMPARTIR"))
        return compartirCheckable_;
    return botones_[size_t(i)].Checkable;
}

bool UtilVelModelo::CheckedAt(int i) const
{
    if (i < 0 || i >= itemCount_)
        return false;
    const QString t = clave(botones_[size_t(i)].Tag);
    if (t == QLatin1String("IMPRESORA"))
        return impresoraChecked_;
    if (t == QLatin1String("COMPARTIR"))
        return compartirChecked_;
    return botones_[size_t(i)].Checked;
}

// Must choose the same storage as CheckedAt, or a value written here would not be read back. It
// does not test whether the button is checkable; SetItemChecked and ClickItem do that beforehand.
void UtilVelModelo::SetCheckedAt(int i, bool value)
{
    if (i < 0 || i >= itemCount_)
        return;
    const QString t = clave(botones_[size_t(i)].Tag);
    if (t == QLatin1String("IMPRESORA"))
        impresoraChecked_ = value;
    else if (t == QLatin1String("COMPARTIR"))
        compartirChecked_ = value;
    else
        botones_[size_t(i)].Checked = value;
}

// Returns the first match, or -1 when there is none. A blank tag is refused at once, so it cannot
// match a record whose tag is empty.
int UtilVelModelo::FindItem(const QString& tag) const
{
    const QString t = clave(tag);
    if (t.isEmpty())
        return -1;
    for (int i = 0; i < itemCount_; ++i)
        if (botones_[size_t(i)].Tag.toUpper() == t)
            return i;
    return -1;
}

// Several spellings can share a picture, as CAJERO and CAJA both give 11. Values must stay within
// 0 to 18, because ApplyBaseIcon rules out only -1 before indexing baseIcons_.
int UtilVelModelo::BaseIconIndex(const QString& tag)
{
    static const QHash<QString, int> tabla = {
        {"NUEVO", 0},           {"BORRAR", 1},
        {"REPORTE", 2},         {"CONSULTAR", 3},
        {"PLANILLA", 4},        {"CANCELAR", 5},
        {"GRABAR", 6},          {"CERRAR", 7},
        {"CLIENTE", 8},         {"PEDIDO", 9},
        {"REMITO", 10},         {"CAJERO", 11},
        {"CAJA", 11},           {"UNIDADNEGOCIO", 12},
        {"UNIDAD DE NEGOCIO", 12}, {"CAMBIAR", 12},
        {"CHANGE", 12},         {"IMPORTAR", 13},
        {"PROCESARIA", 14},     {"PROCESAR IA", 14},
        {"PROCESAR CON IA", 14}, {"PROCESAR CON I.A.", 14},
        {"PANTALLA", 15},       {"IMPRESORA", 16},
        {"COMPARTIR", 17},      {"AJUSTES", 18},
    };
    return tabla.value(clave(tag), -1);
}

// Decides which default buttons start visible. Of the nineteen rows in LoadDefaultItems these
// seven do; PLANILLA, for one, is added hidden.
bool UtilVelModelo::IsStandardTag(const QString& tag)
{
    static const QStringList std{"NUEVO", "BORRAR", "REPORTE", "CONSULTAR",
                                 "CANCELAR", "GRABAR", "CERRAR"};
    return std.contains(clave(tag));
}

bool UtilVelModelo::ItemHasPicture(int i) const
{
    if (i < 0 || i >= itemCount_)
        return false;
    return botones_[size_t(i)].HasIcon || BaseIconIndex(botones_[size_t(i)].Tag) != -1;
}

// Copies the pictures once only. ApplyBaseIcon later overwrites the images of these same sets, so
// a second capture would record moved pictures as the base ones. An index with no set gets a null
// image.
void UtilVelModelo::CaptureBaseIcons()
{
    if (baseIconsCaptured_)
        return;
    for (int k = 0; k <= 18; ++k)
        baseIcons_[k] = k < int(elementos_.size()) ? elementos_[size_t(k)].caja.imagen : QImage();
    baseIconsCaptured_ = true;
}

// Leaves the current image alone when the tag has no base picture or the slot has no element set.
// For IMPRESORA in slot 1, picture 16 is copied into set 1.
void UtilVelModelo::ApplyBaseIcon(int i, const QString& tag)
{
    const int k = BaseIconIndex(tag);
    if (k == -1 || i < 0 || i > capacity_ || i >= int(elementos_.size()))
        return;
    CaptureBaseIcons();
    elementos_[size_t(i)].caja.imagen = baseIcons_[k];
}

// ------------------------------------------------------------ default sets

void UtilVelModelo::AddDefaultItem(const QString& tag, const QString& caption,
                                   const QString& tooltip)
{
    // The current count is the index the new button will take, so this asks for exactly one usable
    // slot more.
    EnsureCapacity(itemCount_);
    const int i = itemCount_;
    ++itemCount_;
    LoadItemControls(i);
    BarButton& b = botones_[size_t(i)];
    Elementos& el = elementos_[size_t(i)];
    const QString guardado = el.tituloGuardado.trimmed();
    b.Caption = guardado.isEmpty() ? caption : guardado;
    b.Tag = tag;
    b.ToolTip = tooltip;
    b.Visible = IsStandardTag(tag);
    b.Enabled = true;
    b.BadgeCount = 0;
    el.tituloGuardado = caption;
}

// Active and hover go back to -1 because they would otherwise point at emptied slots. Capacity and
// element sets are kept for the next load.
void UtilVelModelo::ClearItems()
{
    for (int i = 0; i <= capacity_; ++i)
        ResetItem(i);
    itemCount_ = 0;
    activeIndex_ = -1;
    hoverIndex_ = -1;
    RelayoutItems();
}

void UtilVelModelo::LoadDefaultItems()
{
    ClearItems();
    static const char* const filas[][3] = {
        {"NUEVO", "Nuevo", "Crear nuevo"},
        {"BORRAR", "Borrar", "Borrar actual"},
        {"REPORTE", "Reporte", "Abrir reportes / impresiones"},
        {"CONSULTAR", "Consultar", "Consultar"},
        {"PLANILLA", "Planilla", "Abrir planilla"},
        {"CANCELAR", "Cancelar", "Cancelar edicion en curso"},
        {"GRABAR", "Grabar", "Grabar cambios"},
        {"CERRAR", "Cerrar", "Cerrar formulario"},
        {"CLIENTE", "Cliente", "Seleccionar cliente"},
        {"PEDIDO", "Pedido", "Facturar desde pedido"},
        {"REMITO", "Remito", "Facturar desde remito"},
        {"CAJERO", "Caja", "Opciones de caja"},
        {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
        {"IMPORTAR", "Importar", "Importar datos"},
        {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
        {"PANTALLA", "Pantalla", "Enviar a pantalla"},
        {"IMPRESORA", "Impresora", "Imprimir"},
        {"COMPARTIR", "Compartir", "Compartir"},
        {"AJUSTES", "Ajustes", "Ajustes"},
    };
    // Row k lands at index k, the same number BaseIconIndex gives its tag. AddDefaultItem assigns
    // no picture itself, so reordering the rows would break that match.
    for (const auto& f : filas)
        AddDefaultItem(QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2]));
    activeIndex_ = -1;
    // AddDefaultItem does no layout of its own; one pass here serves all the rows.
    RelayoutItems();
}

void UtilVelModelo::LoadDefaultItemsReportes()
{
    // Has to come before the loop, which writes over the images being captured.
    CaptureBaseIcons();
    static const struct {
        const char *tag, *caption, *tooltip;
        int base;
    } filas[] = {
        {"PANTALLA", "Pantalla", "Enviar a pantalla", 15},
        {"IMPRESORA", "Impresora", "Imprimir", 16},
        {"CONSULTAR", "Consultar", "Consultar", 3},
        {"COMPARTIR", "Compartir", "Compartir", 17},
        {"CERRAR", "Cerrar", "Cerrar formulario", 7},
    };
    // Runs over the whole capacity so that slots beyond the five report buttons are emptied as
    // well.
    for (int i = 0; i <= capacity_; ++i) {
        ResetItem(i);
        if (i > 4)
            continue;
        LoadItemControls(i);
        BarButton& b = botones_[size_t(i)];
        b.Tag = QString::fromUtf8(filas[i].tag);
        b.Caption = QString::fromUtf8(filas[i].caption);
        b.ToolTip = QString::fromUtf8(filas[i].tooltip);
        b.Visible = true;
        b.Enabled = true;
        b.BadgeCount = 0;
        // The picture comes from the row's base number, not from the slot: CONSULTAR sits at index
        // 2 but takes picture 3.
        elementos_[size_t(i)].caja.imagen = baseIcons_[filas[i].base];
        elementos_[size_t(i)].tituloGuardado = b.Caption;
    }
    itemCount_ = 5;
    activeIndex_ = -1;
    hoverIndex_ = -1;
    RelayoutItems();
}

int UtilVelModelo::VisibleItemCount() const
{
    int n = 0;
    for (int i = 0; i < itemCount_; ++i)
        if (botones_[size_t(i)].Visible)
            ++n;
    return n;
}

// ------------------------------------------------------- pointer and clicks

bool UtilVelModelo::usable(int i) const
{
    // Visibility is not part of this test; it covers the range, the button's own state and that of
    // the bar.
    return i >= 0 && i < itemCount_ && botones_[size_t(i)].Enabled && enabled_;
}

// An index out of range, or a disabled bar, counts as no hover. Moving within the same button
// returns early, so it is not refreshed on each pointer event.
void UtilVelModelo::SetHoverItem(int i)
{
    if (!enabled_ || i < -1 || i >= itemCount_)
        i = -1;
    if (i == hoverIndex_)
        return;
    const int viejo = hoverIndex_;
    // Stored before the refreshes, so that both buttons are redrawn against the new hover index.
    hoverIndex_ = i;
    RefreshItem(viejo);
    RefreshItem(i);
}

void UtilVelModelo::ClickItem(int i)
{
    if (!enabled_ || i < 0 || i >= itemCount_)
        return;
    // This reference is read only before the first handler runs. A handler that adds buttons can
    // reallocate botones_, so the tag and caption are copied for later use.
    const BarButton& b = botones_[size_t(i)];
    if (!b.Visible || !b.Enabled)
        return;
    QString tag = b.Tag.toUpper();
    const QString caption = b.Caption;   // the handlers may change the bar
    // A host's handler that throws must not unwind through the event loop:
    // what it lets escape is dropped and the bar goes on working.
    if (CheckableAt(i)) {
        const bool nuevo = !CheckedAt(i);
        // The new state is stored before the notice goes out, so a handler that asks for
        // ItemChecked gets the value it was passed.
        SetCheckedAt(i, nuevo);
        try {
            if (avisos.checkClick)
                avisos.checkClick(caption, nuevo);
        } catch (...) {
        }
    }
    const int viejo = activeIndex_;
    activeIndex_ = i;
    // Skips the extra refresh when the button was already the active one.
    if (viejo != i)
        RefreshItem(viejo);
    RefreshItem(i);
    try {
        if (avisos.click)
            avisos.click(tag);
    } catch (...) {
    }
}

void UtilVelModelo::LostFocus()
{
    hoverIndex_ = -1;
    activeIndex_ = -1;
    RelayoutItems();
}

// Returns the index of the topmost visible element under the point, or -1. The output parameter is
// written only on a hit, so callers must not read it after -1. Where a badge overlaps its box, the
// badge is reported.
int UtilVelModelo::HitTest(QPoint p, Elemento* which) const
{
    for (auto it = orden_.rbegin(); it != orden_.rend(); ++it) {
        const int i = it->first;
        if (i < 0 || i >= int(elementos_.size()))
            continue;
        const Vista& v = elementos_[size_t(i)].de(it->second);
        if (!v.visible || !v.rect.contains(p))
            continue;
        // Caption and strip catch the pointer even when disabled, so a disabled button can still
        // be the result; the callers test for that.
        const bool siempre = it->second == Elemento::Titulo || it->second == Elemento::Franja;
        if (!siempre && !v.habilitado)
            continue;   // a disabled box, icon or badge lets the pointer through
        if (which)
            *which = it->second;
        return i;
    }
    return -1;
}

void UtilVelModelo::PointerMove(QPoint p)
{
    const int i = HitTest(p);
    if (i < 0) {
        SetHoverItem(-1);
        return;
    }
    // HitTest answers for element sets, which can outnumber the buttons, so the index is checked
    // against itemCount_ before the record is read.
    const bool ok = i < itemCount_ && botones_[size_t(i)].Visible && botones_[size_t(i)].Enabled;
    SetHoverItem(ok ? i : -1);
}

void UtilVelModelo::PointerClick(QPoint p)
{
    const int i = HitTest(p);
    // No further test is needed, since ClickItem itself turns away hidden, disabled and
    // out-of-range buttons.
    if (i >= 0)
        ClickItem(i);
}

// ------------------------------------------------------ programming interface

bool UtilVelModelo::AddItem(const QString& tag, const QString& caption, const QString& tooltip,
                            bool checkable)
{
    if (tag.trimmed().isEmpty())
        return false;
    // A tag already present is updated in place: the button keeps its position, badge and enabled
    // state, while caption, tooltip and icons are replaced and it becomes visible.
    int i = FindItem(tag);
    if (i < 0) {
        try {
            EnsureCapacity(itemCount_);
        } catch (const std::overflow_error&) {
            return false;   // the bar is full: nothing changes
        }
        i = itemCount_;
        ++itemCount_;
        // Needed even when the capacity was enough. Growing from 18 for index 19 gives 38 slots
        // but only 20 element sets, so button 25 still has to have its set created.
        LoadItemControls(i);
        botones_[size_t(i)].Enabled = true;
    }
    BarButton& b = botones_[size_t(i)];
    b.Tag = tag.trimmed();
    ApplyBaseIcon(i, b.Tag);
    b.Caption = caption;
    b.ToolTip = tooltip.trimmed().isEmpty() ? caption : tooltip;
    b.Visible = true;
    iconosDe(i, ResolveImageFolder());
    RelayoutItems();
    // Comes after the tag is stored because it finds the button by tag. Adding an existing button
    // again with checkable false also removes its check mark.
    SetItemCheckable(b.Tag, checkable);
    return true;
}

// With a folder, the normal, over and disabled file names are worked out from the tag and loaded;
// without one they are cleared and the base picture is used. The index is not checked here, so
// callers must pass a valid one.
void UtilVelModelo::iconosDe(int i, const QString& folder)
{
    BarButton& b = botones_[size_t(i)];
    if (!folder.isEmpty()) {
        const QString t = b.Tag.trimmed().toUpper();
        b.IconFile = IconFileForTag(folder, t);
        b.IconFileOver = StateIconFileForTag(folder, t, QStringLiteral("over"));
        b.IconFileDisabled = StateIconFileForTag(folder, t, QStringLiteral("dis"));
        LoadItemIcon(i);
    } else {
        b.IconFile.clear();
        b.IconFileOver.clear();
        b.IconFileDisabled.clear();
        b.HasIcon = false;
        ApplyBaseIconAt(i);
    }
}

bool UtilVelModelo::SetItemIcon(const QString&, const QString&) { return false; }

void UtilVelModelo::SetItemBadge(const QString& tag, int32_t count)
{
    const int i = FindItem(tag);
    if (i < 0)
        return;
    // A negative count is stored as zero.
    botones_[size_t(i)].BadgeCount = count < 0 ? 0 : count;
    // The badge's text and colours come from PaintItem: without it the
    // badge would go on showing the previous count.
    PaintItem(i);
    LayoutItem(i);
    if (avisos.redibujar)
        avisos.redibujar();
}

void UtilVelModelo::SetItemAttention(const QString& tag, bool attention, int64_t color)
{
    const int i = FindItem(tag);
    if (i < 0)
        return;
    botones_[size_t(i)].Attention = attention;
    // A colour of -1 keeps the one already set, so attention can be switched without choosing a
    // colour again.
    if (color != -1)
        botones_[size_t(i)].AttentionColor = Color(color);
    PaintItem(i);
    LayoutItem(i);
    if (avisos.redibujar)
        avisos.redibujar();
}

bool UtilVelModelo::ItemAttention(const QString& tag) const
{
    const int i = FindItem(tag);
    return i >= 0 && botones_[size_t(i)].Attention;
}

// Returns early when nothing changes, which avoids a needless layout.
void UtilVelModelo::SetItemVisible(const QString& tag, bool visible)
{
    const int i = FindItem(tag);
    if (i < 0 || botones_[size_t(i)].Visible == visible)
        return;
    botones_[size_t(i)].Visible = visible;
    // RefreshIcons loads pictures for visible buttons only, so one that was hidden at the time
    // must get its icon when shown.
    if (visible)
        ResolveItemIconFiles(i);
    else if (activeIndex_ == i)
        activeIndex_ = -1;
    RelayoutItems();
}

bool UtilVelModelo::ItemVisible(const QString& tag) const
{
    const int i = FindItem(tag);
    return i >= 0 && botones_[size_t(i)].Visible;
}

void UtilVelModelo::SetItemEnabled(const QString& tag, bool enabled)
{
    const int i = FindItem(tag);
    if (i < 0 || botones_[size_t(i)].Enabled == enabled)
        return;
    botones_[size_t(i)].Enabled = enabled;
    // A disabled button may be neither active nor hovered, so both indexes let go of it before the
    // refresh.
    if (!enabled) {
        if (activeIndex_ == i)
            activeIndex_ = -1;
        if (hoverIndex_ == i)
            hoverIndex_ = -1;
    }
    RefreshItem(i);
}

bool UtilVelModelo::ItemEnabled(const QString& tag) const
{
    const int i = FindItem(tag);
    return i >= 0 && botones_[size_t(i)].Enabled;
}

// Moves the active mark without calling the click handler. An unknown, hidden or disabled button
// leaves the present one active.
void UtilVelModelo::SetActive(const QString& tag)
{
    const int i = FindItem(tag);
    if (i < 0 || !botones_[size_t(i)].Visible || !botones_[size_t(i)].Enabled)
        return;
    activeIndex_ = i;
    RelayoutItems();
}

void UtilVelModelo::KeyAnalisis(int& keyCode)
{
    QString tag;
    switch (keyCode) {
    case 27: tag = QStringLiteral("CANCELAR"); break;
    case 113: tag = QStringLiteral("GRABAR"); break;
    case 114: tag = QStringLiteral("NUEVO"); break;
    case 115: tag = QStringLiteral("REPORTE"); break;
    case 116: tag = QStringLiteral("CONSULTAR"); break;
    case 117: tag = QStringLiteral("PLANILLA"); break;
    case 121: tag = QStringLiteral("BORRAR"); break;
    // A key without a button here ends the call with no notice sent.
    default: return;
    }
    const auto disponible = [this](const QString& t) {
        const int i = FindItem(t);
        return i >= 0 && botones_[size_t(i)].Visible && botones_[size_t(i)].Enabled;
    };
    // Only CANCELAR has a substitute: code 27 with that button hidden or disabled sends CERRAR,
    // provided CERRAR is visible and enabled. Any other unavailable button makes its key do
    // nothing.
    if (!disponible(tag)) {
        if (tag == QLatin1String("CANCELAR") && disponible(QStringLiteral("CERRAR")))
            tag = QStringLiteral("CERRAR");
        else
            return;
    }
    QString t = tag.toUpper();
    try {
        // The handler is called directly, not through ClickItem, so a shortcut changes neither the
        // active button nor a check mark.
        if (avisos.click)
            avisos.click(t);
    } catch (...) {
    }
}

void UtilVelModelo::LoadVSCodeSample()
{
    ClearItems();
    // BaseIconIndex knows none of these six tags, so ApplyBaseIcon leaves the images of their sets
    // unchanged.
    AddItem("FILES", "Files", "Explorador");
    AddItem("SEARCH", "Search", "Busqueda");
    AddItem("GIT", "Source", "Control de codigo");
    AddItem("RUN", "Run", "Run y debug");
    AddItem("EXT", "Ext", "Extensiones");
    AddItem("AI", "AI", "Asistente");
}

void UtilVelModelo::LoadIconsFromFolder(const QString& folder)
{
    imageFolder_ = FolderWithBackslash(folder);
    RefreshIcons();
}

void UtilVelModelo::RefreshIcons()
{
    const QString folder = ResolveImageFolder();
    // Holds layout back while the icons load, so the loop does not lay the bar out once per
    // button.
    BeginUpdate();
    for (int i = 0; i < itemCount_; ++i) {
        BarButton& b = botones_[size_t(i)];
        if (!folder.isEmpty()) {
            const QString t = b.Tag.trimmed().toUpper();
            b.IconFile = IconFileForTag(folder, t);
            b.IconFileOver = StateIconFileForTag(folder, t, QStringLiteral("over"));
            b.IconFileDisabled = StateIconFileForTag(folder, t, QStringLiteral("dis"));
        } else {
            b.IconFile.clear();
            b.IconFileOver.clear();
            b.IconFileDisabled.clear();
        }
        // File names are renewed for hidden buttons too, but the pictures are loaded only for
        // visible ones; SetItemVisible makes up for the rest.
        if (b.Visible)
            LoadItemIcon(i);
    }
    EndUpdate();
    RelayoutItems();
}

void UtilVelModelo::ResolveItemIconFiles(int i)
{
    if (i < 0 || i >= itemCount_)
        return;
    const QString folder = ResolveImageFolder();
    // Without a folder the button is left as it is; calling iconosDe would clear its file names
    // and icon flag.
    if (!folder.isEmpty())
        iconosDe(i, folder);
}

// Switching the option off also clears the mark, so a button made checkable again later starts
// unchecked.
void UtilVelModelo::SetItemCheckable(const QString& tag, bool checkable)
{
    const int i = FindItem(tag);
    if (i < 0)
        return;
    const QString t = clave(botones_[size_t(i)].Tag);
    if (t == QLatin1String("IMPRESORA")) {
        impresoraCheckable_ = checkable;
        if (!checkable)
            impresoraChecked_ = false;
    } else if (t == QLatin1String("COMPARTIR")) {
        compartirCheckable_ = checkable;
        if (!checkable)
            compartirChecked_ = false;
    } else {
        botones_[size_t(i)].Checkable = checkable;
        if (!checkable)
            botones_[size_t(i)].Checked = false;
    }
    RefreshItem(i);
}

bool UtilVelModelo::ItemCheckable(const QString& tag) const { return CheckableAt(FindItem(tag)); }

// Has no effect on a button that is not checkable, and unlike ClickItem it does not call the
// checkClick handler.
void UtilVelModelo::SetItemChecked(const QString& tag, bool checked)
{
    const int i = FindItem(tag);
    if (i < 0 || !CheckableAt(i))
        return;
    SetCheckedAt(i, checked);
    RefreshItem(i);
}

bool UtilVelModelo::ItemChecked(const QString& tag) const { return CheckedAt(FindItem(tag)); }

// Each step has its own try block, so an error in the fonts or icons does not keep the later steps
// from running, and none reaches the caller.
void UtilVelModelo::ActualizarBotones()
{
    try {
        ApplyCaptionFont();
    } catch (...) {
    }
    try {
        RefreshIcons();
    } catch (...) {
    }
    try {
        RelayoutItems();
    } catch (...) {
    }
}
