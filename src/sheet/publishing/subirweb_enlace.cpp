// The catalogue's public link in the box txtLink: asked of the central
// service in central mode, composed from the shop's site in shop mode.
#include <QCheckBox>
#include <QLineEdit>

#include "core/modglobal_cfg.h"
#include "platform/operador.h"
#include "session/lanzador.h"
#include "sheet/publishing/frmsubirweb.h"

namespace {
const QString kSinEnlaceEnlace = QStringLiteral("No se pudo obtener el enlace publico del catalogo.");
const QString kSinSitio = QStringLiteral("Falta configurar el Sitio Web de la tienda (SHOPCART_SERVER): el catalogo "
                                         "no tiene enlace publico.");
// Ends with a line break because abreOAvisa appends the link, which then stands on a line of its
// own.
const QString kSinNavegador =
    QStringLiteral("No se pudo abrir un navegador en este equipo. Copie el enlace del catalogo:\r\n");

// Opens a link with the station's browser; false when none opened it.  A
// text that is no web address goes as before to its program.
bool abreEnlace(const QString& enlace)
{
    const QString e = enlace.trimmed();
    // Nothing to open counts as success, so abreOAvisa shows no warning for an empty box.
    if (e.isEmpty())
        return true;
    // Text without "://", such as "tienda/catalogo", counts as opened whatever comes of the
    // program; only openExternal below can lead to false.
    if (!e.contains(QLatin1String("://"))) {
        ModGlobal::EjecutaPrograma(e, true);
        return true;
    }
    return operador().openExternal(e);
}
}  // namespace

void FrmSubirWeb::aviso(const QString& texto)
{
    operador().msgBox(texto, Msg::Exclamation, QStringLiteral("Aviso"));
}

// Fills both identifiers for a central link. On false the user has already been told why, so
// callers simply return; idBase is untouched when idWeb is what failed.
bool FrmSubirWeb::idsCentrales(const EnlacePublico& e, QString& idWeb, int& idBase)
{
    idWeb = e.ObtenerIdWeb();
    if (idWeb.trimmed().isEmpty()) {
        aviso(QStringLiteral("No se pudo determinar el IdWeb a partir de la ruta publica configurada en "
                             "CATALOGOS-RutaWeb."));
        return false;
    }
    idBase = e.ObtenerIdBase();
    if (idBase <= 0) {
        aviso(QStringLiteral("No se pudo determinar el IdBase del catalogo. Verifique la configuracion IDBASE."));
        return false;
    }
    return true;
}

// Leaves the link in txtLink and, with Ejecuta, opens it too. Shop mode reuses the text already in
// the box, while central mode asks again on every call. Callers that pass false read the box
// afterwards and take an empty one as no link, but the central mode's warnings appear for them as
// well.
void FrmSubirWeb::GeneraLink(bool Ejecuta)
{
    try {
        const int n = EnlacePublico::Numero(catalogo);
        if (!chkCfgCatalogoWeb->isChecked()) {
            // A link once composed stays until a caller clears the box.
            if (txtLink->text().isEmpty()) {
                // without the shop's site there is no link: the box says so
                const QString sitio = campo(QStringLiteral("FTPSERVER"))->text().trimmed();
                // The hint shows only while the box is empty. Once a site is configured, the empty
                // string removes an earlier hint.
                txtLink->setPlaceholderText(sitio.isEmpty() ? kSinSitio : QString());
                if (sitio.isEmpty()) {
                    if (Ejecuta)
                        aviso(kSinSitio);
                    return;
                }
                txtLink->setText(EnlacePublico::EnlaceTienda(sitio, ModGlobal::Cfg(QStringLiteral("FTP_CODIGOCTA")),
                                                             n, mModoCatalogo));
            }
            if (Ejecuta)
                abreOAvisa(txtLink->text());
            return;
        }
        if (n <= 0) {
            aviso(QStringLiteral("Debe seleccionar un catalogo valido antes de generar el enlace publico."));
            return;
        }
        const EnlacePublico e = enlace();
        QString idWeb;
        int idBase = 0;
        if (!idsCentrales(e, idWeb, idBase))
            return;
        // Cleared before the request, so a refusal leaves an empty box and not the previous
        // catalogue's link.
        txtLink->clear();
        QString mensaje;
        const QString url = e.ObtenerUrlPublicaCatalogo(idWeb, idBase, n, mensaje);
        if (url.trimmed().isEmpty()) {
            // The reason returned in mensaje is preferred; the general text stands in when it is
            // blank.
            aviso(mensaje.trimmed().isEmpty() ? kSinEnlaceEnlace : mensaje);
            return;
        }
        txtLink->setText(url);
        if (Ejecuta)
            abreOAvisa(url);
    } catch (const std::exception& ex) {
        // A failure halfway must also leave no link behind, in either mode.
        txtLink->clear();
        aviso(kSinEnlaceEnlace + QStringLiteral("\r\n") + QString::fromUtf8(ex.what()));
    }
}

void FrmSubirWeb::CmdVerCatalogo_Click() { GeneraLink(true); }

void FrmSubirWeb::abreOAvisa(const QString& enlace)
{
    if (abreEnlace(enlace))
        return;
    // the link stays selected in its box, to be copied
    txtLink->setFocus();
    txtLink->selectAll();
    aviso(kSinNavegador + enlace.trimmed());
}

// This and the wrappers below build a new EnlacePublico for each call, so their answers follow
// what the configuration boxes hold at that moment.
QString FrmSubirWeb::ObtenerUrlPublicaCatalogo(const QString& idWeb, int idBase, int idCatalogo,
                                               QString& mensajeError) const
{
    return enlace().ObtenerUrlPublicaCatalogo(idWeb, idBase, idCatalogo, mensajeError);
}

QString FrmSubirWeb::ObtenerUrlPublicaCarrito(const QString& idWeb, int idBase, int idReferencia,
                                              QString& mensajeError) const
{
    return enlace().ObtenerUrlPublicaCarrito(idWeb, idBase, idReferencia, mensajeError);
}

QString FrmSubirWeb::ObtenerIdWeb() const { return enlace().ObtenerIdWeb(); }
int FrmSubirWeb::ObtenerIdBase() const { return enlace().ObtenerIdBase(); }
QString FrmSubirWeb::ObtenerUrlBaseQueltaCore() const { return enlace().ObtenerUrlBaseQueltaCore(); }
