// Validation of one control.  The code box is checked here: a stored code
// shows its item, an unknown one starts a new item.  The rules of the other
// fields come with the field validation feature.
#include "itemwindow/frmtarmenosuper.h"

#include <QLineEdit>

#include "controls/codesearch/busquedacodigo.h"
#include "core/modglobal_articulo.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace {

const QString kDuplicado =
    u" El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!"_s;
const QString kNuevo = u"El código no existe: se dará de alta un artículo nuevo."_s;

// The item table has a row with exactly this code.
bool CodigoGuardado(const QString& tabla, const QString& codigo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(u"SELECT TOP 1 IDARTICULO FROM "_s + tabla + u" WHERE LTRIM(RTRIM(IDARTICULO)) = "_s
                                        + DB_Dll::Comillas(codigo.trimmed()),
                                    rs);
    return rs.isOpen() && !rs.EOF_();
}

}  // namespace

bool FrmTarmenoSuper::CampoValida(QWidget* campo)
{
    mError = false;
    // The supplies and tasks editors have their own rules.
    if (const auto rejilla = CampoValidaRejilla(campo))
        return *rejilla;
    const QString df = Controles::DataField(campo);
    auto* caja = qobject_cast<QLineEdit*>(campo);
    if (caja && df.compare(u"IdArticulo"_s, Qt::CaseInsensitive) == 0) {
        QString codigo = caja->text().trimmed();
        if (codigo.isEmpty()) {
            mError = true;
            operador().msgBox(u"Debe informar el código del artículo."_s, Msg::Exclamation, Programa::titulo());
            return false;
        }
        if (mGrabando && mAlta && CodigoGuardado(mTabla, codigo)) {
            mCodigoDuplicado = true;
            mError = true;
            operador().msgBox(kDuplicado, Msg::Exclamation, Programa::titulo());
            return false;
        }
        if (!mGrabando || !mAlta) {
            bool soloLectura = true, directo = false;
            QString desc, cuenta, unidad, lista, lote, tc;
            double cantidad = 0;
            Currency precio;
            short aviso = 0;
            if (!mRsArticulo)
                mRsArticulo = std::make_shared<AdoRecordset>();
            QString buscado = codigo;
            const bool existe = ModGlobal::ExisteArticulo(buscado, mRsArticulo, soloLectura, directo, desc, cuenta,
                                                          unidad, lista, cantidad, precio, lote, tc, aviso);
            if (existe) {
                if (caja->text() != buscado.trimmed())
                    caja->setText(buscado.trimmed());
                marcaEncontrado();
                if (!mGrabando)
                    MostrarArticulo();
            } else {
                if (!mGrabando) {
                    if (keepValues())
                        operador().msgBox(kNuevo, Msg::Information, Programa::titulo());
                    InicializaDetalle();
                }
                marcaNuevo();
                // The item table's columns for the save and the custom fields.
                if (!mRsArticulo->isOpen())
                    AbrirRecordset(mTabla);
            }
            // The code is settled: the code box is locked, and the search
            // box laid over it goes with it.
            BusquedaCodigo1->hide();
            DetalleOn(true);
        }
    }
    if (!mError && !Controles::Tag(campo).trimmed().isEmpty() && !mGrabando)
        VerRelacion(campo);
    // An accepted barcode fetches the item's picture when the panel has none.
    if (!mError && !mGrabando && caja && df.compare(u"CodigoBarra"_s, Qt::CaseInsensitive) == 0
        && !caja->text().trimmed().isEmpty() && !TieneImagen())
        DescargaAutomatica();
    return !mError;
}
