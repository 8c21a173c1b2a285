#include "itemcard/fichaarticulos.h"

#include <QLineEdit>
#include <QPointer>

#include "itemcard/frmtarmeno.h"
#include "itemwindow/ventanacomun.h"
#include "session/articulos.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"

namespace FichaArticulos {

namespace {

QPointer<frmTarmeno> gSola;   // the stand-alone card

void Abre(const Ganchos::LlamadaVentana& v)
{
    const bool borrador = v.borrador || esBorrador(ModGlobal::gParametroAdicional);
    if (borrador)
        Articulos::gBorrador = true;
    if (!v.interna) {
        gSola = new frmTarmeno;
        gSola->pBorrador = borrador;
        VentanaComun::MuestraSola(gSola);
        return;
    }
    // An internal call: the code, the call flags, then the card modally;
    // its first activation validates the code.
    frmTarmeno w;
    w.txtFields[0]->setText(v.cod.trimmed());
    w.pLlamadaInterna = true;
    w.pLlamadaPrecios = v.llamadaPrecios;
    w.pBorrador = borrador;
    w.muestraModal();
}

}  // namespace

void instala() { Ganchos::ventanaArticulos() = &Abre; }

frmTarmeno* actual() { return gSola.data(); }

bool esBorrador(const QString& parametroAdicional)
{
    return parametroAdicional.trimmed().compare(QStringLiteral("BORRADOR"), Qt::CaseInsensitive) == 0;
}

}  // namespace FichaArticulos
