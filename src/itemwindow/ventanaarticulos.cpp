/*
 * Opens the item window in one of two ways, chosen by the call's interna flag. instala puts Abre
 * in the start-up hook. A stand-alone window lives on the heap and deletes itself on closing,
 * while an internal one lives on the stack until its modal run returns. Only the stand-alone
 * window is reachable through actual.
 */
#include "itemwindow/ventanaarticulos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanacomun.h"
#include "session/ganchos.h"

using namespace Qt::StringLiterals;

namespace {

// The guarded pointer becomes null by itself when the window is destroyed on closing.
QPointer<FrmTarmenoSuper>& principal()
{
    static QPointer<FrmTarmenoSuper> w;
    return w;
}

QString DescripcionGuardada(const QString& codigo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(u"SELECT TOP 1 DESCRIPCION FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = "_s
                                        + DB_Dll::Comillas(codigo.trimmed()),
                                    rs);
    // A query that did not open, or an unknown code, gives an empty description.
    return rs.isOpen() && !rs.EOF_() ? rs.Fields(0).Value().toString().trimmed() : QString();
}

void Abre(const Ganchos::LlamadaVentana& v)
{
    if (!v.interna) {
        auto* w = new FrmTarmenoSuper;
        principal() = w;
        VentanaComun::MuestraSola(w);
        return;
    }
    // Internal call: the code goes into the code box, the call flags are
    // set, and the window is shown modally; the first activation validates
    // the code.
    FrmTarmenoSuper w;
    const QString codigo = v.cod.trimmed();
    w.txtFields[0]->setText(codigo);
    w.pLlamadaInterna = true;
    w.pLlamadaPrecios = v.llamadaPrecios;
    w.pAceptar = false;
    w.pCancelar = false;
    w.txtFields[0]->setText(codigo);
    if (v.borrador) {
        w.pBorrador = true;
        w.ChkLimpiar->hide();
        w.setWindowTitle(u"Borrador de Cambios de Precios ("_s + codigo + u" - "_s + DescripcionGuardada(codigo)
                         + u")"_s);
    }
    w.muestraModal();
}

}  // namespace

namespace VentanaArticulos {

void instala()
{
    Ganchos::ventanaArticulos() = Abre;
}

FrmTarmenoSuper* actual()
{
    return principal();
}

}  // namespace VentanaArticulos
