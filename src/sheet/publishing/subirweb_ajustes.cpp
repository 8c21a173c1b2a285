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

// The settings each frame's "Grabar" stores, in its order: the frame (0
// the site, 1 the central catalogue; -1 the price class, stored when any
// box is left), the control and the setting.
struct AjusteMarco {
    int marco;
    const char* control;
    const char* clave;
};
const AjusteMarco kAjustes[] = {
    {0, "FTPSERVER", "SHOPCART_SERVER"},
    {0, "FTPUSER", "SHOPCART_USER"},
    {0, "FTPPASS", "SHOPCART_PASS"},
    {0, "RutaImagenes", "SHOPCART_CARPETAIMG"},
    {0, "DIR_WEB_IMG", "DIR_WEB_IMG"},
    {0, "codigoQuelta", "FTP_CODIGOCTA"},
    {0, "chkCfgServerQuelta", "CATALOGO_SERVER_QUELTA"},
    {0, "txtcorreo", "EMAIL_DE"},
    {1, "CATALOGOS-NOMBRE-PUBLICO", "CATALOGOS-NOMBRE-PUBLICO"},
    {1, "CATALOGOS-RutaWeb", "CATALOGOS-RutaWeb"},
    {1, "chkCfgCatalogoWeb", "CATALOGOS-ConfigurarWeb"},
    {1, "chkCfgQrPredeterminado", "CATALOGOS-QR-USAR-PRED"},
    {1, "CAT_CodigoQuelta", "FTP_CODIGOCTA"},
    {1, "IDBASE", "QUELTACORE_IDBASE"},
    {-1, "PELK_ClasePr", "PELK_ClasePr"},
};

bool valeSi(const QString& v) { return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

}  // namespace

QWidget* FrmSubirWeb::controlAjuste(const QString& nombre) const
{
    if (nombre == QLatin1String("txtcorreo"))
        return txtcorreo;
    for (QCheckBox* c : {chkCfgServerQuelta, chkCfgCatalogoWeb, chkCfgQrPredeterminado})
        if (c->objectName() == nombre)
            return c;
    return campo(nombre);
}

QString FrmSubirWeb::textoAjuste(const QWidget* control)
{
    if (const auto* c = qobject_cast<const QCheckBox*>(control))
        return siNo(c);
    return static_cast<const QLineEdit*>(control)->text();
}

bool FrmSubirWeb::tocado(const QString& control, bool comoSeGraba) const
{
    const QString texto = textoAjuste(controlAjuste(control));
    const QString mostrado = mMostrado.value(control);
    // As stored the write trims; on the screen a blank emptied is a change.
    return comoSeGraba ? texto.trimmed() != mostrado.trimmed() : texto != mostrado;
}

void FrmSubirWeb::recuerdaMostrados()
{
    mMostrado.clear();
    for (const AjusteMarco& a : kAjustes) {
        const QString v = ModGlobal::Cfg(QLatin1String(a.clave));
        const bool casilla = qobject_cast<QCheckBox*>(controlAjuste(QLatin1String(a.control)));
        mMostrado.insert(QLatin1String(a.control), casilla ? (valeSi(v) ? QStringLiteral("SI") : QStringLiteral("NO")) : v);
    }
}

void FrmSubirWeb::refrescaMarco(int marco)
{
    const QWidget* visto = marco == 0 ? static_cast<QWidget*>(Frame5) : FrmCatalogoWeb;
    for (const AjusteMarco& a : kAjustes) {
        const QString nombre = QLatin1String(a.control);
        auto* caja = qobject_cast<QLineEdit*>(controlAjuste(nombre));
        if (a.marco != marco || !caja || !visto->isAncestorOf(caja) || tocado(nombre, false))
            continue;
        const QString v = ModGlobal::Cfg(QLatin1String(a.clave));
        caja->setText(v);
        mMostrado.insert(nombre, v);
    }
}

void FrmSubirWeb::grabaMarco(int marco, QString* fallo)
{
    for (const AjusteMarco& a : kAjustes) {
        const QString nombre = QLatin1String(a.control);
        if (a.marco != marco || !tocado(nombre, true))
            continue;
        const QString v = textoAjuste(controlAjuste(nombre)).trimmed();
        if (!graba(QLatin1String(a.clave), v, fallo))
            continue;
        mMostrado.insert(nombre, v);
        // The same setting in the other frame, where the operator left it.
        for (const AjusteMarco& otro : kAjustes) {
            const QString nombreOtro = QLatin1String(otro.control);
            if (otro.marco == marco || qstrcmp(otro.clave, a.clave) != 0 || tocado(nombreOtro, false))
                continue;
            if (auto* caja = qobject_cast<QLineEdit*>(controlAjuste(nombreOtro)))
                caja->setText(v);
            mMostrado.insert(nombreOtro, v);
        }
    }
}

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
    grabaMarco(0, &fallo);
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
    // and the site's password, where an earlier version wrote the maker's
    // (the upload takes it from the station's settings)
    if (chkCfgServerQuelta->isChecked()) {
        const QString claveFtp = AjustesCatalogo::Servidores().claveFTP;
        QLineEdit* ftp = campo(QStringLiteral("FTPPASS"));
        if (!claveFtp.isEmpty() && ftp->text().trimmed() == claveFtp && graba(QStringLiteral("SHOPCART_PASS"), QString(), &fallo)) {
            ftp->clear();
            mMostrado.insert(QStringLiteral("FTPPASS"), QString());
        }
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
    grabaMarco(1, &fallo);
    txtLink->clear();
    GeneraLink(false);
    muestraGrabado(fallo);
    AplicaQrPredeterminado();
}

void FrmSubirWeb::chkCfgCatalogoWeb_Click()
{
    // The frame now shown shows what is stored (the other frame's save
    // may have changed it), where the operator has not typed.
    if (!mCargando)
        refrescaMarco(chkCfgCatalogoWeb->isChecked() ? 1 : 0);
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
