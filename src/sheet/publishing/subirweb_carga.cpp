// The window's load (run modes, settings, the store's row, the working
// texts of the transfer), the close icon of the task frame, the saving of
// the price class and the unload, which ends the program.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "session/modglobal_sesion.h"
#include "sheet/publishing/ajustescatalogo.h"
#include "sheet/publishing/configuracionweb.h"
#include "sheet/publishing/frmsubirweb.h"
#include "sheet/publishing/modoscarga.h"
#include "sheet/publishing/publicar.h"
#include "sheet/publishing/transferencia.h"
#include "ui/barraestado.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"

namespace {

// Fills the publishing window when it loads and ends the program when it closes. Form_Load takes
// the run modes from the command line if the program is the uploader, copies the stored settings
// and the store's row into the boxes, and finally publishes by itself in an unattended run.
// mCargando holds back parts of the check box handlers during the filling, and mMostrado keeps the
// values that later saves compare with. The transfer code reads its server texts from the QOLMySQL
// globals, which are set here from the boxes.
const QString kCarpetaImagenes = QStringLiteral("Imagenes\\ImagenesWeb");
// The resting colour of the shapes behind the icons, set at load and again when the mouse moves
// over the form.
const long kGris = Convenciones::RGB(200, 200, 200);

QString cfgCarga(const char* clave) { return ModGlobal::Cfg(QLatin1String(clave)); }
// The case does not matter, so "si" and "SI" both tick a box; an empty setting leaves it clear.
bool esSi(const char* clave) { return cfgCarga(clave).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

}  // namespace

void FrmSubirWeb::Form_Load()
{
    setWindowState(Qt::WindowNoState);
    mPublicarTodo = mAutomatico = mEsDesdeCatalogo = false;
    // The catalogue uploader connects by itself and reads its modes from
    // its command line; inside another program the caller has set them.
    if (Publicar::EsCargador()) {
        QString cadena;
        ModGlobal::VerificaConexion(false, mLineaComando, cadena, 3);
        ModGlobal::AplicaEstiloFormulario(this, true, -1);
        const ModosCarga m = ModosCarga::Lee(ModGlobal::gParametroAdicional, catalogo);
        // This mode needs none of the boxes: the result of sending the tables becomes the
        // program's exit code.
        if (m.tablas) {
            const int rc = Publicar::EnviaTodasLasTablas();
            ModGlobal::RegistraEgreso();
            Programa::Terminar(rc);
        }
        catalogo = m.catalogo;
        // A catalogue mode set before the load is kept even if the command line does not ask for
        // it; the other modes are simply replaced.
        mModoCatalogo = mModoCatalogo || m.modoCatalogo;
        mAutomatico = m.automatico;
        mEsDesdeCatalogo = m.esDesdeCatalogo;
        mModoLista = m.modoLista;
    }

    txtcorreo->setText(cfgCarga("EMAIL_DE").trimmed());
    campo(QStringLiteral("FTPSERVER"))->setText(cfgCarga("SHOPCART_SERVER"));
    campo(QStringLiteral("FTPUSER"))->setText(cfgCarga("SHOPCART_USER"));
    campo(QStringLiteral("FTPPASS"))->setText(cfgCarga("SHOPCART_PASS"));
    campo(QStringLiteral("RutaImagenes"))->setText(cfgCarga("SHOPCART_CARPETAIMG"));
    campo(QStringLiteral("codigoQuelta"))->setText(cfgCarga("FTP_CODIGOCTA"));
    campo(QStringLiteral("DIR_WEB_IMG"))->setText(cfgCarga("DIR_WEB_IMG"));

    // The check boxes run their handlers as they are set.
    mCargando = true;
    // With mCargando set, the handler just enables or disables controls. Without it, a stored "SI"
    // would overwrite the server boxes and save them during the load.
    chkCfgServerQuelta->setChecked(esSi("CATALOGO_SERVER_QUELTA"));
    campo(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO"))->setText(cfgCarga("CATALOGOS-NOMBRE-PUBLICO"));
    campo(QStringLiteral("CATALOGOS-RutaWeb"))->setText(cfgCarga("CATALOGOS-RutaWeb"));
    campo(QStringLiteral("CAT_CodigoQuelta"))->setText(cfgCarga("FTP_CODIGOCTA"));
    campo(QStringLiteral("IDBASE"))->setText(cfgCarga("QUELTACORE_IDBASE"));
    // The id and route boxes must be filled before this: the handler completes the ones it finds
    // empty, and would take a stored value not yet loaded for a missing one.
    chkCfgCatalogoWeb->setChecked(esSi("CATALOGOS-ConfigurarWeb"));
    chkCfgQrPredeterminado->setChecked(esSi("CATALOGOS-QR-USAR-PRED"));
    chkQrPredeterminado->setChecked(chkCfgQrPredeterminado->isChecked());
    AplicaQrPredeterminado();
    // Set explicitly because a check box that already has the wanted state emits no signal: with a
    // stored "NO" the handler does not run.
    FrmCatalogoWeb->setVisible(chkCfgCatalogoWeb->isChecked());
    AplicaModoCatalogoWeb();
    campo(QStringLiteral("PELK_ClasePr"))->setText(cfgCarga("PELK_ClasePr"));
    leeFilaTienda();

    // A blank image folder gets the default, written to the settings before recuerdaMostrados
    // reads them back, so that the box does not count as changed by the operator.
    QLineEdit* ruta = campo(QStringLiteral("RutaImagenes"));
    if (ruta->text().trimmed().isEmpty()) {
        graba(QStringLiteral("SHOPCART_CARPETAIMG"), kCarpetaImagenes);
        ruta->setText(kCarpetaImagenes);
    }
    // The snapshot is read from the settings, not from the boxes. A base id completed by the
    // handler over an empty setting therefore differs from it, and the next "Grabar" of the
    // catalogue frame stores it.
    recuerdaMostrados();
    fijaTextosTransferencia();
    cierraArchivosTrabajo();

    if (!catalogo.trimmed().isEmpty()) {
        lblTitulo->setText(QStringLiteral("Publicar Catalogo Nro ") + catalogo.trimmed());
        // Painted at once, since an unattended run publishes before this method returns.
        lblTitulo->repaint();
    }
    mCargando = false;
    ModGlobal::ArmaBarraEstado(sbStatusBar, QStringLiteral("Publicar catalogo "));
    BuscarImagen();
    FijaAnchoTwips(kAnchoTwips);
    SSTab1->setCurrentIndex(0);
    if (mModoLista)
        cmdEditarCatalogo->show();
    if (!catalogo.trimmed().isEmpty())
        GeneraLink(false);
    // The unattended run publishes and ends, whatever the command leaves.
    if (mAutomatico) {
        CmdPublicar_Click();
        Publicar::TerminaDesatendido(catalogo, mPublicado, mResumenPublicacion);
    }
}

// Works from the boxes and not from the settings, so it has to run after they are filled or
// edited: Form_Load and CmdGuardar_Click both call it then.
void FrmSubirWeb::fijaTextosTransferencia()
{
    const QString ruta = campo(QStringLiteral("RutaImagenes"))->text();
    // The folder is relative to the program's: "Imagenes\ImagenesWeb" becomes the program folder,
    // a separator and that text. A blank one stays blank, so that it does not turn into the
    // program folder itself.
    QOLMySQL::gRutaImagenes =
        ruta.trimmed().isEmpty() ? ruta : Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + ruta;
    QOLMySQL::gServidorFTP = campo(QStringLiteral("FTPSERVER"))->text();
    // With the maker's servers the password box is left empty, so the password comes from the
    // station's settings.
    QOLMySQL::gPasswordFTP = chkCfgServerQuelta->isChecked() ? AjustesCatalogo::Servidores().claveFTP
                                                             : campo(QStringLiteral("FTPPASS"))->text();
    QOLMySQL::gUsuarioFTP = campo(QStringLiteral("FTPUSER"))->text();
}

bool FrmSubirWeb::graba(const QString& clave, const QString& valor, QString* fallo)
{
    QString error;
    if (ModGlobal::GrabaCfg(clave, valor, QString(), false, QStringLiteral("DATOS"), true, false, &error))
        return true;
    // The first error is kept: grabaMarco passes the same text through several writes, and a later
    // failure must not hide the earlier one. A null pointer means the caller does not want the
    // reason.
    if (fallo && fallo->isEmpty())
        *fallo = error;
    return false;
}

void FrmSubirWeb::leeFilaTienda()
{
    // The port is text: compared as text, as the publish command does, so
    // that no engine converts (or fails to convert) every row's port.
    AdoRecordset rs;
    QString sql = ConfiguracionWeb::SentenciaFilaTienda();
    ModGlobal::gDB().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // Without a row the boxes keep what they had.
    if (!rs.isOpen() || rs.EOF_())
        return;
    // Each pair is the column of the row and the name of the box that shows it.
    static const char* const kColumnas[][2] = {
        {"Server", "SERVER"}, {"Usuario", "USUARIO"}, {"Password", "PASSWORD"}, {"Dbname", "DBNAME"}, {"Puerto", "PUERTO"},
    };
    for (const auto& c : kColumnas) {
        // A column the table does not have empties its box instead of stopping the load.
        AdoField* f = rs.findField(QLatin1String(c[0]));
        campo(QLatin1String(c[1]))->setText(f ? Utilidades::ValorCampoTexto(f->Value()) : QString());
    }
    rs.Close();
}

void FrmSubirWeb::cierraArchivosTrabajo()
{
    QOLMySQL::BorraArchivosTrabajo();
}

void FrmSubirWeb::BuscarImagen()
{
    // The close icon of the user's style: Cerrar + N, M, V or I + .GIF in
    // the station folder; none for another style.
    const QString estilo = ArchivoIni().LeeIni(QStringLiteral("Kestrum.ini"), ModGlobal::SeccionEstilo(QStringLiteral("Styles")),
                                               QStringLiteral("Styles"), QStringLiteral("1"));
    // Style 3 and the tag "Cerrar" give "CerrarV.GIF"; a style outside 1 to 4 leaves the letter
    // empty, which gives "Cerrar.GIF".
    QString letra;
    switch (int(Vb::Val(estilo))) {
    case 1: letra = QStringLiteral("N"); break;
    case 2: letra = QStringLiteral("M"); break;
    case 3: letra = QStringLiteral("V"); break;
    case 4: letra = QStringLiteral("I"); break;
    default: break;
    }
    for (QLabel* icono : Image1) {
        const QString archivo = Sistema::BuscaArchivo(Sistema::CarpetaPrograma(),
                                                      Convenciones::Tag(icono) + letra + QStringLiteral(".GIF"));
        QPixmap imagen;
        // If the picture is missing or cannot be read, an X takes its place, so the frame can
        // still be closed.
        if (QFile::exists(archivo) && imagen.load(archivo))
            icono->setPixmap(imagen.scaled(icono->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            icono->setText(QStringLiteral("X"));
    }
    for (Forma* forma : Shape2)
        forma->setRelleno(Convenciones::ColorVB(kGris));
}

void FrmSubirWeb::Image1_Click(int index)
{
    if (Convenciones::Tag(Image1[index]).compare(QLatin1String("Cerrar"), Qt::CaseInsensitive) != 0)
        return;
    // The task frame lies to the right of the normal width, so the window is narrowed again along
    // with hiding it.
    frmTareaProgramada->hide();
    FijaAnchoTwips(kAnchoTwips);
}

void FrmSubirWeb::Image1_MouseMove(int index)
{
    ImagenMouse(index);
    // Remembered so that Form_MouseMove knows which shape to return to grey.
    mImagenActual = short(index);
}

void FrmSubirWeb::Form_MouseMove()
{
    // The range check keeps a negative or too large index from reaching Shape2.
    if (mImagenActual >= 0 && mImagenActual < short(std::size(Shape2)))
        Shape2[mImagenActual]->setRelleno(Convenciones::ColorVB(kGris));
}

void FrmSubirWeb::txtFields_LostFocus(int index)
{
    Q_UNUSED(index);
    // Whichever box was left, the price class is stored once it differs
    // from what was shown.
    const QString clase = QStringLiteral("PELK_ClasePr");
    // Compared without outer blanks, as it is stored: "2 " over a shown "2" writes nothing.
    if (!tocado(clase, true))
        return;
    const QString v = campo(clase)->text().trimmed();
    // The shown value moves on only after a successful write, so a failed one is tried again when
    // the next box is left.
    if (graba(clase, v))
        mMostrado.insert(clase, v);
}

void FrmSubirWeb::FijaAnchoTwips(int twips)
{
    const int ancho = Convenciones::aPixeles(twips);
    setFixedWidth(ancho);
    // The status bar is placed by hand, so it has to follow each change of width.
    sbStatusBar->setGeometry(0, height() - sbStatusBar->height(), ancho, sbStatusBar->height());
}

void FrmSubirWeb::cmdSalir_Click() { close(); }

void FrmSubirWeb::Form_Unload()
{
    // Closing the window ends the program, here as in any program that
    // shows it.
    hide();
    ModGlobal::FinDeSesion();
    Programa::Terminar(0);
}

void FrmSubirWeb::LblGrabado(const QString& texto)
{
    LblGrabado_->setText(texto);
    // Painted at once, without waiting for the running handler to return to the event loop.
    LblGrabado_->repaint();
}

void FrmSubirWeb::PicMsg(double porcentaje, long color, const QString& texto)
{
    ModGlobal::DibujaProgreso(PicMsg_, porcentaje, color, texto);
}

void FrmSubirWeb::LblInfo(int, const QString&) {}
