// The check of a value typed in the sale price editor's grid: the rules of
// ValidacionCelda over the editor, the current row and the panel's insert
// price; the window shows the notice or the refusal and keeps the focus in
// the editor on a refusal.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "data/modglobal_fecha.h"
#include "item/camposarticulo.h"
#include "item/grabacionarticulo_pasos.h"
#include "item/reglasceldaventa.h"
#include "item/rejillaventas.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/formulas/cformulas.h"
#include "sheet/priceeditor/frmpreciosventa.h"
#include "sheet/priceeditor/validacioncelda.h"

using namespace Qt::StringLiterals;

void FrmPreciosVenta::CampoValida(QLineEdit* editor)
{
    // A refused value never reaches the cell.  Refused by Enter, the editor
    // stays open and, once the message is answered, has the keyboard again
    // with its text selected, whatever window the message left active.
    // While the focus is leaving the editor it comes back once that move is
    // over, unless the edit ended meanwhile.
    const auto retoma = [this, editor] {
        editor->selectAll();
        const auto foco = [this, editor] {
            if (editor->isHidden())
                return;
            activateWindow();
            editor->setFocus(Qt::OtherFocusReason);
        };
        if (validando_)
            QTimer::singleShot(0, editor, foco);
        else
            foco();
    };
    mError = false;
    FlexGrid* g = MSFlexGrid6;
    const int fila = g->Row();
    ValidacionCelda::Entrada e;
    e.columna = Controles::DataField(editor).trimmed();
    e.valor = editor->text().trimmed();
    e.nombresClase = NOM_PCLASE;
    e.nombreOferta = ModGlobal::Cfg(u"NOM_PCLASE"_s + mClaseOferta.trimmed()).trimmed();
    e.precioInsert = LblPrecioInsert->text();
    e.desde = g->TextMatrix(fila, IndiceGrid6(u"Oferta_Desde"_s));
    e.hasta = g->TextMatrix(fila, IndiceGrid6(u"Oferta_Hasta"_s));
    e.articulo = pIdArticulo;
    if (fila >= g->FixedRows() && fila < g->Rows()) {
        e.lista = g->TextMatrix(fila, 0);
        e.grupo = RejillaVentas::EsFilaGrupo(*g, fila);
    }
    if (!mFormulas)
        mFormulas = std::make_unique<cFormulas>();
    const ValidacionCelda::Resultado r = ValidacionCelda::Valida(e, *mFormulas, [] { return ModGlobal::FechaServidor(); });
    if (r.avisoInsert)
        operador().msgBox(ReglasCeldaVenta::kAvisoInsert, Msg::Information, u"Aviso al Operador!"_s);
    if (r.rechazado) {
        mError = true;
        operador().msgBox(r.mensaje, Msg::Information, u"Aviso al operador..."_s);
        retoma();
        return;
    }
    const auto escribe = [&](const QString& titulo, const QString& texto) {
        const int col = IndiceGrid6(titulo);
        if (fila < g->FixedRows() || col >= g->Cols())
            return;
        if (g->TextMatrix(fila, col) != texto)
            editado_ = true;
        g->setTextMatrix(fila, col, texto);
    };
    if (r.esPrecio && e.columna.compare(QLatin1String(RejillaVentas::kMkReal), Qt::CaseInsensitive) == 0
        && !r.valor.isEmpty()) {
        // A margin that would sell below zero is refused as it is typed.
        QString rechazo;
        try {
            const Currency costo = Utilidades::TextoACur(campos_->texto(u"Costo"_s));
            QString iva = g->TextMatrix(fila, IndiceGrid6(u"ConIVA"_s));
            const Currency precio = rejilla_->CalPorcUtilidad(
                costo, Vb::typedAmount(r.valor),
                Utilidades::TextoACur(g->TextMatrix(fila, IndiceGrid6(mNombreClaseVenta))), false,
                ModGlobal::TextoABool(iva, true));
            if (!costo.isZero() && precio < Currency())
                rechazo = GrabacionArticulo::RechazoPrecioVenta(pIdArticulo, precio, int(mDecimales),
                                                                e.lista.trimmed(), e.grupo);
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception&) {
            rechazo = ReglasCeldaVenta::Incorrecto(e.columna);
        }
        if (!rechazo.isEmpty()) {
            mError = true;
            GrabacionArticulo::AvisaRechazoPrecioVenta(rechazo);
            retoma();
            return;
        }
    }
    // An emptied sale price would sell at 0, which only a typed 0 stores:
    // refused as the save refuses it.
    if (r.esPrecio && ReglasCeldaVenta::PrecioVentaVaciado(e.columna, r.valor, mNombreClaseVenta)) {
        mError = true;
        GrabacionArticulo::AvisaRechazoPrecioVenta(
            GrabacionArticulo::RechazoPrecioVenta(pIdArticulo, Currency(), int(mDecimales), e.lista.trimmed(),
                                                  e.grupo));
        retoma();
        return;
    }
    if (r.esPrecio) {
        editor->setText(r.valor);
        escribe(e.columna, r.valor);
    }
    if (r.vaciaHasta)
        escribe(u"Oferta_Hasta"_s, QString());
}
