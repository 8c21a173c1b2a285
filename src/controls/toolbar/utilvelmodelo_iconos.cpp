// Icons of the command bar: the icon folder, the files of each tag and
// state (found without regard to case), PNG sizes and scaled copies cached
// for the bar's life, and the fall-back to other picture formats.

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "controls/toolbar/modutilvelbar.h"
#include "controls/toolbar/utilvelmodelo.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace {

// Trimming comes first, so " nuevo.PNG " counts as a PNG. Only the ending of the name is looked
// at, not the file's content.
bool esPng(const QString& f) { return f.trimmed().endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }

// A sub-folder ("imagenes/img_menu") of a folder, each name matched without
// regard to case.
QString subcarpeta(const QString& base, const QString& rel)
{
    QString actual = base;
    // The folder found for one part is the base for the next, so "imagenes/img_menu" takes two
    // look-ups and each level may differ in case.
    for (const QString& parte : rel.split(u'/'))
        actual = Sistema::BuscaArchivo(actual, parte);
    return actual;
}

}  // namespace

QString UtilVelModelo::FolderWithBackslash(const QString& p)
{
    const QString t = Utilidades::RutaLocal(p.trimmed());
    // An empty path stays empty. With a slash added it would name the root folder, and
    // FolderExists would say yes.
    if (t.isEmpty())
        return QString();
    return t.endsWith(u'/') ? t : t + u'/';
}

bool UtilVelModelo::FolderExists(const QString& p)
{
    const QString f = FolderWithBackslash(p);
    return !f.isEmpty() && QFileInfo(f).isDir();
}

bool UtilVelModelo::FileExists(const QString& p)
{
    const QString t = p.trimmed();
    return !t.isEmpty() && QFileInfo(Utilidades::RutaLocal(t)).isFile();
}

// Remembers both answers, found and not found, under the lower-case path. A file created or
// deleted afterwards keeps its old answer until the cache is cleared, as ReleaseImageCaches does.
bool UtilVelModelo::FileExistsCached(const QString& p)
{
    if (p.isEmpty())
        return false;
    const QString k = p.toLower();
    const auto it = fileExistsCache_.constFind(k);
    if (it != fileExistsCache_.constEnd())
        return it.value();
    const bool existe = FileExists(p);
    fileExistsCache_.insert(k, existe);
    return existe;
}

QString UtilVelModelo::ProgramFolder()
{
    return ModUtilVelBar::AgregaBarraFinal(Sistema::CarpetaPrograma());
}

// Tries the configured folder first, then the known sub-folders of the program folder, the program
// folder itself, and last the same search from the executable's folder.
QString UtilVelModelo::ResolveImageFolder() const
{
    const QString f = FolderWithBackslash(imageFolder_);
    if (FolderExists(f))
        return f;
    // The order is the priority: the first of these that is a folder is taken.
    static const QStringList subs{QStringLiteral("img_menu"), QStringLiteral("imagenes/img_menu"),
                                  QStringLiteral("images/img_menu")};
    const auto buscaEn = [](const QString& base) -> QString {
        for (const QString& s : subs) {
            const QString d = subcarpeta(base, s);
            if (QFileInfo(d).isDir())
                return FolderWithBackslash(d);
        }
        return QString();
    };
    // An existing program folder ends the search. Even with none of the sub-folders in it, it is
    // returned itself and the executable's folder is not tried.
    const QString p = ProgramFolder();
    if (!p.isEmpty() && QFileInfo(p).isDir()) {
        const QString d = buscaEn(p);
        return d.isEmpty() ? p : d;
    }
    const QString a = ModUtilVelBar::AgregaBarraFinal(Sistema::CarpetaEjecutable());
    if (a.isEmpty())
        return QString();
    const QString d = buscaEn(a);
    if (!d.isEmpty())
        return d;
    // This last answer may name a folder that does not exist, so a non-empty result is no proof
    // that there are icons to read.
    return QFileInfo(a).isDir() ? a : a + QStringLiteral("img_menu/");
}

QString UtilVelModelo::IconFileForTag(const QString& folder, const QString& tag)
{
    if (folder.isEmpty() || tag.isEmpty())
        return QString();
    const QString f = Sistema::BuscaArchivo(folder, tag + QStringLiteral(".png"));
    return FileExistsCached(f) ? f : QString();
}

QString UtilVelModelo::StateIconFileForTag(const QString& folder, const QString& tag,
                                           const QString& state)
{
    if (folder.isEmpty() || tag.isEmpty() || state.isEmpty())
        return QString();
    // Tag "NUEVO" with state "Over" asks for "NUEVO_over.png". The result is empty when there is
    // no such file, which lets IconFileForState fall back to the normal icon.
    const QString f =
        Sistema::BuscaArchivo(folder, tag + u'_' + state.toLower() + QStringLiteral(".png"));
    return FileExistsCached(f) ? f : QString();
}

