// The tab "Configurar" (the web site, the store's MySQL row, the central
// catalogue) and the scheduled task's frame beyond the window's width.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controles.h"
#include "sheet/publishing/frmsubirweb.h"
#include "sheet/publishing/subirweb_interno.h"
#include "ui/convenciones.h"

using namespace SubirWebControles;

// Creates the controls of the settings tab and of the scheduled task's frame at fixed pixel
// positions. The site frames and the central catalogue's frame share one area of the tab, and
// chkCfgCatalogoWeb decides which is seen. The names given to the boxes are the keys by which the
// load and the saves find them through campo(), so a renamed box must be renamed there too. All of
// this has to exist before Form_Load, which writes into it.
void FrmSubirWeb::construyeConfigurar(QWidget* p)
{
    chkCfgServerQuelta =
        nombrado(new QCheckBox(QStringLiteral("Configurar servidores Quelta Vel"), p), "chkCfgServerQuelta");
    chkCfgServerQuelta->setGeometry(10, 8, 300, 20);
    chkCfgCatalogoWeb = nombrado(new QCheckBox(QStringLiteral("Configurar catalogo en web"), p), "chkCfgCatalogoWeb");
    chkCfgCatalogoWeb->setGeometry(10, 32, 300, 20);
    QLineEdit* lista = nuevoCampo(p, 17, QStringLiteral("PELK_ClasePr"), QStringLiteral("Lista de precios"),
                                  QRect(440, 6, 60, 24), 120);
    Controles::setTag(lista, QStringLiteral("v_ta_precio"));
    cmdCrearTarea = boton(p, "cmdCrearTarea", QStringLiteral("&Crear Tarea Programada"), QRect(440, 34, 210, 26));
    cmdCamposCarrito = boton(p, "cmdCamposCarrito", QStringLiteral("Campos del carrito"), QRect(316, 34, 120, 26));

    auto* correo = new QLabel(QStringLiteral("Los pedidos seran enviados al correo "), p);
    correo->setGeometry(10, 68, 236, 20);
    // Created without nuevoCampo, which is why controlAjuste returns it by a test of its own
    // before turning to campo().
    txtcorreo = nombrado(new QLineEdit(p), "txtcorreo");
    txtcorreo->setGeometry(246, 66, 404, 24);
    txtcorreo->setMaxLength(150);

    // The site goes first: widgets created later lie above their siblings, and the catalogue's
    // frame has to cover these two.
    construyeSitio(p);
    construyeCatalogoWeb(p);
}

