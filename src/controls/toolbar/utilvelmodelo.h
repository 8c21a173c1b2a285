#pragma once
// State and behaviour of the command bar without a window: buttons by tag,
// layout in twips, what each element of a button shows (rectangle, colours,
// text, font, visibility, front-to-back order, tooltip, drawing), pointer
// and click dispatch, shortcut keys, icons, properties and their design
// data.  The widget UtilVel paints what this model answers and routes its
// pointer and focus events here.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

#include "controls/toolbar/coloresbarra.h"

class DatosDiseno;

class UtilVelModelo {
public:
    using Color = ColoresBarra::Color;

    static constexpr int kTwipsPorPixel = 15;
    static constexpr int kMaxCapacidad = 19455;   // 16-bit growth from 18
    static float PixelsToTwips(double n);
    static int TwipsToPixels(double t);

    struct BarButton {
        QString Tag, Caption, ToolTip;
        QString IconFile, IconFileOver, IconFileDisabled;
        bool Visible = false;
        bool Enabled = true;
        int32_t BadgeCount = 0;
        bool Attention = false;
        Color AttentionColor = ColoresBarra::Rgb(220, 64, 64);
        bool Checkable = false;
        bool Checked = false;
        QImage IconPicture;   // picture of an icon file in another format
        bool HasIcon = false;
    };

    // Persistent drawing on a surface (box or icon surface), in twips of the
    // surface; images at pixel positions of the surface.
    struct Trazo {
        enum Tipo { Relleno, Marco, Linea, Circulo, Imagen } tipo = Relleno;
        QRect rect;       // Relleno, Marco (twips)
        QLine linea;      // Linea (twips)
        QPoint centro;    // Circulo (twips)
        int radio = 0;
        Color color = 0;
        QImage imagen;    // Imagen
        QRect rectPx;     // Imagen: where, in pixels of the surface
    };

    struct Fuente {
        QString nombre;
        double puntos = 0;
        bool negrita = false;
        QFont qfont() const;
    };

    // One element of a button as the widget draws it.
    struct Vista {
        QRect rect;             // twips of the bar
        bool visible = false;
        bool habilitado = true;   // disabled boxes, icons and badges take no pointer
        Color fondo = ColoresBarra::Rgb(52, 52, 52);
        Color texto = ColoresBarra::Rgb(255, 255, 255);
        bool opaco = true;
        bool borde = false;
        bool ajuste = false;    // word wrap
        QString textoMostrado;
        QString tooltip;
        Fuente fuente;
        std::vector<Trazo> trazos;
        QImage imagen;          // the box's picture (base pictures are empty)
    };

    enum class Elemento { Caja, Icono, Franja, Titulo, Insignia };
    struct Elementos {
        Vista caja, icono, franja, titulo, insignia;
        QString tituloGuardado;   // the box's kept caption
        Vista& de(Elemento e);
        const Vista& de(Elemento e) const;
    };

    // What the model tells its widget.
    struct Avisos {
        std::function<void(QString&)> click;
        std::function<void(const QString&, bool)> checkClick;
        std::function<void(const QString&)> cambioPropiedad;
        std::function<void(int)> refrescado;   // RefreshItem acted on a button
        std::function<void()> redibujar;
    };
    Avisos avisos;

    UtilVelModelo();

    // ---- state (read by tests and the widget) ----
    int ItemCount() const { return itemCount_; }
    int Capacity() const { return capacity_; }
    int LoadedControls() const { return loadedControls_; }
    int ActiveIndex() const { return activeIndex_; }
    int HoverIndex() const { return hoverIndex_; }
    const BarButton& boton(int i) const { return botones_.at(size_t(i)); }
    const Elementos& elementos(int i) const { return elementos_.at(size_t(i)); }
    Color fondoBarra() const { return fondoBarra_; }
    QRect bandaPanel() const { return bandaPanel_; }   // empty: no panel band
    Color colorPanel() const { return colorBanda_; }
    // Front-to-back order of the elements, back first.
    const std::vector<std::pair<int, Elemento>>& orden() const { return orden_; }
    void setTamano(int scaleWidth, int scaleHeight);   // twips; no relayout
    int ScaleWidth() const { return scaleWidth_; }
    int ScaleHeight() const { return scaleHeight_; }

