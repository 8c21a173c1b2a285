/*
 * Finds, reads and adds the V_TA_TPV row whose port is 3306, clears its password on request, and
 * picks a free code for a new one. Reading and adding share SentenciaFilaTienda, so a row that
 * blocks an insert is also one the uploads can read; with several, the first by CODIGO is read.
 * AgregaFilaTienda looks for a row, then checks the fields, then takes a code and writes. Its
 * reads go through abre and throw, while LeeDatosTienda takes no row values when its recordset
 * does not open.
 */
#include "sheet/publishing/configuracionweb.h"

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/currency.h"
#include "platform/utilidades.h"
#include "sheet/publishing/ajustescatalogo.h"

namespace ConfiguracionWeb {

namespace {

// Opens `sql` read-only; a read the data layer could not make (it has
// already shown its dialog) becomes an exception with the server's text.
void abre(DB_Dll& db, const QString& sql, AdoRecordset& rs, int cursor = 0, int bloqueo = 1)
{
    QString s = sql;
    db.AbrirRecordset(s, rs, nullptr, cursor, bloqueo, -1, true);
    if (rs.isOpen())
        return;
    // The error list can be empty although the recordset stayed closed; ObjectClosed and a fixed
    // text are used then, so front() is not called on an empty list.
    const auto& errores = db.gCnn().Errors();
    throw AdoException(errores.empty() ? long(AdoErr::ObjectClosed) : errores.front().number,
                       errores.empty() ? QStringLiteral("No se pudo leer la tabla V_TA_TPV.")
                                       : errores.front().description);
}

}  // namespace

QString SentenciaFilaTienda()
{
    return QStringLiteral("SELECT * FROM V_TA_TPV WHERE LTRIM(PUERTO) = '3306' ORDER BY CODIGO ");
}

QString codigoSucursalTPV(DB_Dll& db)
{
    // With 9999 and 9998 taken, two rounds find a row and the third returns "9997". Each round
    // costs one query, and code 1 is still tried before the exception.
    for (QString k = QStringLiteral("9999");;) {
        AdoRecordset rs;
        abre(db, QStringLiteral("SELECT * FROM V_TA_TPV WHERE LTRIM(CODIGO)=") + DB_Dll::Comillas(k), rs);
        const bool libre = rs.EOF_();
        rs.Close();
        if (libre)
            return k;
        const qint64 siguiente = qint64(Utilidades::TextoACur(k).toDouble()) - 1;
        if (siguiente < 1)
            throw AdoException(long(AdoErr::ObjectClosed), QStringLiteral("No queda un codigo libre de punto de venta."));
        k = QString::number(siguiente);
    }
}

bool DescribenLaTienda(const CamposTienda& c)
{
    return !c.server.trimmed().isEmpty() && c.puerto.trimmed() == QLatin1String("3306");
}

std::vector<std::pair<QString, QVariant>> ValoresFilaTienda(const CamposTienda& c, const QString& codigo,
                                                            const QString& unidadNegocio)
{
    // The code fills both codigo and Sucursal. AgregaFilaTienda sets each pair by column name, so
    // a name added here must exist in V_TA_TPV.
    return {
        {QStringLiteral("Server"), c.server},
        {QStringLiteral("Dbname"), c.dbname},
        {QStringLiteral("Usuario"), c.usuario},
        {QStringLiteral("Password"), c.password},
        {QStringLiteral("Puerto"), c.puerto},
        {QStringLiteral("internet"), 1},
        {QStringLiteral("codigo"), codigo},
        {QStringLiteral("Sucursal"), codigo},
        {QStringLiteral("UNegocio"), unidadNegocio},
        {QStringLiteral("Descripcion"), QStringLiteral("Tienda Catalogo")},
    };
}

DatosTienda LeeDatosTienda(DB_Dll& db)
{
    DatosTienda t;
    {
        AdoRecordset rs;
        QString sql = SentenciaFilaTienda();
        db.AbrirRecordset(sql, rs);
        if (rs.isOpen() && !rs.EOF_()) {
            const auto texto = [&rs](const char* columna) {
                // A missing column reads as empty text here instead of raising an error.
                AdoField* f = rs.findField(QLatin1String(columna));
                return f ? Utilidades::ValorCampoTexto(f->Value()) : QString();
            };
            t.server = texto("Server");
            t.dbname = texto("Dbname");
            t.usuario = texto("Usuario");
            t.password = texto("Password");
            t.puerto = texto("Puerto");
        }
        rs.Close();
    }
    if (ModGlobal::Cfg(QStringLiteral("CATALOGO_SERVER_QUELTA")).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive)
        == 0) {
        const AjustesCatalogo::ServidoresCatalogo s = AjustesCatalogo::Servidores();
        // Outer blanks and case do not count in this match; a row that names another server keeps
        // its own password.
        if (t.server.trimmed().compare(s.servidorMySQL.trimmed(), Qt::CaseInsensitive) == 0)
            t.password = s.claveMySQL;
    }
    return t;
}

void BorraClave(DB_Dll& db, const QString& clave)
{
    // An empty value names no password to remove, so no UPDATE is sent.
    if (clave.isEmpty())
        return;
    db.gCnn().Execute(QStringLiteral("UPDATE V_TA_TPV SET Password = NULL WHERE LTRIM(PUERTO) = '3306' AND Password = ")
                      + DB_Dll::Comillas(clave));
}

FilaTienda AgregaFilaTienda(DB_Dll& db, const CamposTienda& c, const QString& unidadNegocio)
{
    {
        AdoRecordset rs;
        abre(db, SentenciaFilaTienda(), rs);
        // This test comes before the field check, so an existing row gives Existe even when the
        // fields describe no store.
        const bool hay = !rs.EOF_();
        rs.Close();
        if (hay)
            return FilaTienda::Existe;
    }
    if (!DescribenLaTienda(c))
        return FilaTienda::NoEsTienda;
    const QString codigo = codigoSucursalTPV(db);
    AdoRecordset rs;
    // The condition matches nothing, so the recordset opens with the table's columns and no rows,
    // ready for AddNew. Cursor 2 and lock 3 replace abre's defaults because this one writes.
    abre(db, QStringLiteral("SELECT * FROM V_TA_TPV WHERE 1 = 0"), rs, 2, 3);
    rs.AddNew();
    for (const auto& [columna, valor] : ValoresFilaTienda(c, codigo, unidadNegocio))
        rs.Fields(columna).setValue(valor);
    rs.Update();
    rs.Close();
    return FilaTienda::Agregada;
}

}  // namespace ConfiguracionWeb
