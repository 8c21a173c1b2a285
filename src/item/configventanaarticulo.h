#pragma once
// The settings of the item window, in one typed table: each key with how
// it is read, its default and when the window reads it (once at set-up, or
// again at every reset for a new item).  Values come from the configuration
// store (group "DATOS", through its cache); a missing key reads as a single
// blank, so "= SI" and "= NO" tests are false and trimmed texts take their
// defaults.

#include <QString>
#include <array>
#include <functional>
#include <vector>

struct PerfilArticulo;

// How a key's text becomes its value.
enum class LecturaCfg {
    EsSi,       // true when the text equals "SI", any case, not trimmed
    EsNo,       // true when the text equals "NO", any case, not trimmed
    Recortado,  // trimmed text; blank gives the default
    TalCual,    // text as stored
    Numero,     // regional number; not a number gives 0
    Entero,     // numeric value rounded to an integer; not a number gives 0
};
enum class MomentoCfg { AlCargar, AlInicializar };

struct ClaveCfg {
    const char* clave;
    MomentoCfg momento;
    LecturaCfg lectura;
    const char* defecto;   // "" for none
    const char* destino;   // member or control it lands in
};

// Every key the item window reads, in the order it reads them.
const std::vector<ClaveCfg>& ClavesVentanaArticulo();

// Reads one key: its stored text, " " when missing.
using LectorCfg = std::function<QString(const QString& clave)>;
// The configuration store (ModGlobal::Cfg, group "DATOS").
LectorCfg LectorCfgDatos();

// "first letter of each word upper case, the rest lower case".
QString NombrePropio(const QString& texto);

// The item named on the command line: after "@IdArticulo" (any case) up to
// the first ";" after it (the end of the line when there is none), every
// "=" removed, trimmed.  "" when the line names none.
QString CodigoDeLineaComando(const QString& linea);
// The item named by the additional parameter: "PEA" (any case) followed by
// the code, taken untrimmed from the fourth character.  "" otherwise.
QString CodigoDeParametroAdicional(const QString& parametro);

// Settings read once when the window is set up.
struct ConfigCargaArticulo {
    bool Clase2ConIVA = false;
    QString RutaImagenes;           // written back as the default when blank
    QString ClasePrecioVenta;       // trimmed
    QString ClasePrecioCompulsa;
    QString ClasePrecioSugerido;
    QString ClasePrecioOferta;
    QString NombreClaseVenta;       // "NOM_PCLASE" + ClasePrecioVenta, as stored
    bool MarkUpBase = false;
    bool RespetarVentaSobreMKUP = false;
    QString TipoEAN;                // trimmed scale-label mask
    int DigitosCodigoPesable = 5;   // letters C (any case) in the mask; 5 when none
    std::array<QString, 8> NomPClase;   // "Clase 1".."Clase 8" when blank
    QString NoModPreciosDesdeMaestro;   // trimmed
    float Decimales = 0;            // CantidadDecimalesArticulos
    float PIVA = 0;                 // piva
    float DecimalesMarkup = 0;      // CantidadDecimalesMarkup; Decimales when 0
    QString CuentaContableDefault;  // ART_CuentaContable, as stored
    QString CuentaContableCDefault; // ART_CuentaContableC, as stored
    bool RellenarCodigo = false;    // ART_RellenarCodigo
    int AnchoCodigo = 0;            // ART_AnchoCodigo
    bool PreciosPorBorrador = false;    // PreciosArticulosPorBorrador
    bool ConsultaPorCodigo = false;
    QString ClaseListaProv;         // trimmed, "1" when blank
    bool SinMultiplesDescuentos = false;  // MultiplesDescuentosArticulos = NO
    bool ImputacionPorArticulo = false;
    bool UsaComodato = false;       // trimmed, = SI
    int Theme = 0;
    // Read for the item card (its members of the same names).
    QString WSArticulos;            // as stored
    bool CotizarBolsas = false;
    bool CodigoBarraAutomatico = false;
    bool Clase2ConIvaNeto = false;  // Clase2ConIva, read again
    int ClaseCigarrillo = 0;        // CLASEPRECIOCIGARRILLO, leading number
    bool MaestroArticuloConIva = false;
    QString ClaseListaProvRedondeo; // CLASEPRECIOLISTAPROV, trimmed
    bool SincronizaPrecios = false; // side wording of the variants
    bool ProcedenciaComoId = false; // PROCEDENCIACOMOID
    bool UsaMultiplesMonedas = false;   // UsaMultilesMonedas

    bool noModificaPrecios() const;   // NoModPreciosDesdeMaestro is "SI", any case

    // Reads every key of the set-up.  A blank RutaImagenes is stored as
    // "Imagenes\ImagenesWeb\" through `graba` (ModGlobal::GrabaCfg by
    // default) and read again.
    // The profile says how the class names and the supplier's list class
    // are read (the item card keeps the names as stored and gives the class
    // no default).
    static ConfigCargaArticulo lee(const LectorCfg& cfg = LectorCfgDatos(),
                                   const std::function<void(const QString&, const QString&)>& graba = {},
                                   const PerfilArticulo* perfil = nullptr);
};

// Settings read again at every reset for a new item.
struct ConfigInicioArticulo {
    bool OcultaSerie = false;       // UsaNroSerie = NO
    bool OcultaLote = false;        // UsaNroLote = NO
    bool OcultaExento = false;      // UsaProductosExentos = NO
    QString NombreArticulos;        // caption, proper case, "Codigo" when blank
    QString ClaseVenta;             // as stored; "" when blank after trimming
    QString NombreAumentoGlobal;    // proper case, "Aumento Global" when blank
    QString NombreRubro;            // proper case, "Rubro" when blank
    QString UnidadDefault;          // UNIDADDEMEDIDADEFAULT, trimmed
    bool UsaTareas = false;         // UsaTareasEnArticulos = SI
    bool RespetarMKUP = false;
    QString ClaseListaProv;         // trimmed, blank stays blank
    // Read for the item card.
    bool RespetaPorcentaje = false;             // = SI, not trimmed
    bool MaestroArticuloCostoConIVA = false;    // trimmed, = SI
    QString ValidaFamilia;                      // trimmed, "SI" when blank
    QString PIVA;                               // piva, as stored

    // The profile gives the code's name when "NombreArticulos" is blank.
    static ConfigInicioArticulo lee(const LectorCfg& cfg = LectorCfgDatos(), const PerfilArticulo* perfil = nullptr);
};
