/*
 * Builds the keyed status bar and the picture box declared in the header, and the routines that
 * put the icon, status texts and progress on the windows. ArmaBarraEstado writes its message
 * first, then fills the other panels once, taking its data from the session globals and the
 * database. MuestraEstado looks for open windows by object name, and DibujaProgreso draws into the
 * box's kept image, which paintEvent copies to the screen. Most steps run through paso, so a step
 * that throws a standard exception leaves the remaining ones to run.
 */
#include "ui/barraestado.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <cmath>
#include <exception>

#include "core/modglobal.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "ui/convenciones.h"

// ------------------------------------------------------------------ BarraEstado

BarraEstado::BarraEstado(QWidget* parent)
    : QStatusBar(parent)
{
    setProperty("TipoVB", QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
}

QLabel* BarraEstado::AgregaPanel(const QString& clave)
{
    auto* l = new QLabel(this);
    // A panel without a key is named by its position among all panels, so a keyless third panel
    // becomes "Panel3".
    l->setObjectName(clave.isEmpty() ? QStringLiteral("Panel%1").arg(paneles_.size() + 1) : clave);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addPermanentWidget(l);
    paneles_.push_back({clave, l, 0});
    return l;
}

QLabel* BarraEstado::Panel(const QString& clave) const
{
    // An empty key would otherwise match the first panel added without one. With a repeated key
    // the panel added first answers.
    if (clave.isEmpty())
        return nullptr;
    for (const auto& p : paneles_)
        if (p.clave.compare(clave, Qt::CaseInsensitive) == 0)
            return p.label;
    return nullptr;
}

QLabel* BarraEstado::PanelEn(int posicion) const
{
    return posicion >= 1 && posicion <= int(paneles_.size()) ? paneles_[posicion - 1].label : nullptr;
}

qint64 BarraEstado::AnchoTwips() const { return qint64(width()) * Convenciones::kTwipsPorPixel; }

void BarraEstado::FijaAnchoPanel(int posicion, qint64 twips)
{
    if (posicion < 1 || posicion > int(paneles_.size()))
        return;
    auto& p = paneles_[posicion - 1];
    // The twips are kept as asked because the division below drops the fraction of a pixel;
    // AnchoPanel thus returns exactly what was set, or 0 for a panel whose width was never set.
    p.twips = twips;
    p.label->setFixedWidth(int(twips / Convenciones::kTwipsPorPixel));
}

qint64 BarraEstado::AnchoPanel(int posicion) const
{
    return posicion >= 1 && posicion <= int(paneles_.size()) ? paneles_[posicion - 1].twips : 0;
}

// ------------------------------------------------------------------ CuadroImagen

CuadroImagen::CuadroImagen(QWidget* parent)
    : QWidget(parent)
{
    setProperty("TipoVB", QStringLiteral("PictureBox"));
}

QImage& CuadroImagen::Imagen()
{
    // A box with no area still gets one pixel, so that a painter can open on the image and callers
    // can divide by its width.
    const QSize s = size().isEmpty() ? QSize(1, 1) : size();
    // After a resize the old drawing is dropped, not scaled: the caller finds a blank image in the
    // window colour and must draw again.
    if (imagen_.size() != s) {
        QImage nueva(s, QImage::Format_RGB32);
        nueva.fill(palette().color(QPalette::Window));
        imagen_ = nueva;
    }
    return imagen_;
}

void CuadroImagen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!imagen_.isNull())
        p.drawImage(0, 0, imagen_);
}

// ------------------------------------------------------------------ routines