    // ---- buttons, layout and drawing ----
    void BeginUpdate();
    void EndUpdate();
    // Throws std::overflow_error past kMaxCapacidad (nothing changes then).
    void EnsureCapacity(int n);
    void LoadItemControls(int n);
    void ResetItem(int i);
    bool CheckableAt(int i) const;
    bool CheckedAt(int i) const;
    void SetCheckedAt(int i, bool value);
    int FindItem(const QString& tag) const;
    static int BaseIconIndex(const QString& tag);
    static bool IsStandardTag(const QString& tag);
    bool ItemHasPicture(int i) const;
    void CaptureBaseIcons();
    void ApplyBaseIcon(int i, const QString& tag);
    void AddDefaultItem(const QString& tag, const QString& caption, const QString& tooltip);
    void ClearItems();
    void LoadDefaultItems();
    void LoadDefaultItemsReportes();
    void RelayoutItems();
    // A horizontal bar whose visible buttons run past its width narrows the
    // gap between buttons, then the group gap, as far as needed (down to
    // nothing).  True when the last visible button then ends inside the bar.
    bool AjustaAlAncho();
    void LayoutItem(int i);
    void PaintItem(int i);
    void RefreshItem(int i);
    int VisibleItemCount() const;
    QString FitCaption(int i, const QString& text, int maxWidth) const;
    void DrawCheckMark(int i, Color back);
    void DrawAttentionDot(int i, Color back);
    int CaptionButtonWidth(int i) const;

    // ---- colour styles ----
    void ApplyColorStyle(int nStyle);
    void AplicarEstiloVSCode(bool mostrarTitulos, int tamIconoPx);
    Color StyleNormalColor() const;
    Color StyleActiveColor() const;
    Color BarBackColor() const;
    Color HighlightBackColor() const;
    Color PanelColor() const;
    int16_t UserStyle() const;
    static int16_t ThemeFromIni(const QString& file);
    static int16_t SkinFromIni(const QString& file);
    void ApplyCaptionFont();
    QString captionFontName() const { return captionFont_; }

    // ---- pointer and clicks ----
    void SetHoverItem(int i);
    void ClickItem(int i);
    void LostFocus();
    // The element on top at a point (twips of the bar) that takes pointer
    // events; index -1 when the point is on the bar's own surface.
    int HitTest(QPoint twips, Elemento* which = nullptr) const;
    void PointerMove(QPoint twips);
    void PointerClick(QPoint twips);

    // ---- icons ----
    static QString FolderWithBackslash(const QString& p);
    static bool FolderExists(const QString& p);
    static bool FileExists(const QString& p);
    bool FileExistsCached(const QString& p);
    static QString ProgramFolder();
    QString ResolveImageFolder() const;
    QString IconFileForTag(const QString& folder, const QString& tag);
    QString StateIconFileForTag(const QString& folder, const QString& tag, const QString& state);
    QString IconFileForState(int i) const;
    void LoadItemIcon(int i);
    void ApplyBaseIconAt(int i);
    void DrawItemIcon(int i);
    bool DrawPngIcon(int i, const QString& file, int width, int height);
    bool PngImageSize(const QString& file, int* w, int* h);
    QImage ScaledPngImage(const QString& file, int w, int h);
    static QImage LoadPictureFile(const QString& file);
    void StretchPicture(int i, const QImage& picture, int x, int y, int w, int h);
    void ReleaseImageCaches();
    int cachedFiles() const { return int(fileExistsCache_.size()); }
    int cachedScaled() const { return int(scaledCache_.size()); }