QString UtilVelModelo::IconFileForState(int i) const
{
    if (i < 0 || i >= itemCount_)
        return QString();
    const BarButton& b = botones_[size_t(i)];
    // A button counts as usable only if both it and the whole bar are enabled, so disabling the
    // bar switches every button that has a disabled icon to it.
    const bool uso = b.Enabled && enabled_;
    if (!b.IconFileDisabled.isEmpty() && !uso)
        return b.IconFileDisabled;
    // The pointed-at and the active button share the "over" picture. An unusable button without a
    // disabled icon skips this and keeps its normal one.
    if (!b.IconFileOver.isEmpty() && uso && (i == hoverIndex_ || i == activeIndex_))
        return b.IconFileOver;
    return b.IconFile;
}

// Settles which source the button's picture has: its own file, or the base icon of its tag when
// the file is missing or, for formats other than PNG, cannot be read.
void UtilVelModelo::LoadItemIcon(int i)
{
    if (i < 0 || i >= itemCount_)
        return;
    BarButton& b = botones_[size_t(i)];
    Elementos& el = elementos_[size_t(i)];
    const QString f = b.IconFile.trimmed();
    if (f.isEmpty() || !FileExistsCached(f)) {
        b.HasIcon = false;
        ApplyBaseIconAt(i);
        return;
    }
    if (!esPng(f)) {
        const QImage pic = LoadPictureFile(f);
        if (pic.isNull()) {
            b.HasIcon = false;
            ApplyBaseIconAt(i);
            return;
        }
        b.IconPicture = pic;
    } else {
        // PNG files are drawn through the size and scale caches. The held picture is emptied
        // because DrawItemIcon would otherwise fall back to one left from an earlier file.
        b.IconPicture = QImage();
    }
    // Must be set before DrawItemIcon, which returns at once for a button without an icon.
    b.HasIcon = true;
    el.caja.imagen = QImage();
    el.icono.trazos.clear();
    DrawItemIcon(i);
}

void UtilVelModelo::ApplyBaseIconAt(int i)
{
    if (i < 0 || i > capacity_ || i >= int(elementos_.size()))
        return;
    CaptureBaseIcons();
    // The tag decides the base picture. A tag that has none takes the picture at the button's own
    // position.
    int k = BaseIconIndex(botones_[size_t(i)].Tag);
    if (k == -1)
        k = i;
    botones_[size_t(i)].IconPicture = QImage();
    elementos_[size_t(i)].icono.trazos.clear();
    // Base pictures are used for indices 0 to 18. A higher one leaves the box's picture as it was.
    if (k <= 18)
        elementos_[size_t(i)].caja.imagen = baseIcons_[k];
}

void UtilVelModelo::DrawItemIcon(int i)
{
    if (i < 0 || i >= itemCount_ || !botones_[size_t(i)].HasIcon)
        return;
    const BarButton& b = botones_[size_t(i)];
    Vista& sup = elementos_[size_t(i)].icono;
    // The icon's side goes into twips because the surface is measured in them. At 15 twips to the
    // pixel, 42 pixels make 630.
    const int s = int(std::lround(PixelsToTwips(std::lround(iconPx_ * 1.0))));
    QString f = IconFileForState(i);
    if (f.isEmpty())
        f = b.IconFile;
    if (f.isEmpty())
        return;
    // A PNG that cannot be drawn this way goes on to the general loader below instead of leaving
    // the button empty.
    if (esPng(f) && DrawPngIcon(i, f, s, s))
        return;
    QImage pic = LoadPictureFile(f);
    // When the file for the present state cannot be read, the picture kept by LoadItemIcon stands
    // in.
    if (pic.isNull())
        pic = b.IconPicture;
    if (pic.isNull())
        return;
    double w = PixelsToTwips(pic.width()), h = PixelsToTwips(pic.height());
    if (w <= 0 || h <= 0)
        return;
    const double bw = s > 0 ? s : sup.rect.width();
    const double bh = s > 0 ? s : sup.rect.height();
    // Pictures are only made smaller, with one ratio for both sides. A 960 x 480 picture in a 630
    // square gets r = min(0.656, 1.3125) and becomes 630 x 315.
    if (w > bw || h > bh) {
        const double r = std::min(bw / w, bh / h);
        w *= r;
        h *= r;
    }
    const double x = std::max((sup.rect.width() - w) / 2, 0.0);
    const double y = std::max((sup.rect.height() - h) / 2, 0.0);
    sup.trazos.clear();
    Trazo t;
    t.tipo = Trazo::Imagen;
    t.imagen = pic;
    // Width and height are kept to at least one pixel, since a very thin picture could round to
    // nothing.
    t.rectPx = QRect(TwipsToPixels(x), TwipsToPixels(y), std::max(TwipsToPixels(w), 1),
                     std::max(TwipsToPixels(h), 1));
    sup.trazos.push_back(t);
}

