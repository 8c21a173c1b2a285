// The tab "Configurar": the saves of its two frames (with the online
// store's row of the points of sale), the maker's-servers box, the
// central-catalogue box, the QR default boxes, and the copy of the link.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "sheet/publishing/ajustescatalogo.h"
#include "sheet/publishing/configuracionweb.h"
#include "sheet/publishing/frmsubirweb.h"
#include "sheet/publishing/scriptimagenes.h"

namespace {

QString siNo(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"); }

}  // namespace

void FrmSubirWeb::muestraGrabado(const QString& fallo)
{
    LblGrabado(fallo.isEmpty() ? QStringLiteral("Grabado correctamente!.")
                               : QStringLiteral("No se grabo la configuracion: ") + fallo);
}

void FrmSubirWeb::chkCfgServerQuelta_Click()
{
    if (chkCfgServerQuelta->isChecked() && !mCargando) {
        const AjustesCatalogo::ServidoresCatalogo s = AjustesCatalogo::Servidores();
        // The maker's passwords stay in the station's encrypted settings:
        // the upload reads them there, and neither the configuration table
        // nor the store's row keeps them.
        const QString valores[] = {s.sitioWeb,     QStringLiteral("catalogo/assets/images/"),
                                   s.servidorMySQL, s.baseMySQL,
                                   s.usuarioMySQL,  QString(),
                                   QStringLiteral("3306"), s.usuarioFTP,
                                   QString()};
        for (int i = 0; i < CamposServidor().size(); ++i)
            campo(CamposServidor().at(i))->setText(valores[i]);
        CmdGuardar_Click();
    }
    enableControls(!chkCfgServerQuelta->isChecked());
}

// The account code and the base id go into folder names and the picture
// script: letters and digits only.  The refusal, or empty.
QString FrmSubirWeb::codigosInvalidos(const QString& cuenta, const QString& base)
{
    if (!ScriptImagenes::CodigoValido(cuenta))
        return QStringLiteral("El 'Codigo Quelta' solo puede tener letras y numeros.");
    if (!ScriptImagenes::CodigoValido(base))
        return QStringLiteral("El 'Id Base' solo puede tener letras y numeros.");
    return {};
}

void FrmSubirWeb::CmdGuardar_Click()
{
    if (const QString r = codigosInvalidos(campo(QStringLiteral("codigoQuelta"))->text(), QString()); !r.isEmpty()) {
        operador().msgBox(r, int(Msg::OkOnly) | Msg::Exclamation, QStringLiteral("Aviso"));
        muestraGrabado(r);
        return;
    }
    QString fallo;
    graba(QStringLiteral("SHOPCART_SERVER"), campo(QStringLiteral("FTPSERVER"))->text(), &fallo);
    graba(QStringLiteral("SHOPCART_USER"), campo(QStringLiteral("FTPUSER"))->text(), &fallo);
    graba(QStringLiteral("SHOPCART_PASS"), campo(QStringLiteral("FTPPASS"))->text(), &fallo);
    graba(QStringLiteral("SHOPCART_CARPETAIMG"), campo(QStringLiteral("RutaImagenes"))->text(), &fallo);
    graba(QStringLiteral("DIR_WEB_IMG"), campo(QStringLiteral("DIR_WEB_IMG"))->text(), &fallo);
    graba(QStringLiteral("FTP_CODIGOCTA"), campo(QStringLiteral("codigoQuelta"))->text().trimmed(), &fallo);
    graba(QStringLiteral("CATALOGO_SERVER_QUELTA"), siNo(chkCfgServerQuelta), &fallo);
    graba(QStringLiteral("EMAIL_DE"), txtcorreo->text().trimmed(), &fallo);
    fijaTextosTransferencia();

    // The store's row is added once, and only for fields that describe the
    // store; an existing row keeps its values.
    const ConfiguracionWeb::CamposTienda c{campo(QStringLiteral("SERVER"))->text(),
                                           campo(QStringLiteral("DBNAME"))->text(),
                                           campo(QStringLiteral("USUARIO"))->text(),
                                           campo(QStringLiteral("PASSWORD"))->text(),
                                           campo(QStringLiteral("PUERTO"))->text()};
    try {
        ConfiguracionWeb::AgregaFilaTienda(ModGlobal::gDB(), c, ModGlobal::gUNegocio);
        // a store row saved before with the maker's password in clear
        if (chkCfgServerQuelta->isChecked())
            ConfiguracionWeb::BorraClave(ModGlobal::gDB(), AjustesCatalogo::Servidores().claveMySQL);
    } catch (const AdoException& e) {
        if (fallo.isEmpty())
            fallo = e.description();
    }
    muestraGrabado(fallo);
}

void FrmSubirWeb::cmdGrabar_Click()
{
    if (const QString r = codigosInvalidos(campo(QStringLiteral("CAT_CodigoQuelta"))->text(),
                                           campo(QStringLiteral("IDBASE"))->text());
        !r.isEmpty()) {
        operador().msgBox(r, int(Msg::OkOnly) | Msg::Exclamation, QStringLiteral("Aviso"));
        muestraGrabado(r);
        return;
    }
    QString fallo;
    graba(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO"), campo(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO"))->text().trimmed(),
          &fallo);
    graba(QStringLiteral("CATALOGOS-RutaWeb"), campo(QStringLiteral("CATALOGOS-RutaWeb"))->text().trimmed(), &fallo);
    graba(QStringLiteral("CATALOGOS-ConfigurarWeb"), siNo(chkCfgCatalogoWeb), &fallo);
    graba(QStringLiteral("CATALOGOS-QR-USAR-PRED"), siNo(chkCfgQrPredeterminado), &fallo);
    graba(QStringLiteral("FTP_CODIGOCTA"), campo(QStringLiteral("CAT_CodigoQuelta"))->text().trimmed(), &fallo);
    graba(QStringLiteral("QUELTACORE_IDBASE"), campo(QStringLiteral("IDBASE"))->text().trimmed(), &fallo);
    txtLink->clear();
    GeneraLink(false);
    muestraGrabado(fallo);
    AplicaQrPredeterminado();
}

