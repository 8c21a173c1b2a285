/*
 * Edits the list of related documents in memory and turns it into statements for the save. Lee
 * fills the list from the table, Agrega, Quita and Comenta change only the list, and Sentencias
 * rewrites the item's rows from what Documentos returns. Element 0 must exist before anything is
 * appended, because the loops start at 1.
 */
#include "itemcard/documentosrelacionados.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"

namespace {

// Shared by the read and the save, so that both address the same rows.
QString Clave(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25)); }

}  // namespace

void DocumentosRelacionados::Limpia() { e_.assign(1, DocumentoRelacionado{}); }

// Appends to what the list holds: without Limpia first, a second read would list the documents
// twice.
void DocumentosRelacionados::Lee(DB_Dll& db, const QString& codigo)
{
    if (e_.empty())
        Limpia();
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TARMENO_REL WHERE IDARTICULO = ") + Clave(codigo)
                          + QStringLiteral(" ORDER BY ID"),
                      rs);
    if (rs.isOpen()) {
        AdoField* ruta = rs.findField(QStringLiteral("ruta_archivo"));
        AdoField* obs = rs.findField(QStringLiteral("Observaciones"));
        for (; !rs.EOF_(); rs.MoveNext())
            e_.push_back({ruta ? Utilidades::ValorCampoTexto(ruta->ValorDePaso()).trimmed() : QString(),
                          obs ? Utilidades::ValorCampoTexto(obs->ValorDePaso()).trimmed() : QString()});
    }
    db.CierraRecordset(rs);
}

DocumentosRelacionados::Alta DocumentosRelacionados::Agrega(const QString& ruta)
{
    if (ruta.trimmed().isEmpty())
        return Alta::SinRuta;
    if (ruta.trimmed().size() > kLargoRuta)
        return Alta::Larga;
    if (e_.empty())
        Limpia();
    // Kept untrimmed; Documentos trims it, which is why the length is tested on the trimmed path.
    e_.push_back({ruta, QString()});
    return Alta::Agregado;
}

bool DocumentosRelacionados::Quita(const QString& ruta)
{
    for (size_t i = 1; i < e_.size(); ++i)
        if (!e_[i].Ruta.trimmed().isEmpty() && e_[i].Ruta.trimmed().compare(ruta.trimmed(), Qt::CaseInsensitive) == 0) {
            // Blanked, not erased: after the only document is removed the size is still 2, so
            // SinDocumentos stays false and the emptied list is not taken for an unread one.
            e_[i].Ruta.clear();
            return true;
        }
    return false;
}

bool DocumentosRelacionados::Comenta(const QString& ruta, const QString& comentario)
{
    if (comentario.trimmed().isEmpty())
        return false;
    for (size_t i = 1; i < e_.size(); ++i)
        if (!e_[i].Ruta.trimmed().isEmpty() && e_[i].Ruta.trimmed().compare(ruta.trimmed(), Qt::CaseInsensitive) == 0) {
            e_[i].Observaciones = comentario.left(kLargoComentario);
            return true;
        }
    return false;
}

std::vector<DocumentosRelacionados::Documento> DocumentosRelacionados::Documentos() const
{
    std::vector<Documento> r;
    for (size_t i = 1; i < e_.size(); ++i)
        if (!e_[i].Ruta.trimmed().isEmpty())
            r.push_back({e_[i].Ruta.trimmed(), e_[i].Observaciones.trimmed()});
    return r;
}

QStringList DocumentosRelacionados::Sentencias(const QString& codigo) const
{
    // The deletion goes first and is issued even with no documents, so that removals reach the
    // table.
    QStringList s{QStringLiteral("DELETE FROM V_TARMENO_REL WHERE IDARTICULO = ") + Clave(codigo)};
    for (const Documento& d : Documentos())
        s << QStringLiteral("INSERT INTO V_TARMENO_REL (IDARTICULO, RUTA_ARCHIVO, OBSERVACIONES) VALUES (")
                 + Clave(codigo) + QStringLiteral(", ") + DB_Dll::Comillas(d.ruta) + QStringLiteral(", ")
                 + DB_Dll::Comillas(d.observaciones.left(DocumentosRelacionados::kLargoRuta)) + QStringLiteral(")");
    return s;
}