    // ---- programming interface ----
    // False for a blank tag, and when the bar is full (nothing changes).
    bool AddItem(const QString& tag, const QString& caption, const QString& tooltip,
                 bool checkable = false);
    bool SetItemIcon(const QString& tag, const QString& file);   // always false
    void SetItemBadge(const QString& tag, int32_t count);
    void SetItemAttention(const QString& tag, bool attention, int64_t color);
    bool ItemAttention(const QString& tag) const;
    void SetItemVisible(const QString& tag, bool visible);
    bool ItemVisible(const QString& tag) const;
    void SetItemEnabled(const QString& tag, bool enabled);
    bool ItemEnabled(const QString& tag) const;
    void SetActive(const QString& tag);
    void KeyAnalisis(int& keyCode);
    void LoadVSCodeSample();
    void LoadIconsFromFolder(const QString& folder);
    void RefreshIcons();
    void ResolveItemIconFiles(int i);
    void SetItemCheckable(const QString& tag, bool checkable);
    bool ItemCheckable(const QString& tag) const;
    void SetItemChecked(const QString& tag, bool checked);
    bool ItemChecked(const QString& tag) const;
    void ActualizarBotones();

    // Per-tag properties ("Nuevo" -> NuevoEnabled / NuevoVisible).  Reading
    // refills an empty bar with the default set; a value that does not
    // convert to a Boolean is refused (false) and changes nothing.
    struct PropiedadTag {
        const char* propiedad;   // name before "Enabled"/"Visible"
        const char* tag;
    };
    static const std::vector<PropiedadTag>& propiedadesTag();
    bool LeeTagEnabled(const QString& tag);
    bool LeeTagVisible(const QString& tag);
    bool FijaTagEnabled(const QString& propiedad, const QString& tag, const QVariant& v);
    bool FijaTagVisible(const QString& propiedad, const QString& tag, const QVariant& v);
    // The suite's Boolean conversion of a value; false in *ok when it has none.
    static bool aBooleano(const QVariant& v, bool* ok);

    // ---- properties ----
    float GroupGap() const { return groupGap_; }
    void setGroupGap(float v);
    QString GroupBreakAfterTag() const { return groupBreakAfterTag_; }
    void setGroupBreakAfterTag(const QString& v, const char* nombre = "GroupBreakAfterTag");
    bool SoloTitulo() const { return soloTitulo_; }
    void setSoloTitulo(bool v);
    bool ShowCaptions() const { return showCaptions_; }
    void setShowCaptions(bool v, const char* nombre = "ShowCaptions");
    bool setConTitulo(const QVariant& v);
    bool Horizontal() const { return horizontal_; }
    void setHorizontal(bool v, const char* nombre = "Horizontal");
    bool AutoOrientacion() const { return autoOrientacion_; }
    void setAutoOrientacion(bool v);
    bool Enabled() const { return enabled_; }
    bool setEnabled(const QVariant& v);
    float ItemHeight() const { return itemHeight_; }
    void setItemHeight(float v);
    float ItemGap() const { return itemGap_; }
    void setItemGap(float v, const char* nombre = "ItemGap");
    void setButtonGap(float v) { setItemGap(v, "ButtonGap"); }
    void setSeparacionBotones(float v);
    float TopOffset() const { return topOffset_; }
    void setTopOffset(float v);
    void setTopBotones(float v);
    float HorizontalStartPad() const { return horizontalStartPad_; }
    void setHorizontalStartPad(float v);
    float HorizontalGap() const { return horizontalGap_; }
    void setHorizontalGap(float v);
    float IconSize() const { return iconSize_; }
    void setIconSize(float v);
    int IconPx() const { return iconPx_; }
    void setIconPx(int v);
    void setTamanoIcono(int v);
    QString ImageFolder() const { return imageFolder_; }
    void setImageFolder(const QString& v);
    bool DebugMode() const { return debugMode_; }
    void setDebugMode(bool v);
    QString ContextUserName() const { return contextUserName_; }
    void setContextUserName(const QString& v);
    QString ContextDbName() const { return contextDbName_; }
    void setContextDbName(const QString& v);
    bool EstiloVSCode() const { return estiloVSCode_; }
    void setEstiloVSCode(bool v);
    int Theme() const { return theme_; }
    void setEstilo(int v);
    void setTheme(int v);
    Color NormalBackColor() const { return normalBackColor_; }
    void setNormalBackColor(Color v);
    Color ActiveBackColor() const { return activeBackColor_; }
    void setActiveBackColor(Color v);
    Color ActiveBarColor() const { return activeBarColor_; }
    void setActiveBarColor(Color v);
    bool ImpresoraCheckable() const { return impresoraCheckable_; }
    void setImpresoraCheckable(bool v);
    bool ImpresoraChecked() const { return impresoraChecked_; }
    void setImpresoraChecked(bool v);
    bool CompartirCheckable() const { return compartirCheckable_; }
    void setCompartirCheckable(bool v);
    bool CompartirChecked() const { return compartirChecked_; }
    void setCompartirChecked(bool v);