void FrmSubirWeb::chkCfgCatalogoWeb_Click()
{
    if (chkCfgCatalogoWeb->isChecked()) {
        FrmCatalogoWeb->show();
        // Only a box with no text at all is completed; one blank is a text.
        QLineEdit* idBase = campo(QStringLiteral("IDBASE"));
        if (idBase->text().isEmpty())
            idBase->setText(QString::number(ObtenerIdBase()).trimmed());
        QLineEdit* ruta = campo(QStringLiteral("CATALOGOS-RutaWeb"));
        if (ruta->text().isEmpty()) {
            // In this order: the base id just filled in serves the last.
            const QString base = ObtenerUrlBaseQueltaCore();
            const QString idWeb = ObtenerIdWeb();
            const int id = ObtenerIdBase();
            ruta->setText(base + QLatin1Char('/') + idWeb + QLatin1Char('/') + QString::number(id) + QLatin1Char('/'));
        }
    } else {
        FrmCatalogoWeb->hide();
    }
    AplicaModoCatalogoWeb();
    txtLink->clear();
    GeneraLink(false);
}

void FrmSubirWeb::chkCfgQrPredeterminado_Click()
{
    AplicaQrPredeterminado();
    GeneraLink(false);
}

void FrmSubirWeb::chkQrPredeterminado_Click() { GeneraLink(false); }

void FrmSubirWeb::CmdCopiarLink_Click()
{
    if (txtLink->text().trimmed().isEmpty())
        GeneraLink(false);
    if (!txtLink->text().trimmed().isEmpty())
        QApplication::clipboard()->setText(txtLink->text());
}
