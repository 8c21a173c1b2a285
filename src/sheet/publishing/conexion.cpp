// The store's connection for the upload: opened by the publish command with
// the values of the store's row of V_TA_TPV, replaced at each opening.

#include <QCoreApplication>
#include <memory>

#include "data/conexiontienda.h"
#include "platform/ajustes.h"
#include "platform/operador.h"
#include "sheet/publishing/pasotabla.h"

namespace QOLMySQL {

namespace {

std::unique_ptr<ConexionTienda>& conexion()
{
    static std::unique_ptr<ConexionTienda> cn;
    static const bool registrada = [] {
        // Released while the application and its database drivers are whole.
        qAddPostRoutine([] { conexion().reset(); });
        return true;
    }();
    Q_UNUSED(registrada);
    return cn;
}

// The store's port: 3306, or the station's setting for a store elsewhere.
int puerto()
{
    bool ok = false;
    const int p = Ajustes::Lee(QStringLiteral("TiendaOnline"), QStringLiteral("Puerto"), QStringLiteral("3306")).toInt(&ok);
    return ok && p > 0 && p < 65536 ? p : 3306;
}

}  // namespace

ConexionTienda& Conexion()
{
    auto& cn = conexion();
    if (!cn)
        cn = std::make_unique<ConexionTienda>();
    return *cn;
}

ConexionTienda& Subida::tienda() const { return Conexion(); }

bool ConectaMySQL(const QString& servidor, const QString& base, const QString& usuario, const QString& clave)
{
    conexion() = std::make_unique<ConexionTienda>();
    ConexionTienda& cn = *conexion();
    const ConexionTienda::Datos datos{servidor, base, usuario, clave, puerto()};
    while (!cn.Abre(datos)) {
        const long numero = cn.Errores().empty() ? 0 : cn.Errores().front().nativeError;
        if (MuestraError(numero, cn.PrimerError()) != Msg::Retry)
            return false;
    }
    return true;
}

void AbreConexionMySQL(const QString& servidor, const QString& base, const QString& usuario, const QString& clave)
{
    ConectaMySQL(servidor, base, usuario, clave);
}

}  // namespace QOLMySQL
