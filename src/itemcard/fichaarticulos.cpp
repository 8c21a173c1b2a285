#include "itemcard/fichaarticulos.h"

#include <QLineEdit>
#include <QPointer>

#include "itemcard/frmtarmeno.h"
#include "session/articulos.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"

namespace {

QPointer<frmTarmeno>& principal()
{
    static QPointer<frmTarmeno> w;
    return w;
}

void Abre(const Ganchos::LlamadaVentana& v)
{
    const bool borrador = v.borrador || FichaArticulos::esBorrador(ModGlobal::gParametroAdicional);
    if (borrador)
        Articulos::gBorrador = true;
    if (!v.interna) {
        auto* w = new frmTarmeno;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->pBorrador = borrador;
        principal() = w;
        w->show();
        w->activateWindow();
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

namespace FichaArticulos {

void instala()
{
    Ganchos::ventanaArticulos() = Abre;
}

frmTarmeno* actual()
{
    return principal();
}

bool esBorrador(const QString& parametroAdicional)
{
    return parametroAdicional.trimmed().compare(QStringLiteral("BORRADOR"), Qt::CaseInsensitive) == 0;
}

}  // namespace FichaArticulos
