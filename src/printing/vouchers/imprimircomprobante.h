#pragma once
// The voucher report printer: everything the report engine needs for one
// voucher (or every voucher of a type): its class, the station's print
// settings, the selection formula, the report files and the formula list,
// and then the report runs.
//
// One error trap covers the run: a failing step goes to the error dialog
// ("ImprimirComprobante"); Retry runs that step again, Ignore goes on with
// the next one, any other answer ends the run.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/currency.h"
#include "platform/impresoras.h"
#include "printing/vouchers/nombrereporte.h"

namespace ModGlobal {

// What a caller hands the printer.  The first four are taken by value (the
// run works on copies); Seleccion, CodigoDestino, CamposOrden and
// EsContable come back as the run left them.
struct ParametrosImpresion {
    QString TC;              // voucher type; compared without regard to case
    QString IdComprobante;   // 13 characters: branch, number, letter
    QString IdComplemento;   // complement of the key ("0")
    QString Reporte;         // report code: the type, "LiqOPG" or a withholding code
    QStringList CamposOrden = {QString()};
    QString Seleccion;       // selection formula: a start, and the formula used
    QStringList FormulasExtra;
    int16_t CodigoDestino = 0;   // engine destination; -1 = the type's default
    bool SinFiltroNumero = false;   // every voucher of the type
    QString FechaAsiento;
    QString Formulario;      // "" or "Todos": the configured files; else one file
    bool EsContable = false;
    bool UnaCopia = false;
};

void ImprimirComprobante(ParametrosImpresion& p);

// ------------------------------------------------------------ issuer
// The company's address line of a voucher's header: street and number,
// "(postal code)", locality, "- province" and "Tel:" with the telephone,
// each only when the company data holds it ("" when it holds none).
QString LineaDireccion(const QString& calle, const QString& numero, const QString& codigoPostal,
                       const QString& localidad, const QString& provincia, const QString& telefono);
// The value of the formula Telefono: "Telefono:" and the number, or
// nothing without a number.
QString TextoTelefono(const QString& telefono);

// ------------------------------------------------------------ selection
// A value inside a selection formula: between apostrophes, the ones inside
// doubled (the engine reads them back as one).
QString LiteralFormula(const QString& valor);
// Adds a clause: joined with " AND " when the formula holds anything but
// blanks.
void AgregaClausula(QString& seleccion, const QString& clausula);

// ------------------------------------------------------------ settings (impresoracomprobante.cpp)
// The print settings of a voucher type and letter for a station: the
// station's own row of TA_CONFIG_IMP_CPTE, else the row without station;
// with neither, an empty printer and 0 copies (lineas and destino keep
// their values).  An empty `usuario` becomes the workstation key.
void ObtieneImpresoraComprobante(const QString& tc, const QString& letra, QString& impresora, int16_t& copias,
                                 int16_t& lineas, QString& destino, QString& usuario);

// A printer name without a trailing bracket that mentions a redirection
// ("Laser (redirigido 2)" -> "Laser"); only the last bracket counts.
QString QuitaSufijoRedir(const QString& nombre);

// Whether the printer is installed: the same name (case and outer blanks
// ignored; the caller's port kept), else the same name once the
// redirection notes are removed (the installed name and its port handed
// back).  A blank name is found when any printer is installed.
bool ExisteImpresora(const QString& nombre, QString& dispositivo, QString& puerto);
// The installed printers that ExisteImpresora reads; the default is the
// system's list.  Tests put their own list here.
using ListaImpresoras = std::function<std::vector<ImpresoraInstalada>()>;
ListaImpresoras& impresorasDelEquipo();
bool ExisteImpresora(const QString& nombre, QString& dispositivo, QString& puerto,
                     const std::vector<ImpresoraInstalada>& instaladas);

// Whether this program is the station's deferred-print program ([Programas]
// ImpresionDiferida of Kestrum.INI, empty by default), the only one that
// prints fiscal-controller vouchers.
bool ProgramaImpresionDiferida();

// ------------------------------------------------------------ payments
// How the receipt applied to a voucher was paid: label and amount of cash,
// card, other means and cheque.
struct DetallePago {
    QString etiquetaEfectivo, etiquetaTarjeta, etiquetaOtros, etiquetaCheque;
    Currency efectivo, tarjeta, otros, cheque;
};
// The breakdown of the first receipt ("CBFP" for "FP", else "CBCT")
// applied to the voucher; empty when there is none.  A database failure
// throws to the caller.
DetallePago DetallePagos(const QString& tc, const QString& idComprobante);
// The "PieDePagina" formula of a breakdown and the configured legend.
QString FormulaPieDePagina(const DetallePago& d, const QString& leyenda);

// ------------------------------------------------------------ selective printing (impresionselectiva.cpp)
// Order vouchers print once more per group of item families and business
// units (configuration rows "NPS_IMPRESION_%", ValorAux "families|units",
// valor "device|port").
//
// The condition on the voucher's lines of one group: its family codes
// (idrubro) and business units (unegocio), each in the 4-character code
// form and quoted.  Empty when the text has no "|" or names no code: the
// group prints nothing.
QString CondicionGrupoImpresion(const QString& valorAux);
// The selection restricted to the print rows of some items (codes in their
// stored form): the selection, " AND (", one clause per item joined by
// " OR ", ")".
QString RestringeArticulos(const QString& seleccion, const QStringList& articulos);

// ------------------------------------------------------------ the printer
class ImpresorComprobante {
public:
    explicit ImpresorComprobante(ParametrosImpresion& p);
    virtual ~ImpresorComprobante() = default;

