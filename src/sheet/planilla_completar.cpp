// Fill down: the current cell's value copied to the selected rows below it
// in the same column, each cell stored as if typed into it and confirmed
// with Enter (the cell's open rules, its validation and its write).  The
// value is the one the cell holds, as stored (a cost of 100,555 shown
// "100,56" copies 100,555), and the row it comes from is not written again.
#include "sheet/frm_planillaedt.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "ui/dll_display.h"

using namespace Qt::StringLiterals;

namespace {
struct FinCompletar {};
}  // namespace

QString Frm_PlanillaEdt::PreguntaCompletar(int seleccionados, const QString& campo, const QString& valor)
{
    return QStringList{u"MUY IMPORTANTE..."_s,
                       u"Esta opcion copia el contenido el primer campo seleccionado, al resto de los campos seleccionados"_s,
                       QString(),
                       u"Seleccionados: "_s + QString::number(seleccionados),
                       u"Campo: "_s + campo,
                       u" Nuevo valor: "_s + valor,
                       QString(),
                       u"-Esta seguro de Continuar...?"_s}
        .join(u"\n"_s);
}

void Frm_PlanillaEdt::CmdCompletar_Click()
{
    FlexGrid& g = *mGrilla;
    const int desde = g.Row(), hasta = g.RowSel(), col = g.Col();
    const int seleccionados = hasta >= desde ? hasta - desde + 1 : 0;
    const QString titulo = g.TextMatrix(0, col);
    if (operador().msgBox(PreguntaCompletar(seleccionados, titulo, g.Text()), int(Msg::Question) | Msg::YesNo,
                          u"Atención!"_s)
        != Msg::Yes)
        return;
    const QString valor = g.Text();
    Controles::setDataField(mTxtEdit, titulo);
    Dll_Display& cartel = ModGlobal::gDisplay();
    cartel.CartelInicio(u"Completando datos"_s, true);
    // A cell the open rules refuse is not written; why is said once.
    bool avisado = false;
    auto fila = [&](int i) {
        ModGlobal::EjecutaPaso<FinCompletar>(
            [&] {
                g.setRow(i);
                g.setCol(col);
                const EditorPlanilla::Decision d = DecideCelda();
                if (!d.abre) {
                    if (!avisado && !d.mensaje.isEmpty())
                        operador().msgBox(d.mensaje, int(Msg::OkOnly) | Msg::Information, u"Aviso al Operador"_s);
                    avisado = true;
                    return;
                }
                // The cell keeps what it holds (the row as loaded, which
                // the write compares with the stored one) until the value
                // is stored; a value refused is never shown as if stored.
                mTxtEdit->setText(valor);
                mCompletando = true;
                mCeldaRechazada = false;
                int tecla = Teclas::vbKeyReturn;
                VlDbGrid1_txtEditKeyDown(tecla, 0);
                mCompletando = false;
                if (!mError && !mCeldaRechazada && g.Row() == i)
                    g.setText(mTxtEdit->text());
            },
            [&](long numero, const QString& descripcion) {
                cartel.CartelCerrar();
                mCompletando = false;
                const int r = ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, u"Aviso al operador"_s);
                if (r == Msg::Retry || r == Msg::Ignore)
                    cartel.CartelInicio(u"Completando datos"_s, true);
                return r;
            });
    };
    // Rows whose items were deleted at another station leave the sheet
    // once the walk is over.
    mCompletarEnCurso = true;
    try {
        // The first row is the value's own: nothing to write there.
        for (int i = desde + 1; i <= hasta; ++i) {
            bool cancelado = false;
            cartel.CartelMostrar(cancelado, u"Completando"_s, g.TextMatrix(i, col), QString::number(i));
            if (cancelado) {
                cartel.CartelCerrar();
                if (operador().msgBox(u"Desea cancelar el proceso"_s, int(Msg::Question) | Msg::YesNo, QString())
                    == Msg::Yes)
                    break;
                cartel.CartelInicio(u"Completando datos"_s, true);
            }
            fila(i);
            // A write that showed a notice of its own closed this one.
            if (!cartel.ventana())
                cartel.CartelInicio(u"Completando datos"_s, true);
            QCoreApplication::processEvents();
        }
    } catch (const FinCompletar&) {
    }
    mCompletando = false;
    mCompletarEnCurso = false;
    cartel.CartelCerrar();
    g.setCol(col);
    g.setRow(desde);
    QuitaFilasAusentes();
}
