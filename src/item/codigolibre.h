#pragma once
// The free numeric item code that the item window proposes for a new item:
// the first gap in the numeric codes above a bound, read in batches in
// code order.  When the codes run without a gap the proposal is the last
// code + 1, never a code in use.

#include <QString>
#include <functional>
#include <optional>

class DB_Dll;

class BuscadorCodigoLibre {
public:
    explicit BuscadorCodigoLibre(DB_Dll& db);

    // The site's code form (ART_RellenarCodigo, ART_AnchoCodigo): numeric
    // codes zero-padded to the width.  The proposal and the bound of the
    // search above a bound use it.
    bool rellenar = false;
    int ancho = 0;
    // A first code read that does not follow the bound proposes the code
    // after the bound, kept unless a later gap comes first; a proposal in
    // use then gives the code after the last one read.  Without it the
    // first code read only starts the walk.
    bool respaldoPrimeraFila = false;
    // Codes read per statement.
    int lote = 500;
    // Called for each code read with the previous one (both trimmed);
    // returning false cancels the search.  Default: always go on.
    std::function<bool(const QString& anterior, const QString& actual)> avance;

    // First free code from 1 up (a gap is checked against the table before
    // it is proposed); nullopt when cancelled.
    std::optional<QString> PrimeroLibre();
    // First free code above the bound; nullopt when cancelled.
    std::optional<QString> PrimeroLibreMayor(const QString& cota = QStringLiteral("10000"));

    // The code in the site's form (padded when the site pads).
    QString FormaDelSitio(const QString& codigo) const;
    int sentenciasEnviadas() const { return enviadas_; }

private:
    std::optional<QString> busca(const QString& cota, bool verifica);
    bool existe(const QString& codigo);
    DB_Dll& db_;
    int enviadas_ = 0;
};