void FrmSubirWeb::construyeSitio(QWidget* p)
{
    Frame5 = nombrado(new QGroupBox(QStringLiteral("Datos de conexion al sitio web "), p), "Frame5");
    Frame5->setGeometry(8, 96, 645, 172);
    // Captions above the boxes, two columns.
    const auto columna = [](int i) { return i == 0 ? 10 : 330; };
    // The rows start at 38, 80 and 122. A box is 22 high, so the first ends at 60 and leaves 20
    // pixels for the caption of the next.
    const auto fila = [](int j) { return 38 + j * 42; };
    nuevoCampo(Frame5, 2, QStringLiteral("FTPSERVER"), QStringLiteral("Sitio Web"), QRect(columna(0), fila(0), 300, 22), 0);
    nuevoCampo(Frame5, 3, QStringLiteral("FTPUSER"), QStringLiteral("Usuario WordPress o FTP"),
               QRect(columna(0), fila(1), 300, 22), 0);
    nuevoCampo(Frame5, 4, QStringLiteral("FTPPASS"), QStringLiteral("Contrasena"), QRect(columna(0), fila(2), 300, 22), 0)
        ->setEchoMode(QLineEdit::Password);
    nuevoCampo(Frame5, 8, QStringLiteral("RutaImagenes"), QStringLiteral("Ruta Local de Imagenes. (Carpeta del sistema)"),
               QRect(columna(1), fila(0), 300, 22), 0);
    nuevoCampo(Frame5, 10, QStringLiteral("DIR_WEB_IMG"), QStringLiteral("Ruta Remota de Imagenes"),
               QRect(columna(1), fila(1), 300, 22), 0);
    // Holds the same setting as CAT_CodigoQuelta in the catalogue's frame; when one frame saves
    // it, grabaMarco brings the other box up to date unless the operator has changed it.
    nuevoCampo(Frame5, 9, QStringLiteral("codigoQuelta"), QStringLiteral("Codigo Quelta"),
               QRect(columna(1), fila(2), 150, 22), 0);
    auto* pista = new QLabel(
        QStringLiteral("La ruta remota debe ser la ruta relativa al sitio web (por ej. catalogo/images/)"), Frame5);
    pista->setGeometry(10, 140, 520, 20);
    CmdGuardar = boton(Frame5, "CmdGuardar", QStringLiteral("Grabar"), QRect(545, 134, 90, 30));

    // These boxes are filled by leeFilaTienda or by the maker's-servers box, and CmdGuardar_Click
    // reads them to add the store's row. Disabling the frame stops typing, but code can still set
    // and read the texts.
    Frame3 = nombrado(
        new QGroupBox(QStringLiteral("Datos de conexion a WordPress / PEDIDOS / CATALOGO Base de datos MySQL"), p),
        "Frame3");
    Frame3->setGeometry(8, 274, 645, 136);
    nuevoCampo(Frame3, 0, QStringLiteral("SERVER"), QStringLiteral("Servidor local (pc)"), QRect(10, 38, 200, 22), 0);
    nuevoCampo(Frame3, 1, QStringLiteral("DBNAME"), QStringLiteral("Base de Datos"), QRect(220, 38, 200, 22), 0);
    nuevoCampo(Frame3, 7, QStringLiteral("PUERTO"), QStringLiteral("Puerto"), QRect(430, 38, 80, 22), 0);
    nuevoCampo(Frame3, 5, QStringLiteral("USUARIO"), QStringLiteral("Usuario"), QRect(10, 80, 200, 22), 0);
    nuevoCampo(Frame3, 6, QStringLiteral("PASSWORD"), QStringLiteral("Clave"), QRect(220, 80, 200, 22), 0)
        ->setEchoMode(QLineEdit::Password);
    auto* nota = new QLabel(QStringLiteral("Opciones configurables desde Configuracion Terminal Punto de Venta"), Frame3);
    nota->setGeometry(10, 110, 620, 20);
    // Shown, never typed: the row is edited with the points of sale.
    Frame3->setEnabled(false);
}