namespace ModGlobal {

namespace {
// Runs one step and swallows standard exceptions, so that a failed step does not stop those after
// it. Whatever the step had already changed stays changed.
template <class F>
void paso(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The width a panel needs to show its whole text as a label draws it: the
// text after the indent a framed label keeps (half an "x"), within its
// margins and its contents margins (which hold its frame).
int anchoTextoEntero(const QLabel* l)
{
    const QFontMetrics fm = l->fontMetrics();
    int sangria = l->indent();
    // A negative indent means the label computes its own: with a frame, an "x" 8 pixels wide and
    // no margin it is 4 pixels, without a frame 0.
    if (sangria < 0)
        sangria = l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 - l->margin() : 0;
    const QMargins m = l->contentsMargins();
    return fm.horizontalAdvance(l->text()) + std::max(0, sangria) + 2 * l->margin() + m.left() + m.right();
}

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QWidget* hijo(QWidget* ventana, const char* nombre)
{
    for (QWidget* c : Convenciones::Controles(ventana))
        if (igual(c->objectName(), nombre))
            return c;
    return nullptr;
}

// The suite's icon: a blue rounded square with a white "V".
QIcon iconoSuite()
{
    QIcon icono;
    // Each size is drawn afresh in proportion to its side. At 48 pixels the corner radius is 8,
    // the pen 6 wide, and the "V" goes from (12, 12) through (24, 37.44) to (36, 12).
    for (int lado : {16, 32, 48}) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(35, 95, 185));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
        QPen pen(Qt::white, lado / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath v;
        v.moveTo(lado * 0.25, lado * 0.25);
        v.lineTo(lado * 0.5, lado * 0.78);
        v.lineTo(lado * 0.75, lado * 0.25);
        // Without this the blue brush would also fill the open path as if it were closed.
        p.setBrush(Qt::NoBrush);
        p.drawPath(v);
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icono.addPixmap(pm);
    }
    return icono;
}
}  // namespace

QIcon IconoRecurso(const QString& nombre)
{
    if (nombre.compare(QLatin1String("ICONVELNOR"), Qt::CaseInsensitive) != 0)
        return {};
    // Built on the first request, because pixmaps need the application object to exist; later
    // calls share it.
    static const QIcon icono = iconoSuite();
    return icono;
}

QString TextoVersion()
{
    QString v = QCoreApplication::applicationVersion();
    if (v.isEmpty())
        v = QStringLiteral(ARTICULOS_VERSION);
    // Missing parts become 0, parts after the third are ignored, and a part that is not a number
    // counts as 0: "2.07" gives "V.2.7.0".
    QStringList partes = v.split(QLatin1Char('.'));
    while (partes.size() < 3)
        partes << QStringLiteral("0");
    return QStringLiteral("V.%1.%2.%3").arg(partes[0].toInt()).arg(partes[1].toInt()).arg(partes[2].toInt());
}

void AplicaIconoYBarra(QWidget* ventana)
{
    if (!ventana)
        return;
    paso([&] { ventana->setWindowIcon(IconoRecurso(QStringLiteral("ICONVELNOR"))); });
    paso([&] {
        if (ventana->windowIcon().isNull())
            ventana->setWindowIcon(QIcon(QStringLiteral("velnor.ico")));
    });
    // The main window takes only the icon: it skips the toolbars and the event run below.
    if (igual(ventana->objectName(), "FRMMDI"))
        return;
    for (const char* nombre : {"UtilVel1", "TBarRep1", "Util0011"}) {
        paso([&] {
            QWidget* c = hijo(ventana, nombre);
            if (!c)
                return;
            // Only a toolbar that has the setting takes it.
            if (c->metaObject()->indexOfProperty("StyleBar") >= 0 || c->property("StyleBar").isValid())
                c->setProperty("StyleBar", gFlatToolbars);
        });
    }
    // Pending events of the whole application run here, so other handlers may act before the
    // caller continues.
    paso([] { QCoreApplication::processEvents(); });
}

void ArmaBarraEstado(BarraEstado* barra, const QString& mensaje)
{
    if (!barra)
        return;
    auto texto = [&](const char* clave, const QString& t) {
        if (QLabel* l = barra->Panel(QLatin1String(clave)))
            l->setText(t);
    };
    auto tip = [&](const char* clave) {
        if (QLabel* l = barra->Panel(QLatin1String(clave)))
            l->setToolTip(l->text());
    };
    const qint64 ancho = barra->AnchoTwips();
    paso([&] { texto("MENSAJE", mensaje); });
    // Text in the SERVER panel marks a bar already filled. The message was written before this
    // test, so it changes on every call while the widths and database reads are skipped.
    if (QLabel* srv = barra->Panel(QStringLiteral("SERVER")); srv && !srv->text().isEmpty())
        return;
    // The shares add up to 1. A bar 12000 twips wide gives 600, 1800, 1800, 1800, 1200, 1200 and
    // 3600; positions the bar lacks are ignored by FijaAnchoPanel.
    static const double partes[] = {0.05, 0.15, 0.15, 0.15, 0.1, 0.1, 0.3};
    for (int i = 0; i < 7; ++i)
        paso([&] { barra->FijaAnchoPanel(i + 1, qint64(std::llround(double(ancho) * partes[i]))); });
    DB_Dll& db = gDB();
    paso([&] { texto("SERVER", QStringLiteral("Srv: ") + db.gServidor); });
    paso([&] {
        texto("USUARIO", QStringLiteral("Uid: ") + (gUsuarioLogeado.isEmpty() ? db.gUsuario : gUsuarioLogeado));
    });
    paso([&] {
        texto("BASEDEDATOS", QStringLiteral("Db: ") + db.gDBName);
        tip("BASEDEDATOS");
    });
    // The default is stored in the session's global, so it outlives this call.
    if (gCaja.isEmpty())
        gCaja = QStringLiteral("1");
    QString descripcion;
    paso([&] {
        descripcion = db.DatosTabla(QStringLiteral("@Admin_V_TA_Cajas"), gCaja, QStringLiteral("Descripcion"),
                                    QStringLiteral("IdCajas"), 8, QString(), true, true)
                          .toString();
    });
    if (descripcion.trimmed().isEmpty()) {
        paso([&] {
            const QString codigo = Utilidades::FormateaCodigo(gCaja.trimmed(), 4);
            db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(")
                                  + DB_Dll::Comillas(codigo) + QLatin1Char(',')
                                  + DB_Dll::Comillas(QStringLiteral("CAJA ") + gCaja) + QLatin1Char(')'));
        });
    }
    // Read again so that a row inserted just above shows its description. If this read throws, the
    // earlier value stays.
    paso([&] {
        descripcion = db.DatosTabla(QStringLiteral("V_TA_Cajas"), gCaja, QStringLiteral("Descripcion"),
                                    QStringLiteral("IdCajas"), 8, QString(), true, true)
                          .toString();
    });
    paso([&] { texto("CAJA", gCaja + QLatin1Char(' ') + descripcion.trimmed()); });
    paso([&] { texto("VERSION", TextoVersion()); });
    // The version's share of a narrow bar may not hold its text: only then
    // does the panel take what it needs from the message panel, never
    // cutting it.
    paso([&] {
        QLabel* v = barra->Panel(QStringLiteral("VERSION"));
        if (!v)
            return;
        // With 12000 twips the version's share is 600. If its text needs 900, panel 1 takes 900
        // and panel 7 drops from 3600 to 3300, keeping the total; panel 7 never goes below 0.
        const qint64 propio = std::llround(double(ancho) * partes[0]);
        const qint64 necesita = qint64(anchoTextoEntero(v)) * Convenciones::kTwipsPorPixel;
        if (necesita <= propio)
            return;
        barra->FijaAnchoPanel(1, necesita);
        barra->FijaAnchoPanel(7, std::max<qint64>(0, std::llround(double(ancho) * partes[6]) - (necesita - propio)));
    });
    // Tooltips copy the label's text, so they come after the texts are set.
    for (const char* c : {"SERVER", "USUARIO", "CAJA"})
        paso([&] { tip(c); });
}

void MuestraEstado(const QString& texto, bool procesaEventos)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        t = QStringLiteral("...");
    paso([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (igual(w->objectName(), "frmsplash")) {
                w->setWindowTitle(QStringLiteral("QUELTA GESTION - ") + t);
                if (auto* l = qobject_cast<QLabel*>(hijo(w, "lblVersion"))) {
                    l->setText(t);
                    l->setVisible(true);
                    // Painted at once, so the text shows even when the caller goes on working
                    // without returning to the event loop.
                    l->repaint();
                }
                w->repaint();
            } else if (igual(w->objectName(), "frmmdi")) {
                if (auto* l = qobject_cast<QLabel*>(hijo(w, "LblDescBotonera"))) {
                    l->setText(t);
                    l->repaint();
                }
            }
        }
    });
    if (procesaEventos)
        paso([] { QCoreApplication::processEvents(); });
}

