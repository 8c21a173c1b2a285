/*
 * Looks for the barcode with one query per barcode column and stops at the first row of another
 * item. The item code and the barcode are put into stored form and quoted before they go into the
 * SQL text, and each recordset is closed before the next query or the return.
 */
#include "core/barrasarticulo.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

std::optional<ArticuloConBarra> BarraEnOtroArticulo(const QString& idArticulo, const QString& barra)
{
    static const char* const kColumnas[] = {"CODIGOBARRA",  "CODIGOBARRADUN", "CODIGOBARRA1",
                                            "CODIGOBARRA2", "CODIGOBARRA3",   "CODIGOBARRA4"};
    const QString propio = DB_Dll::Comillas(Utilidades::FormateaCodigo(idArticulo.trimmed(), 25));
    // Codes are stored in their 25-character form; a barcode written as
    // typed (an older load) is found too.
    const QString forma = Utilidades::FormateaCodigo(barra.trimmed(), 25);
    QString valores = DB_Dll::Comillas(forma);
    // The typed text joins the list only when it differs, so a code already in stored form is
    // listed once.
    if (forma != barra.trimmed())
        valores += u", "_s + DB_Dll::Comillas(barra.trimmed());
    DB_Dll& db = ModGlobal::gDB();
    for (const char* columna : kColumnas) {
        AdoRecordset rs;
        db.AbrirRecordset(u"SELECT TOP 1 IDARTICULO, DESCRIPCION FROM V_TARMENO WHERE IDARTICULO <> "_s + propio
                              + u" AND ("_s + QLatin1String(columna) + u" IN ("_s + valores + u"))"_s,
                          rs);
        // A look-up that cannot be read counts as not found.
        if (rs.isOpen() && !rs.EOF_()) {
            // The fields are copied into the result before the recordset is closed.
            ArticuloConBarra a{Utilidades::ValorCampoTexto(rs.value(u"IDARTICULO"_s)).trimmed(),
                               Utilidades::ValorCampoTexto(rs.value(u"DESCRIPCION"_s))};
            db.CierraRecordset(rs);
            return a;
        }
        db.CierraRecordset(rs);
    }
    return std::nullopt;
}
