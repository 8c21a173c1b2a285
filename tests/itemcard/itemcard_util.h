#pragma once
// What the item card's tests share: the operator's answer to a list
// look-up, and the card as articulos-ficha starts it on a demo database.

#include <gtest/gtest.h>

#include <QStringList>

#include "../itemwindow/ventana_util.h"
#include "itemcard/fichaarticulos.h"
#include "itemcard/frmtarmeno.h"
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

// The card started as articulos-ficha is, on a fresh demo database of six
// items named `base`, with nothing installed but the scripted operator.
class FichaArrancada : public ::testing::Test {
protected:
    explicit FichaArrancada(QString base) : base_(std::move(base)) {}
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(ventanatest::creaBaseArranque(base_, 6, &error)) << error.toStdString();
        testsupport::op().clear();
        const QString linea = QStringLiteral("@Server=sqlite;@DbName=") + base_
                            + QStringLiteral(";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;") + extra_;
        Ganchos::lineaComando() = [linea] { return linea; };
        FichaArticulos::instala();
        Articulos::Main(linea);
        w = FichaArticulos::actual();
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
    }
    void TearDown() override
    {
        delete FichaArticulos::actual();
        if (ModGlobal::gDB().gOpenFlag)
            ventanatest::cierraBase();
        ventanatest::limpiaArranque(nullptr, base_);
    }

    QString base_, extra_;
    frmTarmeno* w = nullptr;
};

}  // namespace
