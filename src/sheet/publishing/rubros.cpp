// The categories: the store's `rubros` from the suite's V_TA_RUBROS, all of
// them or, in a catalogue run, those of the items sent.

#include "data/ado.h"
#include "sheet/publishing/pasotabla.h"

namespace QOLMySQL {

namespace {

class Rubros final : public PasoTabla {
public:
    explicit Rubros(Subida& s) : PasoTabla(s, QStringLiteral("rubros")) {}

protected:
    QString Borrado() const override { return QStringLiteral("delete FROM rubros") + s.FiltroRubros2; }
    QString Origen() const override { return QStringLiteral("SELECT * FROM V_TA_RUBROS ") + s.FiltroRubros1; }
    QString Insercion() const override
    {
        return QStringLiteral("INSERT INTO rubros (idrubro,descripcion) values(?,?)");
    }
    QVariantList Valores(AdoRecordset& rs) override
    {
        return {SinBlancosIzquierda(rs.value(QStringLiteral("idRubro"))), rs.value(QStringLiteral("Descripcion"))};
    }
    QString TextoInicio() const override { return QStringLiteral("enviando Rubros"); }
    QString TextoProgreso() const override { return QStringLiteral("Enviando Rubros, Procesando "); }
};

}  // namespace

void EnviaRubros(Subida& s) { Rubros(s).Ejecuta(); }

}  // namespace QOLMySQL
