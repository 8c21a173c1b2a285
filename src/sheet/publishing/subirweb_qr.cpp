// "Generar QR": the address at which the QR service draws the catalogue's
// link, checked by fetching the image once, then opened.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTime>

#include "platform/operador.h"
#include "session/lanzador.h"
#include "sheet/publishing/codigoqr.h"
#include "sheet/publishing/frmsubirweb.h"

// Takes the link from one of two sources, puts the address of its QR image in txtURLQR, and opens
// that address only if a trial download works.
void FrmSubirWeb::cmdGenerarQR_Click()
{
    const QString archivo = CodigoQR::NombreArchivo(CodigoQR::CarpetaTemporal(), QTime::currentTime());

    QString enlaceQR;
    if (chkCfgCatalogoWeb->isChecked() && chkQrPredeterminado->isChecked()) {
        // The default catalogue: no request to the central service.
        const EnlacePublico e = enlace();
        QString idWeb;
        int idBase = 0;
        if (!idsCentrales(e, idWeb, idBase))
            return;
        // Catalogue 0 stands for the default one. With idWeb "abc" and idBase 7 the link ends in
        // /abc/7/catalogo/0.
        enlaceQR = (e.ObtenerUrlBaseQueltaCore() + QLatin1Char('/') + idWeb + QLatin1Char('/') + QString::number(idBase)
                    + QStringLiteral("/catalogo/0"))
                       .trimmed();
    } else {
        // Only central mode fills an empty box here; in shop mode the text is taken as it stands.
        if (chkCfgCatalogoWeb->isChecked() && txtLink->text().trimmed().isEmpty())
            GeneraLink(false);
        enlaceQR = txtLink->text().trimmed();
    }
    // No link ends the command without a message from here; a failed central request has already
    // shown its own.
    if (enlaceQR.isEmpty())
        return;

    QString medida;
    for (QRadioButton* o : optSizeQR)
        if (o->isChecked()) {
            // The caption itself, such as "300x300", is the size handed on.
            medida = o->text();
            break;
        }
    txtURLQR->setText(CodigoQR::Direccion(CodigoQR::Servicio(), CodigoQR::Medida(medida), enlaceQR));
    if (CodigoQR::Descarga(txtURLQR->text(), archivo))
        ModGlobal::EjecutaPrograma(txtURLQR->text(), true);
    else
        operador().msgBox(QStringLiteral("Error al generar el QR."), int(Msg::OkOnly) | int(Msg::Critical),
                          QStringLiteral("Aviso"));
}
