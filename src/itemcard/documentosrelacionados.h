#pragma once
// The related documents of the item on the card: files of any kind kept by
// their full path, each with a comment.  A working list over the card's
// elements (EstadoArticulo::mDocumentos): element 0 is a placeholder never
// listed nor saved; the documents follow in the order read and added; a
// removal blanks a path and keeps its place.  Only the placeholder (upper
// bound 0) means that nothing was taken for the item yet, so the table is
// read at the next drawing; past it the list is the truth until cleared.

#include <QString>
#include <QStringList>
#include <vector>

#include "item/estadoarticulo.h"

class DB_Dll;

class DocumentosRelacionados {
public:
    // The columns RUTA_ARCHIVO and OBSERVACIONES hold 255 characters; the
    // comment dialog keeps 200.
    static constexpr int kLargoRuta = 255;
    static constexpr int kLargoComentario = 200;

    explicit DocumentosRelacionados(std::vector<DocumentoRelacionado>& elementos) : e_(elementos) {}

    // The placeholder alone.
    void Limpia();
    // Nothing taken into the list yet (upper bound 0).
    bool SinDocumentos() const { return e_.size() <= 1; }
    int CotaSuperior() const { return int(e_.size()) - 1; }

    // The item's rows of V_TARMENO_REL appended in the order stored.
    void Lee(DB_Dll& db, const QString& codigo);

    enum class Alta { Agregado, SinRuta, Larga };
    // A chosen file at the end (the same file twice gives two documents);
    // a blank path adds nothing, a path longer than the column is refused.
    Alta Agrega(const QString& ruta);
    // The first document of that path (trimmed, any case) loses its path;
    // false when none matches.
    bool Quita(const QString& ruta);
    // The comment of the first document of that path, as typed, cut to 200
    // characters; a blank comment changes nothing.  False when nothing
    // changed.
    bool Comenta(const QString& ruta, const QString& comentario);

    // The documents shown and saved: non-blank paths, in element order,
    // path and comment trimmed.
    struct Documento {
        QString ruta, observaciones;
    };
    std::vector<Documento> Documentos() const;
    // What the save writes for the item: its rows deleted and one row per
    // document.
    QStringList Sentencias(const QString& codigo) const;

private:
    std::vector<DocumentoRelacionado>& e_;
};
