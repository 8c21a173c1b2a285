// The prices: the store's `precios` from the suite's sale lists
// (V_MA_PRECIOS, lists "V"; supplier lists never), one list or all of
// them, each price with its VAT unless the list quotes with it.

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "sheet/publishing/pasoavisos.h"
#include "sheet/publishing/valoresfila.h"
#include "ui/dll_display.h"

namespace QOLMySQL {

namespace {

class Precios final : public PasoAvisos {
public:
    explicit Precios(Subida& s) : PasoAvisos(s, QStringLiteral("precios")) {}

protected:
    QString Borrado() const override { return QStringLiteral("delete FROM precios "); }
    QString Origen() const override
    {
        QString sql = QStringLiteral("SELECT a.*,b.tasaiva FROM V_MA_PRECIOS a LEFT JOIN V_TARMENO b ON "
                                     "a.idarticulo=b.idarticulo WHERE a.TIPOLISTA='V' ");
        if (!s.lista.trimmed().isEmpty())
            sql += QStringLiteral("AND a.IDLISTA=") + DB_Dll::Comillas(Utilidades::FormateaCodigo(s.lista, 4));
        return sql;
    }
    QString Insercion() const override
    {
        return QStringLiteral("INSERT INTO precios (idlista, nombre, idarticulo,precio1, precio2, precio3, precio4, "
                              "precio5, precio6, precio7, precio8, precio9, precio10)  values(?,?,?,?,?,?,?,?,?,?,?,?,?"
                              "   )");
    }
    QVariantList Valores(AdoRecordset& rs) override { return ValoresPrecio(FilaOrigen(rs)); }

    void Anuncia() override
    {
        if (s.modoVentana()) {
            Leyenda(QStringLiteral("Enviando..."));
        } else {
            bool ignorado = false;
            ModGlobal::gDisplay().CartelMostrar(ignorado, QVariant(QStringLiteral("Procesando precios")),
                                                QVariant(QStringLiteral("Aguarde por favor")));
        }
    }
    QString TextoProgreso() const override { return QStringLiteral("Enviando Precios, Procesando "); }
    // A refused delete closes the busy window, whatever the mode.
    void ErrorAlBorrar() override
    {
        ModGlobal::gDisplay().CartelCerrar();
        PasoAvisos::ErrorAlBorrar();
    }
};

}  // namespace

void EnviaPrecios(Subida& s) { Precios(s).Ejecuta(); }

}  // namespace QOLMySQL