    // The whole run, steps in order.
    void Ejecuta();

    // Sections, in run order.
    void Clasifica();                 // accounting and stock types
    virtual void ImprimeAsientos();   // accounting vouchers
    void Encabezado();                // issuer formulas
    void FormulasDelLlamador();
    void ConfiguracionImpresion();    // letter, settings, electronic copies
    void SeleccionYArchivos();        // selection, sort field, report files
    void PieDePago();                 // payment footer of invoices
    virtual void Imprime();           // formula list, destination, runs

    // Appends a formula assignment; the list keeps one empty element last.
    void AgregaFormula(const QString& formula);

    // Run state.
    QStringList mFormulas{QString()};
    int16_t mContadorFormulas = 0;
    bool EsStock = false;
    bool EsElectronico = false;
    QString Letra;
    QString mImpresora;       // "device|port"
    int16_t CantCopias = 0;
    int16_t mCantLineas = 0;
    QString DestinoDefault;
    ArchivosCopias ArchivosReporte;
    QString mReporte;         // the main report file (working copy of Reporte)
    QString mReportePasado;   // the report code as passed
    // Issuer data and the company formula texts of "T3" and "LQ".
    QString mNombreEmisor, mCuitEmisor, mInicioActividades, mIngresosBrutos, mCondicionIva, mLineaDireccion;
    QString mFormDireccion, mFormLocalidad, mFormCodigoPostal, mFormTelefono;

    // The printer check before a run on the printer: the configured printer
    // looked up (the operator asked when it is missing) and handed to the
    // engine.  False when the operator cancels the print.
    bool ChequeaImpresora();
    // The same check for another printer ("device|port"; "" = the default).
    bool ChequeaImpresora(const QString& impresora);
    // After a copy of an order voucher: one run per selective-printing group
    // on the group's printer, with the copy's file and caption, showing the
    // voucher's lines of the group's items.
    void ImpresionSelectiva(const QString& archivo, const QString& leyenda);
    // The copies, each with its file and caption.
    void Copias();
    // One run with the override file.
    void ImpresionUnica();

protected:
    // The report files of a key: main file, copies into ArchivosReporte.
    virtual QString BuscaReporte(const QString& clave, const QString& estacion, const QString& numero);
    // One step under the error trap.
    template <typename F>
    void paso(F&& f);

    QString codigoTipo() const;   // TC in its 4-character code form
    QString numero() const;       // IdComprobante trimmed
    QString complemento() const;  // IdComplemento as a formula value
    QString claveTipoLetra() const;
    void stock();
    void porTipo();
    void reglaOT2();
    void reglaRetencion(const QString& tipo);

    // The five formula values of an electronic voucher.
    QStringList formulasElectronicas(const QString& leyenda) const;
    // A report file that exists (a bare name in the report folder, a path).
    static bool existeArchivo(const QString& archivo);
    // A sub-report the site has, else empty.
    static QString subreporte(const QString& nombre);
    void faltaFormulario(const QString& archivo);
    // One run of the engine: formula values 1-5 and sub-reports 1-3 (null
    // or missing: none).
    virtual void corre(const QString& archivo, const QStringList& formulas, const QStringList& subreportes);

    ParametrosImpresion& p_;
    // By-value copies of the first four parameters.
    QString mTC, mIdComprobante, mIdComplemento;

public:
    struct Fin {};   // the operator ended the run
};

}  // namespace ModGlobal