    // ---- design data ----
    void InitProperties();
    void WriteProperties(DatosDiseno& bag) const;
    void ReadProperties(const DatosDiseno& bag);

private:
    void reporta(const char* nombre);
    void aviso(int i);
    void traerAlFrente(int i, Elemento e);
    void LayoutTitleOnly();
    void LayoutTitleOnlyItem(int i);
    void reaplicaEstilo();
    int anchoTexto(const Fuente& f, const QString& text) const;   // twips
    void iconosDe(int i, const QString& folder);
    bool usable(int i) const;

    std::vector<BarButton> botones_;
    std::vector<Elementos> elementos_;
    std::vector<std::pair<int, Elemento>> orden_;
    int itemCount_ = 0;
    int capacity_ = 0;
    int loadedControls_ = 0;    // the template set (index 0) exists from the start
    int activeIndex_ = -1;
    int hoverIndex_ = -1;
    int updateDepth_ = 0;
    bool relayoutPending_ = false;
    QImage baseIcons_[19];
    bool baseIconsCaptured_ = false;
    double captionFontSize_ = 0;
    int captionAlignment_ = 0;
    QString captionFont_;
    int scaleWidth_ = 0;
    int scaleHeight_ = 0;
    Color fondoBarra_ = ColoresBarra::Rgb(52, 52, 52);
    QRect bandaPanel_;
    Color colorBanda_ = 0;

    QHash<QString, bool> fileExistsCache_;
    QHash<QString, QSize> imageSizeCache_;
    QHash<QString, QImage> scaledCache_;

    float groupGap_ = 0;
    QString groupBreakAfterTag_;
    bool soloTitulo_ = false;
    bool showCaptions_ = true;
    bool horizontal_ = false;
    bool autoOrientacion_ = true;
    bool enabled_ = true;
    float itemHeight_ = 520;
    float itemGap_ = 0;
    float topOffset_ = 10;
    float horizontalStartPad_ = 120;
    float horizontalGap_ = 120;
    float iconSize_ = 630;
    int iconPx_ = 42;
    QString imageFolder_;
    bool debugMode_ = false;
    QString contextUserName_;
    QString contextDbName_;
    bool estiloVSCode_ = false;
    int theme_ = 2;
    Color normalBackColor_ = ColoresBarra::Rgb(42, 42, 42);
    Color activeBackColor_ = ColoresBarra::Rgb(59, 59, 59);
    Color activeBarColor_ = ColoresBarra::Rgb(204, 204, 204);
    bool impresoraCheckable_ = true;
    bool impresoraChecked_ = false;
    bool compartirCheckable_ = false;
    bool compartirChecked_ = false;
};
