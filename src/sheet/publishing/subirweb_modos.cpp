// The modes of the window (the server fields' lock, the publishing tab of
// each mode, the QR default box, the edit lock of the central catalogue),
// the catalogue editor's start, the copy of the QR address and the close
// icon's highlight.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "session/cadenaparametros.h"
#include "session/lanzador.h"
#include "sheet/publishing/ajustescatalogo.h"
#include "sheet/publishing/frmsubirweb.h"
#include "ui/convenciones.h"

namespace {

const QString kHabilitar = QStringLiteral("Habilitar edicion");
const QString kBloquear = QStringLiteral("Bloquear edicion");

// The three central-catalogue fields the edit lock holds.
const QStringList& camposBloqueados()
{
    static const QStringList c = {QStringLiteral("CATALOGOS-RutaWeb"), QStringLiteral("CAT_CodigoQuelta"),
                                  QStringLiteral("IDBASE")};
    return c;
}

}  // namespace

const QStringList& FrmSubirWeb::CamposServidor()
{
    static const QStringList c = {QStringLiteral("FTPSERVER"), QStringLiteral("DIR_WEB_IMG"), QStringLiteral("SERVER"),
                                  QStringLiteral("DBNAME"),    QStringLiteral("USUARIO"),     QStringLiteral("PASSWORD"),
                                  QStringLiteral("PUERTO"),    QStringLiteral("FTPUSER"),     QStringLiteral("FTPPASS")};
    return c;
}

void FrmSubirWeb::enableControls(bool Off)
{
    for (const QString& c : CamposServidor())
        campo(c)->setEnabled(Off);
    if (Off) {
        for (const QString& c : CamposServidor())
            campo(c)->setEchoMode(QLineEdit::Normal);
        for (const QString& c : CamposServidor())
            campo(c)->clear();
    } else {
        for (const QString& c : CamposServidor())
            campo(c)->setEchoMode(QLineEdit::Password);
    }
}

void FrmSubirWeb::AplicaModoCatalogoWeb()
{
    const bool central = chkCfgCatalogoWeb->isChecked();
    Frame4->setVisible(central);
    for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7), static_cast<QWidget*>(CmdPublicar),
                       static_cast<QWidget*>(cmdPublicarTodo), static_cast<QWidget*>(chkIgnorarPrecio)})
        w->setVisible(!central);
}

void FrmSubirWeb::AplicaQrPredeterminado()
{
    // The stored setting decides, not the box on the screen.
    if (ModGlobal::Cfg(QStringLiteral("CATALOGOS-QR-USAR-PRED")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0) {
        chkQrPredeterminado->setChecked(chkCfgQrPredeterminado->isChecked());
        chkQrPredeterminado->show();
    } else {
        chkQrPredeterminado->setChecked(false);
        chkQrPredeterminado->hide();
    }
}

void FrmSubirWeb::cmdEditar_Click()
{
    const auto habilita = [this](bool si) {
        for (const QString& c : camposBloqueados())
            campo(c)->setEnabled(si);
    };
    if (cmdEditar->text().compare(kHabilitar, Qt::CaseInsensitive) != 0) {
        cmdEditar->setText(kHabilitar);
        habilita(false);
        return;
    }
    const std::optional<QString> clave =
        operador().inputBox(QStringLiteral("Ingrese la clave para habilitar la edicion:"), kHabilitar);
    if (clave && clave->compare(AjustesCatalogo::ClaveEdicion(), Qt::CaseInsensitive) == 0) {
        cmdEditar->setText(kBloquear);
        habilita(true);
    } else {
        habilita(false);
    }
}

void FrmSubirWeb::cmdEditarCatalogo_Click()
{
    // The session's password goes to the editor on its standard input, not
    // on its command line or in its environment, where every user of the
    // computer could read it.
    const DB_Dll& db = ModGlobal::gDB();
    const QString cadena = QStringLiteral("@server=") + db.gServidor + QStringLiteral("; @dbname=") + db.gDBName
                         + QStringLiteral(";@usuario=") + db.gUsuario + QStringLiteral("; @Password=")
                         + QStringLiteral("; @ParametroAdicional=") + catalogo + QStringLiteral("|; ")
                         + CadenaParametros::Marcador();
    QString error;
    if (ModGlobal::IniciaPrograma(AjustesCatalogo::EditorCatalogo(), {cadena},
                                  CadenaParametros::TraspasoClave(db.gUserPassWord), &error)
        == 0)
        operador().msgBox(QStringLiteral("No se pudo iniciar el editor de catalogos: ") + error,
                          int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("Aviso"));
}

void FrmSubirWeb::cmdCopiarURL_Click() { QApplication::clipboard()->setText(txtURLQR->text()); }

void FrmSubirWeb::ImagenMouse(int index)
{
    for (int i = 0; i < int(std::size(Shape2)); ++i)
        Shape2[i]->setRelleno(i == index ? palette().color(QPalette::Button)
                                         : Convenciones::ColorVB(Convenciones::RGB(200, 200, 200)));
}
