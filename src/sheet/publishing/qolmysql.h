#pragma once
// The online store upload: the connection to the store's database and the
// procedure that replaces the store's tables (categories, sellers, clients,
// items, prices, the account and a catalogue's rows) with the suite's data.
//
// Each store table is replaced in one transaction: its delete and its
// inserts take effect together, so that a cancel, a lost connection or an
// abandoned error leaves the table with its previous rows.  Every value of
// a store statement is bound.  A row the store refuses is counted per table
// and reported to the caller with the first error's text.

#include <QString>
#include <QStringList>
#include <vector>

class ConexionTienda;

namespace QOLMySQL {

// What the calling window shows of the upload.  The publishing window
// implements it over its controls; a caller without a window passes none.
class VentanaSubida {
public:
    virtual ~VentanaSubida() = default;
    // The window's status label, repainted at once.
    virtual void LblGrabado(const QString& texto) = 0;
    // The progress bar of the window's picture box: percentage, colour
    // (RGB as the suite writes it) and its text.
    virtual void PicMsg(double porcentaje, long color, const QString& texto) = 0;
    // Element `indice` of the window's label array, where the table steps
    // write their captions when a single table is sent.
    virtual void LblInfo(int indice, const QString& texto) = 0;
};

// How one store table went in a call.
struct ResultadoTabla {
    QString tabla;            // "rubros", "vendedores", ...
    int enviadas = 0;         // rows the store took
    int total = 0;            // rows read from the suite to send
    int fallidas = 0;         // statements it refused (the delete, rows)
    QString primerError;      // the first refusal's text
    bool confirmada = false;  // the table's new rows took effect
    // The rows the store kept: none when the table's transaction did not
    // commit (an interrupted table keeps its previous rows).
    int Guardadas() const { return confirmada ? enviadas : 0; }
};

struct Resultado {
    enum Fin {
        Completa,    // every step ran
        Cancelada,   // the operator said Yes to "Seguro de cancelar"
        Abandonada,  // an error answered with neither retry nor ignore
    };
    Fin fin = Completa;
    std::vector<ResultadoTabla> tablas;   // in the order they were sent

    // Every step ran and the store refused nothing.
    bool sinFallas() const;
    // "<tabla>: <n> filas (<primer error>)" for each table with refusals.
    QStringList Fallas() const;
    const ResultadoTabla* tabla(const QString& nombre) const;
};

// The working state of one call of EnviaInformacionWeb: its arguments, the
// item and category filters that the catalogue and items steps build for
// the later steps, the cancel flag and the result.  Nothing of it outlives
// the call.
struct Subida {
    QString catalogo;                 // trimmed
    VentanaSubida* ventana = nullptr;
    QString modo;                     // "", "rubros", "clientes", "articulos", "precios"
    int indice = 0;                   // element of LblInfo
    QString lista;                    // sale price list ("" for none)

    // Filters of one catalogue run: over the suite's tables (1) and over
    // the store's (2).
    QString FiltroArticulos1;
    QString FiltroArticulos2;
    QString FiltroRubros1;
    QString FiltroRubros2;

    bool cancelado = false;           // the busy window's cancel was pressed
    bool tpvTienda = false;           // V_TA_TPV holds the store's row (port 3306)

    Resultado resultado;

    // Window mode: a single table was asked for; captions go to LblInfo.
    bool modoVentana() const { return !modo.isEmpty(); }
    ConexionTienda& tienda() const;
};

// The store connection the upload runs on; closed until the first opening.
ConexionTienda& Conexion();

// Opens the store connection for the upload (a new one replaces the old
// one).  The port is the station's `[TiendaOnline] Puerto` of Kestrum.INI,
// 3306 by default.  A failure goes to the error dialog with the driver's
// text: retry opens again, ignore or leave keep it closed.  True when open.
bool ConectaMySQL(const QString& servidor, const QString& base, const QString& usuario, const QString& clave);
// The entry of the publish command: ConectaMySQL with the store row's values.
void AbreConexionMySQL(const QString& servidor, const QString& base, const QString& usuario, const QString& clave);

// Sends the suite's data to the store on Conexion().  `catalogo` (trimmed)
// chooses the catalogue run; `modo` a single table ("rubros", "clientes",
// "articulos", "precios", compared exactly); `ventana` may be none.  With
// an empty mode the busy window "Enviando informacion" opens (with cancel)
// and stays open for the caller.  In the all-tables run an empty `lista`
// becomes the setting IDLISTA_ENVIAR_WEB, written back.
Resultado EnviaInformacionWeb(const QString& catalogo, VentanaSubida* ventana, const QString& modo, int indice,
                              QString& lista);

// The steps, each over the call's state.  Their order in each run is
// EnviaInformacionWeb's.
void EnviaRubros(Subida& s);
void EnviaVendedores(Subida& s);
void EnviaClientes(Subida& s);
void EnviaArticulos(Subida& s);
void EnviaPrecios(Subida& s);
void EnviaCatalogo(Subida& s);

// The busy window's cancel: asks "Seguro de cancelar".  Yes ends the whole
// upload (the current table keeps its previous rows); No clears the flag
// and the step goes on with its row.
void PreguntaCancelar(Subida& s);

}  // namespace QOLMySQL
