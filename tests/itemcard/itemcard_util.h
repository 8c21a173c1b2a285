#pragma once
// What the item card's tests share: the operator's answer to a list
// look-up.

#include <gtest/gtest.h>

#include <QStringList>

#include "../itemwindow/ventana_util.h"
#include "lookup/lib_frmcons3.h"

namespace {

// The operator's answer to the next list look-up: the rows whose cell
// reads one of `textos` are ticked (with `marcar`) or the first of them
// chosen; no text cancels it.
void respondeLista(const QStringList& textos, bool marcar = false)
{
    testsupport::op().push([=](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* lista = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>()) : nullptr;
        if (!lista) {
            ADD_FAILURE() << "no list look-up";
            return 0;
        }
        for (int f = 0; f < lista->modelo()->rowCount(); ++f)
            for (int c = 0; c < lista->modelo()->columnCount(); ++c)
                if (textos.contains(lista->textoCelda(f, c).trimmed())) {
                    if (marcar)
                        lista->modelo()->setMarca(f, Qt::Checked);
                    else
                        lista->seleccionaFila(f);
                }
        if (textos.isEmpty())
            lista->Cancelar();
        else
            lista->Aceptar();
        return lista->result();
    });
}

}  // namespace
