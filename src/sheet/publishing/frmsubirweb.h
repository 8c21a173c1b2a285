#pragma once
// src/sheet/publishing: the online store upload and the catalogue publishing
// window.
//
// "Publicar Catalogo": publishes one catalogue to the online store and
// hands the customers a link (and a QR code) to it.  The window binds
// widgets only: the run modes (modoscarga.h), the public link
// (enlacepublico.h), the station settings (ajustescatalogo.h) and the
// upload (qolmysql.h) are plain code.  Its handlers are spread over files
// by concern: subirweb_controles.cpp and subirweb_configurar.cpp (the
// controls), subirweb_carga.cpp (the load, the close icon, the unload),
// subirweb_modos.cpp (modes, locks and small commands), subirweb_enlace.cpp
// (the public link), subirweb_ajustes.cpp (the settings' saves and the
// check boxes), subirweb_qr.cpp (the QR code), subirweb_catalogo.cpp (the
// catalogue's rows), subirweb_publicar.cpp (the publication),
// subirweb_tarea.cpp (the scheduled task, the shop cart's statement),
// subirweb_imagenes.cpp (the pictures on the picture FTP server and their
// upload script).
//
// The text boxes form the control array "txtFields"; each is reached by its
// DataField (campo()), never by its number.

#include <QHash>
#include <QString>
#include <QWidget>

#include "sheet/publishing/comandopublicar.h"
#include "sheet/publishing/enlacepublico.h"

