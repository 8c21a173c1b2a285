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

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

class AdoRecordset;
class DB_Dll;

// One entry of a catalogue as its list shows it.
struct EntradaCatalogo {
    QString valor;      // the name, as stored
    QString valorAux;   // a colour's value, as stored
};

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
    // The database it reads.
    DB_Dll& db() const { return db_; }

    // ---- names and codes of the catalogues (one read each)
    // Name (trimmed) of the size or colour whose code a child code holds;
    // "" when none has it.
    QString obtenerTalle(const QString& codigoHijo) const;
    QString obtenerColor(const QString& codigoHijo) const;
    // Stored code (untrimmed) of a name, compared with the stored name
    // trimmed; "" when there is none.  `leido`, when given, tells whether
    // the read could be made.
    QString CodigoTalle(const QString& nombre, bool* leido = nullptr) const;
    QString CodigoColor(const QString& nombre, bool* leido = nullptr) const;
    // The next free code: the greatest numeric code of the catalogue plus
    // one, in the code form ("1" when it has none).
    QString NuevoTalle() const;
    QString NuevoColor() const;

    // ---- items
    // True when an item is stored under exactly this code (its code form);
    // `rs`, when given, is left on its row.  A blank code is never stored.
    // `leido`, when given, tells whether the read could be made.
    bool buscaArticulo(const QString& codigo, AdoRecordset* rs = nullptr, bool* leido = nullptr) const;

    // ---- the lists (catalogolistas.cpp)
    // Every entry of a catalogue, by name (any case, character by
    // character, so that every engine gives one order); nothing when the
    // read failed.
    std::optional<std::vector<EntradaCatalogo>> talles() const;
    std::optional<std::vector<EntradaCatalogo>> colores() const;
    // The single entry "UNICO" of an empty catalogue in the side wording:
    // its row ("TALLE_ART_UNICO", "COLOR_ART_UNICO" with the button-face
    // colour) and then its code, the next one.
    void creaTalleUnico() const;
    void creaColorUnico() const;
    // The name of the first entry (by name) of the catalogue of `prefijo`
    // ("TALLE_ART_" or "COLOR_ART_") whose name or code is the text, or
    // holds it (any case; the text's wildcards taken literally); "" for a
    // blank text or none.
    QString buscaValorCatalogo(const QString& prefijo, const QString& texto) const;
    // The stored value of a colour ("" when it has no row).
    QString valorAuxColor(const QString& nombre) const;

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
    // Whether an item stored under `codigo` is one of `padre`'s children;
    // false too when it could not be read (`leido` says which).
    bool esHijo(const QString& padre, bool procedencia, const QString& codigo, bool* leido = nullptr) const;
    // The description of a child: the parent's description, the sex letter,
    // the size name and the colour name, separated by blanks, cut to 100
    // characters and trimmed.  The unisex (or indistinct side) letter "U"
    // is left out unless `sexoSiempre`.
    static QString descripcionHijo(const QString& descripcionPadre, const QString& sexo, const QString& talle,
                                   const QString& color, bool sexoSiempre = false);
    // The same description as an SQL expression over `descripcionPadre`,
    // an expression that gives the parent's description (Null counts as
    // empty) when the statement runs: a copy that follows the parent's own
    // write in one transaction composes it from the text that write leaves.
    static QString descripcionHijoSql(const QString& descripcionPadre, const QString& sexo, const QString& talle,
                                      const QString& color, bool sexoSiempre = false);

    // The colour an entry is drawn in: VALORAUX read as red + 256 x green
    // + 65536 x blue; white (16777215) and what is not such a value are
    // black, a system colour (negative) is the button face given.
    static QColor colorLista(const QString& valorAux, const QColor& caraBoton);
    // The one order of names and codes: trimmed, any case, character by
    // character.
    static int comparaTexto(const QString& a, const QString& b);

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
    QString codigoPorNombre(Tipo t, const QString& nombre, bool* leido) const;
    std::optional<std::vector<EntradaCatalogo>> entradas(Tipo t) const;
    void creaUnico(Tipo t) const;
    QString nuevoCodigo(Tipo t) const;
    DB_Dll& db_;
};
