#pragma once
// The one core of variant codes.
//
// Sizes and colours are catalogue rows of TA_CONFIGURACION keyed
// "TALLE_ART_" or "COLOR_ART_" followed by the name: the name in VALOR,
// the code in DESCRIPCION (a whole number in the 25-character code form,
// right-aligned), a colour's value in VALORAUX.  A child item's code is
// the parent code, the sex (or side) letter, the size code and the colour
// code joined by "|"; in Procedencia mode the children are instead the
// items whose PROCEDENCIA holds the parent code.  Every code this class
// compares or writes is in the code form of Utilidades::FormateaCodigo.

#include <QString>

class AdoRecordset;
class DB_Dll;

// The parts of a child code, each trimmed.
struct PartesVariante {
    QString sexo;     // the one character after the first "|"
    QString talle;    // between the second and the third "|" ("" with fewer bars)
    QString color;    // after the third "|"; the whole code with fewer bars
};

class CatalogoTallesColores {
public:
    // Over the session's database by default.
    CatalogoTallesColores();
    explicit CatalogoTallesColores(DB_Dll& db);

    // ---- names and codes of the catalogues (one read each)
    // Name (trimmed) of the size or colour whose code a child code holds;
    // "" when none has it.
    QString obtenerTalle(const QString& codigoHijo) const;
    QString obtenerColor(const QString& codigoHijo) const;
    // Stored code (untrimmed) of a name, compared with the stored name
    // trimmed; "" when there is none.
    QString CodigoTalle(const QString& nombre) const;
    QString CodigoColor(const QString& nombre) const;
    // The next free code: the greatest numeric code of the catalogue plus
    // one, in the code form ("1" when it has none).
    QString NuevoTalle() const;
    QString NuevoColor() const;

    // ---- items
    // True when an item is stored under exactly this code (its code form);
    // `rs`, when given, is left on its row.  A blank code is never stored.
    bool buscaArticulo(const QString& codigo, AdoRecordset* rs = nullptr) const;

    // ---- rules without the database
    // An item code in its stored form: trimmed, a numeric one right-aligned
    // in 25 characters.
    static QString codigoArticulo(const QString& codigo);
    // The code of a child: the four parts trimmed and joined by "|", cut to
    // 25 characters, trimmed again and put into the code form.  A part
    // without a catalogue code stays empty ("P|H||7").
    static QString CodigoVariante(const QString& padre, const QString& sexo, const QString& codigoTalle,
                                  const QString& codigoColor);
    static PartesVariante partes(const QString& codigoHijo);
    // The WHERE condition of a parent's children: the items whose code
    // starts with the parent code and "|" (the code's wildcards taken
    // literally), or in Procedencia mode the items whose PROCEDENCIA is the
    // parent code.
    static QString armaFiltroHijos(const QString& padre, bool procedencia);
    // The description of a child: the parent's description, the sex letter,
    // the size name and the colour name, separated by blanks, cut to 100
    // characters and trimmed.  The unisex (or indistinct side) letter "U"
    // is left out unless `sexoSiempre`.
    static QString descripcionHijo(const QString& descripcionPadre, const QString& sexo, const QString& talle,
                                   const QString& color, bool sexoSiempre = false);

    // ---- settings (read at every call)
    // Children linked through PROCEDENCIA ("PROCEDENCIACOMOID" is "SI").
    static bool usaProcedencia();
    // Side and measure wording ("SincronizaPrecios" is "SI").
    static bool usaLados();

    static constexpr int kAnchoCodigo = 25;
    static constexpr int kAnchoDescripcion = 100;

private:
    enum class Tipo { Talle, Color };
    QString nombrePorCodigo(Tipo t, const QString& codigo) const;
    QString codigoPorNombre(Tipo t, const QString& nombre) const;
    QString nuevoCodigo(Tipo t) const;
    DB_Dll& db_;
};