class BarraEstado;
class CuadroImagen;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The round-cornered frame drawn behind an icon (the suite's shape control).
class Forma : public QWidget {
    Q_OBJECT
public:
    explicit Forma(QWidget* parent = nullptr);
    void setRelleno(const QColor& c);
    QColor relleno() const { return relleno_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor relleno_;
};

class FrmSubirWeb : public QWidget, public ComandoPublicar::Ventana {
    Q_OBJECT
public:
    // The window's width in twips, and with the scheduled task's frame shown.
    static constexpr int kAnchoTwips = 10245;
    static constexpr int kAnchoConTareaTwips = 14745;

    explicit FrmSubirWeb(QWidget* parent = nullptr);

    // ---- set before the load
    QString catalogo;        // the catalogue's number (IdInsert of V_MV_INSERT); blank for none
    QString mLineaComando;   // the parameter string of an uploader's session ("": the process's)

    // ---- the store's MySQL connection as the publish command reads it
    QString Server, Dbname, User, Pass;

    // ---- modes and state
    bool mCargando = false;          // the load is filling the controls
    bool mAutomatico = false;        // unattended: the load publishes and the program ends
    bool mModoCatalogo = false;
    bool mEsDesdeCatalogo = false;   // started from the catalogue editor
    bool mModoLista = false;         // "Editar Catalogo" is offered
    bool mPublicarTodo = false;      // "PUBLICAR TODO" was pressed
    bool mPublicado = false;         // the last publication went whole (catalogue, pictures, link)
    QString mResumenPublicacion;     // its outcome in one line
    short mImagenActual = 0;         // the icon last under the mouse

    // ---- controls
    QTabWidget* SSTab1 = nullptr;              // "Publicar" / "Configurar"
    BarraEstado* sbStatusBar = nullptr;
    QLabel* LblGrabado_ = nullptr;             // objectName "LblGrabado"
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdEditarCatalogo = nullptr;
    // tab "Publicar"
    QLabel* lblTitulo = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* CmdPublicar = nullptr;
    QPushButton* cmdPublicarTodo = nullptr;
    QCheckBox* chkIgnorarPrecio = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdPublicarImagenes = nullptr;
    QLabel* lblCatalogoWebInfo = nullptr;
    CuadroImagen* PicMsg_ = nullptr;           // objectName "PicMsg"
    QLineEdit* txtLink = nullptr;
    QPushButton* CmdCopiarLink = nullptr;
    QPushButton* CmdVerCatalogo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optSizeQR[4] = {};
    QPushButton* cmdGenerarQR = nullptr;
    QLineEdit* txtURLQR = nullptr;
    QPushButton* cmdCopiarURL = nullptr;
    QCheckBox* chkQrPredeterminado = nullptr;
    // tab "Configurar"
    QCheckBox* chkCfgServerQuelta = nullptr;
    QCheckBox* chkCfgCatalogoWeb = nullptr;
    QLineEdit* txtcorreo = nullptr;
    QPushButton* cmdCrearTarea = nullptr;
    QPushButton* cmdCamposCarrito = nullptr;  // the shop cart's statement (FrmCamposSel)
    QGroupBox* Frame5 = nullptr;               // the web site
    QPushButton* CmdGuardar = nullptr;
    QGroupBox* Frame3 = nullptr;               // the store's MySQL row, disabled
    QGroupBox* FrmCatalogoWeb = nullptr;       // the central catalogue, over Frame5 and Frame3
    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkCfgQrPredeterminado = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdGrabar = nullptr;
    QPushButton* cmdGenerarScriptImagenes = nullptr;
    // the scheduled task's frame, beyond the normal width
    QGroupBox* frmTareaProgramada = nullptr;
    QLabel* Image1[1] = {};                    // the frame's close icon
    QPushButton* CmdAceptar = nullptr;         // writes and registers the task
    Forma* Shape2[1] = {};

    // The text box bound to `dataField` (any case); nullptr when none.
    QLineEdit* campo(const QString& dataField) const;
    // The elements of txtFields, in index order.
    QList<QWidget*> txtFields() const;
    // The public link over the boxes as they stand now.
    EnlacePublico enlace() const;

    // ---- load, icons, unload (subirweb_carga.cpp)
    void Form_Load();
    void BuscarImagen();
    void Image1_Click(int index);
    void Image1_MouseMove(int index);
    void Form_MouseMove();   // also the task frame's and the tabs'
    void txtFields_LostFocus(int index);
    // Ends the program (closing the window, "Salir").
    void Form_Unload();
    void cmdSalir_Click();
    // The window's width in twips.
    void FijaAnchoTwips(int twips);

    // ---- modes, locks and small commands (subirweb_modos.cpp)
    void enableControls(bool Off);
    void AplicaModoCatalogoWeb();
    void AplicaQrPredeterminado();
    void cmdEditar_Click();
    void cmdEditarCatalogo_Click();
    void cmdCopiarURL_Click();
    void ImagenMouse(int index);
    // The nine fields the maker's-servers box fills and locks, in order.
    static const QStringList& CamposServidor();

    // ---- the public link (subirweb_enlace.cpp)
    void GeneraLink(bool Ejecuta);
    void CmdVerCatalogo_Click();   // "Ver Catalogo": the link, opened
    QString ObtenerUrlPublicaCatalogo(const QString& idWeb, int idBase, int idCatalogo, QString& mensajeError) const;
    QString ObtenerUrlPublicaCarrito(const QString& idWeb, int idBase, int idReferencia, QString& mensajeError) const;
    QString ObtenerIdWeb() const;
    int ObtenerIdBase() const;
    QString ObtenerUrlBaseQueltaCore() const;

    // ---- the settings' saves and the check boxes (subirweb_ajustes.cpp)
    void CmdGuardar_Click();
    void cmdGrabar_Click();
    void chkCfgServerQuelta_Click();
    void chkCfgCatalogoWeb_Click();
    void chkCfgQrPredeterminado_Click();
    void chkQrPredeterminado_Click();
    void CmdCopiarLink_Click();

    // ---- the catalogue's rows (subirweb_catalogo.cpp)
    // Rebuilds the rows of `catalogo` in V_MV_INSERT and titles the window
    // with its list and class.  False when it was cancelled (the notice is
    // left to the caller) or failed (said to the operator); the catalogue
    // then keeps its previous rows.
    bool CrearCatalogo() override;

    // ---- the QR code (subirweb_qr.cpp)
    void cmdGenerarQR_Click();

    // ---- "PUBLICAR" and "PUBLICAR TODO" (subirweb_publicar.cpp)
    // The whole command (catalogue, store, pictures, families, link); its
    // outcome is also kept in mPublicado and mResumenPublicacion.
    ComandoPublicar::Resultado Publica();
    void CmdPublicar_Click();
    void cmdPublicarTodo_Click();
    void LimpiaEnlace() override;
    QString GeneraEnlace() override;

    // ---- the pictures on the picture FTP server (subirweb_imagenes.cpp)
    void cmdPublicarImagenes_Click();
    void cmdGenerarScriptImagenes_Click();

    // ---- the scheduled task and the shop cart's statement (subirweb_tarea.cpp)
    void cmdCrearTarea_Click();
    void CmdAceptar_Click();
    void cmdCamposCarrito_Click();

    // ---- what the upload shows (QOLMySQL::VentanaSubida)
    void LblGrabado(const QString& texto) override;
    void PicMsg(double porcentaje, long color, const QString& texto) override;
    void LblInfo(int indice, const QString& texto) override;   // the window has no such labels

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void construye();
    void construyePublicar(QWidget* pagina);
    void construyeConfigurar(QWidget* pagina);
    void construyeSitio(QWidget* pagina);
    void construyeCatalogoWeb(QWidget* pagina);
    void construyeTarea();
    void conecta();
    // A new element of txtFields bound to `dataField`.
    QLineEdit* nuevoCampo(QWidget* padre, int indice, const QString& dataField, const QString& etiqueta,
                          const QRect& caja, int etiquetaAncho);
    // The store's row of V_TA_TPV (port 3306) into the fields of Frame3.
    void leeFilaTienda();
    void cierraArchivosTrabajo();
    void aviso(const QString& texto);
    // Opens a link; where no browser opens it, says so with the link to copy.
    void abreOAvisa(const QString& enlace);
    // The central catalogue's IdWeb and IdBase, or false after the warning
    // that names the missing one.
    bool idsCentrales(const EnlacePublico& e, QString& idWeb, int& idBase);
    // The transfer's working texts from the site frame's fields.
    void fijaTextosTransferencia();
    // Stores a DATOS setting as the window does (trimmed); the first
    // failure of a save goes into `fallo`.  False when it was not stored.
    static bool graba(const QString& clave, const QString& valor, QString* fallo = nullptr);
    // The settings of the two frames of "Configurar" (0 the site, 1 the
    // central catalogue): each control remembers the stored text it was
    // shown with, and a frame's "Grabar" stores only what the operator
    // changed since.  A setting shown in both frames (the account code)
    // follows the other frame's save where it was not touched.
    QWidget* controlAjuste(const QString& nombre) const;
    static QString textoAjuste(const QWidget* control);
    // The control's text differs from the stored one it was shown with:
    // as the write would store it (trimmed), or exactly.
    bool tocado(const QString& control, bool comoSeGraba) const;
    // Remembers every setting of both frames as now stored (the load).
    void recuerdaMostrados();
    // Shows again the stored settings of a frame that the operator has not
    // touched (the frame is being shown).
    void refrescaMarco(int marco);
    // The frame's changed settings, in the frame's order.
    void grabaMarco(int marco, QString* fallo);
    QHash<QString, QString> mMostrado;
    static QString codigosInvalidos(const QString& cuenta, const QString& base);
    // "Grabado correctamente!.", or what kept the save from being made.
    void muestraGrabado(const QString& fallo);
};