void DibujaProgreso(CuadroImagen* cuadro, double porcentaje, long color, const QString& texto)
{
    if (!cuadro)
        throw std::invalid_argument("DibujaProgreso: sin cuadro de imagen");
    QImage& img = cuadro->Imagen();
    img.fill(cuadro->palette().color(QPalette::Window));
    const int entero = int(std::lround(porcentaje));
    // The number is the rounded percentage and is left out at 0: 42.4 gives "42%", 0.3 only "%".
    // It is not limited, so 130 reads "130%" over a full bar.
    const QString etiqueta = texto + QLatin1Char(' ') + (entero == 0 ? QString() : QString::number(entero))
        + QLatin1Char('%');
    QPainter p(&img);
    p.setFont(cuadro->font());
    p.setPen(cuadro->palette().color(QPalette::WindowText));
    const QFontMetrics fm(cuadro->font());
    // Horizontal scale of 100 units across the box.
    const double unidad = img.width() / 100.0;
    const int anchoTexto = fm.horizontalAdvance(etiqueta);
    // Centres the label. In a box 200 pixels wide a unit is 2 pixels, so a label of 60 starts at
    // (50 - 15) * 2 = 70 and leaves 70 on each side.
    const int izquierda = int((50 - anchoTexto / unidad / 2) * unidad);
    const int arriba = (img.height() - fm.height()) / 2;
    p.drawText(izquierda, arriba + fm.ascent(), etiqueta);
    const int ancho = int(std::lround(std::clamp(porcentaje, 0.0, 100.0) * unidad));
    if (ancho > 0) {
        // The bar goes over the label already drawn, so the text must come first. Each pixel
        // becomes NOT bar colour XOR what was there: a white background takes the bar's colour and
        // black text its inverse.
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.fillRect(QRect(0, 0, ancho, img.height()), Convenciones::ColorVB(color));
    }
    p.end();
    // What is drawn is also the box's name, for a screen reader.
    cuadro->setAccessibleName(etiqueta);
    // Repaints at once, so a long task shows its progress without returning to the event loop.
    cuadro->repaint();
}

void RecuperaColorDB(QWidget*, const QString&) {}

}  // namespace ModGlobal
