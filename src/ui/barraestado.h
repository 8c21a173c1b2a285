#pragma once
// Window icon, status bar, status text and progress bar shared by the
// item windows.

#include <QIcon>
#include <QImage>
#include <QStatusBar>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;

// A status bar of keyed panels, laid out by width in twips.  Panels are
// addressed by key for their texts and by position (1 based) for widths.
class BarraEstado : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraEstado(QWidget* parent = nullptr);

    // Adds a panel at the end; an empty key for a panel without one.
    QLabel* AgregaPanel(const QString& clave);
    // Null when no panel has that key (case ignored).
    QLabel* Panel(const QString& clave) const;
    QLabel* PanelEn(int posicion) const;
    int CantidadPaneles() const { return int(paneles_.size()); }

    // Width of the bar and of a panel in twips.
    qint64 AnchoTwips() const;
    void FijaAnchoPanel(int posicion, qint64 twips);
    qint64 AnchoPanel(int posicion) const;

private:
    struct PanelClave {
        QString clave;
        QLabel* label;
        qint64 twips = 0;
    };
    std::vector<PanelClave> paneles_;
};

// A picture box: a widget that keeps its drawing in a persistent image
// (the suite's AutoRedraw) and paints it.
class CuadroImagen : public QWidget {
    Q_OBJECT
public:
    explicit CuadroImagen(QWidget* parent = nullptr);
    // The drawing, sized to the widget (created or resized on demand).
    QImage& Imagen();
    const QImage& Imagen() const { return imagen_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage imagen_;
};

namespace ModGlobal {

// The suite's icon, resource "ICONVELNOR" (null for any other name).
QIcon IconoRecurso(const QString& nombre);
// The program's version as the status bar writes it: "V.major.minor.revision".
QString TextoVersion();

// The suite's icon on the window and the station's flat-toolbar setting on
// the toolbars that declare "StyleBar" (never created where missing).
void AplicaIconoYBarra(QWidget* ventana);
// Fills the status bar: message, server, user, database, cash register and
// version.  A bar built before only takes the new message.  Creates the
// cash register of the session when it is missing.
void ArmaBarraEstado(BarraEstado* barra, const QString& mensaje);
// Status text on the suite's splash or main window, when open ("..." for
// an empty text); lets pending events run when asked.
void MuestraEstado(const QString& texto, bool procesaEventos);
// Draws a percentage bar with a label into the picture box: the part of the
// label under the bar shows inverted.
void DibujaProgreso(CuadroImagen* cuadro, double porcentaje, long color, const QString& texto);
// The window colour step of a restore: nothing to do in this program.
void RecuperaColorDB(QWidget* ventana, const QString& parametros);

}  // namespace ModGlobal