void FrmSubirWeb::construyeCatalogoWeb(QWidget* p)
{
    FrmCatalogoWeb = nombrado(new QGroupBox(QStringLiteral("Configurar Catalogo web"), p), "FrmCatalogoWeb");
    // The same area as the two frames of the site: it runs from 96 to 410, where Frame5 begins and
    // Frame3 ends.
    FrmCatalogoWeb->setGeometry(8, 96, 645, 314);
    // A group box does not paint its own background by default; without this the frames below
    // would show through.
    FrmCatalogoWeb->setAutoFillBackground(true);
    Frame2 = nombrado(new QGroupBox(QStringLiteral("Datos:"), FrmCatalogoWeb), "Frame2");
    Frame2->setGeometry(10, 22, 625, 222);
    nuevoCampo(Frame2, 13, QStringLiteral("CATALOGOS-NOMBRE-PUBLICO"), QStringLiteral("Nombre Visible: "),
               QRect(130, 24, 480, 24), 120)
        ->setMaxLength(100);
    QLineEdit* ruta = nuevoCampo(Frame2, 14, QStringLiteral("CATALOGOS-RutaWeb"), QStringLiteral("Ruta de la web: "),
                                 QRect(130, 54, 480, 24), 120);
    // The limit also applies to text set by code: a longer one is cut at 100 characters.
    ruta->setMaxLength(100);
    QLineEdit* cuenta = nuevoCampo(Frame2, 15, QStringLiteral("CAT_CodigoQuelta"), QStringLiteral("Codigo Quelta: "),
                                   QRect(130, 84, 200, 24), 120);
    cuenta->setMaxLength(50);
    // cmdGrabar_Click refuses anything but letters and digits here, because the id goes into
    // folder names and the picture script.
    QLineEdit* base = nuevoCampo(Frame2, 16, QStringLiteral("IDBASE"), QStringLiteral("Id Base: "),
                                 QRect(130, 114, 200, 24), 120);
    base->setMaxLength(50);
    // Locked until the access code is given.
    for (QLineEdit* e : {ruta, cuenta, base})
        e->setEnabled(false);
    chkCfgQrPredeterminado = nombrado(
        new QCheckBox(QStringLiteral("Habilitar uso de Catalogo predeterminado en el QR"), Frame2), "chkCfgQrPredeterminado");
    chkCfgQrPredeterminado->setGeometry(10, 148, 420, 20);
    cmdEditar = boton(Frame2, "cmdEditar", QStringLiteral("Habilitar edicion"), QRect(10, 180, 170, 30));
    cmdGrabar = boton(Frame2, "cmdGrabar", QStringLiteral("Grabar"), QRect(520, 180, 90, 30));
    cmdGenerarScriptImagenes = boton(FrmCatalogoWeb, "cmdGenerarScriptImagenes",
                                     QStringLiteral("Generar script / bat para subir imagenes"), QRect(10, 256, 330, 32));
    // Hidden until Form_Load or the check box shows it.
    FrmCatalogoWeb->hide();
}

// The frame belongs to the window and not to a tab, and lies beyond the normal width: it needs
// both to be shown and the window to be widened.
void FrmSubirWeb::construyeTarea()
{
    const int izquierda = Convenciones::aPixeles(kAnchoTwips) + 8;
    // The frame starts 8 pixels after the normal width and takes the extra width less 16, which
    // leaves 8 pixels free on the right as well.
    const int ancho = Convenciones::aPixeles(kAnchoConTareaTwips - kAnchoTwips) - 16;
    frmTareaProgramada = nombrado(new QGroupBox(QStringLiteral("Tarea Programada"), this), "frmTareaProgramada");
    frmTareaProgramada->setGeometry(izquierda, 8, ancho, 448);
    // Created before the icon so that it lies beneath it. The shape is 28 pixels square and the
    // icon 20, offset by 4 both ways, so an even border of 4 shows around it.
    Shape2[0] = nombrado(new Forma(frmTareaProgramada), "Shape2");
    Controles::setIndex(Shape2[0], 0);
    Shape2[0]->setGeometry(ancho - 36, 14, 28, 28);
    Image1[0] = nombrado(new QLabel(frmTareaProgramada), "Image1");
    Controles::setIndex(Image1[0], 0);
    // The tag has two uses: BuscarImagen builds the picture's file name from it, and Image1_Click
    // closes the frame only for this tag.
    Controles::setTag(Image1[0], QStringLiteral("Cerrar"));
    Image1[0]->setToolTip(QStringLiteral("Cerrar"));
    Image1[0]->setGeometry(ancho - 32, 18, 20, 20);
    Image1[0]->setAlignment(Qt::AlignCenter);
    nuevoCampo(frmTareaProgramada, 12, QStringLiteral("Nombre"), QStringLiteral("Nombre de la Tarea programada"),
               QRect(10, 70, ancho - 20, 24), 0)
        ->setMaxLength(64);
    nuevoCampo(frmTareaProgramada, 11, QStringLiteral("Parametros"), QStringLiteral("Catalogo"), QRect(10, 124, 100, 24), 0)
        ->setText(QStringLiteral("0"));
    CmdAceptar = boton(frmTareaProgramada, "CmdAceptar", QStringLiteral("&Aceptar"), QRect(10, 164, 110, 30));
    frmTareaProgramada->hide();
}
