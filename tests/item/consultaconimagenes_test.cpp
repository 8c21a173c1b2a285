// "Ver Imagenes" leaves the user's picture setting at "NO" however the
// look-up ends.

#include <gtest/gtest.h>

#include <stdexcept>

#include "../data/engine_util.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/modglobal_db.h"
#include "item/consultaconimagenes.h"
#include "plantilla.h"

namespace {

// Builds the same scoped guard twice on a fresh SQLite copy of the template and reads the setting
// through ModGlobal::Cfg: SI while the guard lives, NO once its scope closes, by normal exit or by
// an exception. Connections and cached settings are shared by the whole process, so both are
// dropped before the copy is opened and again at the end.
TEST(ConsultaConImagenes, VuelveANoAlSalir)
{
    QString error;
    const testsupport::BaseCopiada c = testsupport::basePlantilla(Engine::SQLite, QStringLiteral("CONSIMG"), &error);
    ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
    ModGlobal::liberarConexiones();
    ModGlobal::LiberaCacheCfg();
    dbtest::abrir(ModGlobal::gDB(), dbtest::BaseNueva{Engine::SQLite, c.servidor, c.nombre});
    const QString clave = ConsultaConImagenes::Clave(QStringLiteral("ADMIN"));
    EXPECT_EQ(clave, QStringLiteral("ADMIN_ConsultaArticuloConImagenAUX"));
    {
        ConsultaConImagenes g(QStringLiteral("ADMIN"));
        EXPECT_EQ(ModGlobal::Cfg(clave), QStringLiteral("SI"));
    }
    EXPECT_EQ(ModGlobal::Cfg(clave), QStringLiteral("NO"));
    try {
        ConsultaConImagenes g(QStringLiteral("ADMIN"));
        // Unwinding destroys g before the handler runs, so the catch can stay empty.
        throw std::runtime_error("la consulta fallo");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ModGlobal::Cfg(clave), QStringLiteral("NO"));
    ModGlobal::liberarConexiones();
    ModGlobal::LiberaCacheCfg();
}

}  // namespace