// Draws from the cached scaled copy. A false result leaves the surface's strokes untouched, so the
// caller can still try another way.
bool UtilVelModelo::DrawPngIcon(int i, const QString& f, int width, int height)
{
    if (i < 0 || i > capacity_ || i >= int(elementos_.size()) || !FileExistsCached(f))
        return false;
    int w0 = 0, h0 = 0;
    if (!PngImageSize(f, &w0, &h0))
        return false;
    Vista& sup = elementos_[size_t(i)].icono;
    const int bw = TwipsToPixels(sup.rect.width());
    const int bh = TwipsToPixels(sup.rect.height());
    int tw = TwipsToPixels(width), th = TwipsToPixels(height);
    // A requested side of less than one pixel means the full side of the surface.
    if (tw < 1)
        tw = bw;
    if (th < 1)
        th = bh;
    if (bw <= 0 || bh <= 0)
        return false;
    int dw = w0, dh = h0;
    // Fits the width first and turns to the height if that is still too tall. In a 42 x 42 box,
    // 100 x 50 gets 0.42 and becomes 42 x 21; 50 x 100 starts at 0.84, is 84 high, and ends at
    // 0.42 as 21 x 42. Smaller images keep their size.
    if (tw < w0 || th < h0) {
        double r = double(tw) / w0;
        if (h0 * r > th)
            r = double(th) / h0;
        dw = std::max(int(std::lround(w0 * r)), 1);
        dh = std::max(int(std::lround(h0 * r)), 1);
    }
    const int x = std::max((bw - dw) / 2, 0);
    const int y = std::max((bh - dh) / 2, 0);
    const QImage bmp = ScaledPngImage(f, dw, dh);
    if (bmp.isNull())
        return false;
    sup.trazos.clear();
    Trazo t;
    t.tipo = Trazo::Imagen;
    t.imagen = bmp;
    t.rectPx = QRect(x, y, dw, dh);
    sup.trazos.push_back(t);
    return true;
}

bool UtilVelModelo::PngImageSize(const QString& f, int* w, int* h)
{
    *w = *h = 0;
    const QString k = f.toLower();
    const auto it = imageSizeCache_.constFind(k);
    if (it != imageSizeCache_.constEnd()) {
        *w = it->width();
        *h = it->height();
        return *w > 0 && *h > 0;
    }
    if (!FileExistsCached(f))
        return false;
    QImageReader r(Utilidades::RutaLocal(f));
    QSize s = r.size();
    // The size is asked of the reader first. The whole image is decoded only when the format
    // handler cannot tell it.
    if (!s.isValid()) {
        const QImage img = r.read();
        s = img.isNull() ? QSize(0, 0) : img.size();
    }
    // A damaged file is remembered as 0 x 0 and not read again.
    imageSizeCache_.insert(k, s.isValid() ? s : QSize(0, 0));
    *w = std::max(s.width(), 0);
    *h = std::max(s.height(), 0);
    return *w > 0 && *h > 0;
}

QImage UtilVelModelo::ScaledPngImage(const QString& f, int w, int h)
{
    if (w <= 0 || h <= 0)
        return QImage();
    // The size is part of the key, as in "nuevo.png|42x21" after the folder, so each icon size has
    // its own copy.
    const QString k = f.toLower() + QStringLiteral("|%1x%2").arg(w).arg(h);
    const auto it = scaledCache_.constFind(k);
    if (it != scaledCache_.constEnd())
        return it.value();
    if (!FileExistsCached(f))
        return QImage();
    const QImage src(Utilidades::RutaLocal(f));
    if (src.isNull())
        return QImage();
    // Smooth scaling mixes neighbouring pixels. With premultiplied alpha the colour hidden in
    // transparent pixels does not show as a fringe at the edges.
    const QImage escalada = src.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    scaledCache_.insert(k, escalada);
    return escalada;
}

QImage UtilVelModelo::LoadPictureFile(const QString& f)
{
    const QString ruta = Utilidades::RutaLocal(f.trimmed());
    if (ruta.isEmpty())
        return QImage();
    return QImage(ruta);
}

// Takes twips and adds the picture on top of the strokes already there. Unlike the Draw methods it
// does not clear them.
void UtilVelModelo::StretchPicture(int i, const QImage& picture, int x, int y, int w, int h)
{
    if (picture.isNull() || i < 0 || i >= int(elementos_.size()))
        return;
    const QRect px(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(w), TwipsToPixels(h));
    if (px.width() <= 0 || px.height() <= 0)
        return;
    Trazo t;
    t.tipo = Trazo::Imagen;
    t.imagen = picture;
    t.rectPx = px;
    elementos_[size_t(i)].icono.trazos.push_back(t);
}

void UtilVelModelo::ReleaseImageCaches()
{
    // The three caches are emptied together, since a size or an existence answer kept from an old
    // file would not match newly read images.
    scaledCache_.clear();
    imageSizeCache_.clear();
    fileExistsCache_.clear();
}
