// The command bar: a new item in the item master, the deletion of the
// selected items, the look-up of the control being edited, and closing.
#include "sheet/frm_planillaedt.h"

#include "controls/toolbar/utilvel.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "session/lanzador.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "sheet/bajaplanilla.h"

using namespace Qt::StringLiterals;

void Frm_PlanillaEdt::UtilVel1_click(QString& BTag)
{
    BTag = BTag.toUpper();
    if (BTag == u"NUEVO"_s) {
        if (mBorrador)
            return;
        // The item master as a program of its own, with the session's
        // parameter string and no additional parameter; not waited for.
        QString comando = u"shell:articulos"_s;
        QString adicional;
        qint64 pid = 0;
        ModGlobal::MenuExes(comando, adicional, pid);
        UtilVel1->setBorrarEnabled(true);
    } else if (BTag == u"BORRAR"_s) {
        if (!mBorrador)
            BorrarSeleccionados();
    } else if (BTag == u"CONSULTAR"_s) {
        Q_EMIT Consultar(false);
    } else if (BTag == u"CERRAR"_s) {
        close();
    }
}

void Frm_PlanillaEdt::BorrarSeleccionados()
{
    // Both questions delete: Enter answers No.
    if (operador().msgBox(u"Muy importante...\nEsta opcion borra todos los registros seleccionados\n"
                          u"-Esta seguro de Continuar...?"_s,
                          int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2, u"Atención!"_s)
        != Msg::Yes)
        return;
    if (operador().msgBox(u"Esta seguro que desea borrar los articulos seleccionados?"_s,
                          int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2, u"Ultimo Aviso?"_s)
        != Msg::Yes)
        return;

    // The block from the current row to the selection's end, walked from the
    // current row; each item by its key, whatever the columns shown.
    const int desde = mGrilla->Row();
    const int hasta = mGrilla->RowSel();
    const int paso = desde > hasta ? -1 : 1;
    const int clave = ColId(u"ID"_s);
    if (clave < 0)
        return;
    Utilidades util;
    // Points of sale left pending are told once, in the status bar; the
    // walk's deletions and suspensions reach each of them as one batch (one
    // connection, one transaction) when the walk ends.
    ModGruposEmp::AvisoReplicacion aviso;
    ModGruposEmp::LoteCorrida lote;
    const BajaPlanilla::Dialogo dialogo = [&util](long numero, const QString& descripcion) {
        // A lost session is told in the clerk's words first (what was kept,
        // then the driver's text), with the same three buttons.
        const AdoConnection& cn = ModGlobal::gDB().gCnn();
        if (cn.connectionLost() || !cn.isOpen())
            return operador().msgBox(descripcion, int(Msg::AbortRetryIgnore) | Msg::Critical, u"Aviso al operador"_s);
        return util.MuestraError(int(numero), descripcion, 18, u"UtilVel1_click"_s);
    };
    // The items only suspended, told once the walk ends.
    std::vector<std::pair<QString, TablasArticulo::Motivo>> suspendidos;
    const auto avisaSuspendidos = [&] {
        if (!suspendidos.empty())
            operador().msgBox(BajaPlanilla::AvisoSuspendidos(suspendidos), int(Msg::OkOnly) | int(Msg::Information),
                              u"Atención!"_s);
    };
    for (int r = desde;; r += paso) {
        if (r >= 1 && r < mGrilla->Rows()) {
            mGrilla->setRow(r);
            bool ok = false;
            const qint64 id = mGrilla->TextMatrix(r, clave).trimmed().toLongLong(&ok);
            if (ok) {
                QString codigo;
                TablasArticulo::Motivo motivo = TablasArticulo::Motivo::Ninguno;
                const BajaPlanilla::Resultado hecho
                    = BajaPlanilla::BorraArticulo(ModGlobal::gDB(), id, dialogo, &codigo, &motivo);
                // Given up: that item stays whole, those before stay deleted,
                // and the sheet shows the database again.
                if (hecho == BajaPlanilla::Resultado::Abandonado) {
                    lote.Envia();
                    aviso.MuestraEn(sbStatusBar);
                    avisaSuspendidos();
                    CmdCargar_Click();
                    return;
                }
                if (hecho == BajaPlanilla::Resultado::Suspendido)
                    suspendidos.emplace_back(codigo, motivo);
            }
        }
        if (r == hasta)
            break;
    }
    lote.Envia();
    aviso.MuestraEn(sbStatusBar);
    avisaSuspendidos();
    CmdCargar_Click();
}
