// The sellers: the store's `vendedores` from the suite's sellers that have
// a key.  Its progress goes to the busy window whatever the mode, and it
// writes no start or end caption.

#include "data/ado.h"
#include "platform/utilidades.h"
#include "sheet/publishing/pasotabla.h"

namespace QOLMySQL {

namespace {

class Vendedores final : public PasoTabla {
public:
    explicit Vendedores(Subida& s) : PasoTabla(s, QStringLiteral("vendedores")) {}

protected:
    QString Borrado() const override { return QStringLiteral("delete FROM vendedores "); }
    QString Origen() const override
    {
        return QStringLiteral("SELECT * FROM QueltaOnLineVendedores where clave<>''");
    }
    QString Insercion() const override
    {
        return QStringLiteral("INSERT INTO vendedores (idvendedor,nombre, clave) values(?,?,?)");
    }
    QVariantList Valores(AdoRecordset& rs) override
    {
        return {SinBlancosIzquierda(rs.value(QStringLiteral("IdVendedor"))), rs.value(QStringLiteral("Nombre")),
                SinBlancosIzquierda(Utilidades::ValorCampo(rs.value(QStringLiteral("Clave"))))};
    }
    void Anuncia() override {}
    void Progreso(long n, long m) override
    {
        Cartel(QStringLiteral("Enviando Vendedores, Procesando %1 de %2").arg(n).arg(m));
    }
    void Termina() override {}
};

}  // namespace

void EnviaVendedores(Subida& s) { Vendedores(s).Ejecuta(); }

}  // namespace QOLMySQL
