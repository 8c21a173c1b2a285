/*
 * Prints one voucher: from its type it works out the header formulas, the record selection and the
 * report layouts, then runs them through the report motor. Ejecuta drives the stages in a fixed
 * order; they share the printer's members and the caller's parameters, whose selection, order
 * fields and destination they change. The letter and the print settings must be read before a
 * layout is sought, and the formulas handed to the motor before the first run. Throwing Fin ends
 * the voucher quietly from within a stage. Accounting vouchers leave early, to the printing of
 * their entries.
 */
#include "printing/vouchers/imprimircomprobante.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <stdexcept>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_negocio.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "printing/accounting/asientos.h"
#include "printing/kitchen/imprimeencomandera.h"
#include "printing/reports/disenio.h"
#include "printing/reports/motor.h"
#include "printing/vouchers/generaauxiliar.h"
#include "printing/vouchers/pasoimpresor.h"
#include "session/modglobal_sesion.h"

namespace ModGlobal {

namespace {

// Letter case is ignored but blanks count: "OP " is not "OP". Callers that may hold a padded or
// spaced text strip it first, as porTipo does.
bool igualImprimircomprobante(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool enListaImprimircomprobante(const QString& a, std::initializer_list<const char*> lista)
{
    for (const char* x : lista)
        if (igualImprimircomprobante(a, x))
            return true;
    return false;
}

// Inner blanks go too, so "STK 5" is treated as "STK5".
QString sinBlancos(const QString& s)
{
    QString r = s;
    r.remove(u' ');
    return r;
}

}  // namespace

// ---------------------------------------------------------------- issuer

QString LineaDireccion(const QString& calle, const QString& numero, const QString& codigoPostal,
                       const QString& localidad, const QString& provincia, const QString& telefono)
{
    QStringList partes;
    // Blank parts are left out together with their brackets or label. Street "Real", number "10",
    // code "1000", town "Centro", province "Norte" and telephone "555" give "Real 10 (1000) Centro
    // - Norte Tel:555".
    const auto agrega = [&](const QString& v, const QString& antes = QString(), const QString& despues = QString()) {
        if (!v.trimmed().isEmpty())
            partes << antes + v.trimmed() + despues;
    };
    agrega(calle);
    agrega(numero);
    agrega(codigoPostal, QStringLiteral("("), QStringLiteral(")"));
    agrega(localidad);
    agrega(provincia, QStringLiteral("- "));
    agrega(telefono, QStringLiteral("Tel:"));
    // "- province" with nothing before it reads as the province alone
    if (!partes.isEmpty() && partes.front().startsWith(QLatin1String("- ")))
        partes.front().remove(0, 2);
    return partes.join(u' ');
}

QString TextoTelefono(const QString& telefono)
{
    const QString t = telefono.trimmed();
    // A blank number gives an empty text, so the label is not printed alone.
    return t.isEmpty() ? QString() : QStringLiteral("Telefono:") + t;
}

// ---------------------------------------------------------------- selection

QString LiteralFormula(const QString& valor)
{
    // Doubling the quote keeps it inside the literal: a'b becomes 'a''b'. Without it the value
    // would end early and the rest would be read as formula.
    QString v = valor;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

// The clause is joined as it comes, with AND unless it is the first. One that holds an OR must
// bring its own parentheses, as in RestringeArticulos.
void AgregaClausula(QString& seleccion, const QString& clausula)
{
    if (!seleccion.trimmed().isEmpty())
        seleccion += QStringLiteral(" AND ");
    seleccion += clausula;
}

// ---------------------------------------------------------------- the printer

ImpresorComprobante::ImpresorComprobante(ParametrosImpresion& p)
    : p_(p), mTC(p.TC), mIdComprobante(p.IdComprobante), mIdComplemento(p.IdComplemento)
{
}

void ImpresorComprobante::Ejecuta()
{
    // mReporte is overwritten by the layout search, while mReportePasado keeps the name the caller
    // asked for; Encabezado and Copias still need that one.
    mReporte = p_.Reporte;
    mReportePasado = p_.Reporte;
    mFormulas = QStringList{QString()};
    mContadorFormulas = 0;
    EsElectronico = false;
    EsStock = false;
    try {
        Clasifica();
        // Needs Clasifica to have run, since that may set the flag. Accounting vouchers use none
        // of the later stages.
        if (p_.EsContable) {
            ImprimeAsientos();
            return;
        }
        Encabezado();
        FormulasDelLlamador();
        ConfiguracionImpresion();
        SeleccionYArchivos();
        PieDePago();
        Imprime();
    } catch (const Fin&) {
    }
}

// The list always holds one blank slot past the last formula: the text goes into that slot and a
// new blank one is appended. With two formulas the counter is 2 and the list has three entries.
// Both must be reset together, as Encabezado does.
void ImpresorComprobante::AgregaFormula(const QString& formula)
{
    // The count is held to the 16-bit range, so it stops with an error at 32767.
    if (mContadorFormulas == std::numeric_limits<int16_t>::max())
        throw std::overflow_error("Desbordamiento");
    mFormulas[mContadorFormulas] = formula;
    ++mContadorFormulas;
    mFormulas.append(QString());
}

void ImpresorComprobante::Clasifica()
{
    DB_Dll& db = gDB();
    const QString cond = QStringLiteral("CODIGO=") + DB_Dll::Comillas(mTC) + QStringLiteral(" AND SISTEMA=");
    paso([&] {
        // NCPE and RN count as accounting whatever the table says. The flag lives in the caller's
        // parameters and is only raised here, so a caller that set it beforehand keeps it.
        if (db.ExisteEnTabla(QStringLiteral("V_TA_CPTE"), mTC, QStringLiteral("CODIGO"), nullptr, 8,
                             cond + QStringLiteral("'CONTABLE'"), true) ||
            enListaImprimircomprobante(mTC, {"NCPE", "RN"}))
            p_.EsContable = true;
    });
    paso([&] {
        if (db.ExisteEnTabla(QStringLiteral("V_TA_CPTE"), mTC, QStringLiteral("CODIGO"), nullptr, 8,
                             cond + QStringLiteral("'STOCK'"), true))
            EsStock = true;
    });
}

void ImpresorComprobante::ImprimeAsientos()
{
    // The form's name chooses between entries with and without cost centre.
    const bool centroCosto =
        p_.Formulario.compare(QLatin1String("Asientos con Centro de Costo"), Qt::CaseInsensitive) == 0;
    paso([&] { DatosAsiento(mTC, mIdComprobante, p_.FechaAsiento, centroCosto); });
}

void ImpresorComprobante::Encabezado()
{
    // Stays empty for types outside the list below and for a voucher that is not found; the
    // issuer's data are then asked for with no unit.
    QString unidad;
    if (enListaImprimircomprobante(mTC, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "NDFP", "FP", "NP", "GF", "TK", "TKFC", "CB",
                      "CBFP", "CBCT", "OPG", "PG", "REC"}))
        paso([&] {
            AdoRecordset rs;
            AbreLectura(QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = ") + DB_Dll::Comillas(mTC) +
                            QStringLiteral(" AND IDCOMPROBANTE = ") + DB_Dll::Comillas(mIdComprobante),
                        rs);
            unidad = rs.EOF_() ? QString() : Utilidades::ValorCampoTexto(rs.value(0));
        });
    paso([&] {
        QString puntoVenta, domicilio;
        DatosUnidadNegocio(unidad, mNombreEmisor, mCuitEmisor, mInicioActividades, mIngresosBrutos, mCondicionIva,
                           puntoVenta, domicilio);
    });
    QString localidad, codigoPostal, telefono;
    paso([&] {
        const auto c = [](const char* clave) { return Cfg(QLatin1String(clave)).trimmed(); };
        mLineaDireccion = LineaDireccion(c("CALLE"), c("NUMERO"), c("CPOSTAL"), c("Localidad"), c("PROVINCIA"),
                                         c("TELEFONO"));
        localidad = Cfg(QStringLiteral("LOCALIDAD"));
        codigoPostal = Cfg(QStringLiteral("CPOSTAL"));
        telefono = Cfg(QStringLiteral("TELEFONO")).trimmed();
    });
    paso([&] {
        // Starts the list again from slot 0, so formulas added before this point would be lost.
        // The caller's own are therefore added after the header.
        mFormulas = QStringList{QString()};
        mContadorFormulas = 0;
    });
    if (!igualImprimircomprobante(mTC, "IR") && !p_.EsContable && !EsStock) {
        paso([&] { AgregaFormula(QStringLiteral("NombreEmpresa = '") + mNombreEmisor + u'\''); });
        paso([&] { AgregaFormula(QStringLiteral("Direccion = '") + mLineaDireccion + u'\''); });
        paso([&] { AgregaFormula(QStringLiteral("Localidad= '") + localidad + u'\''); });
        paso([&] { AgregaFormula(QStringLiteral("CodigoPostal= '") + codigoPostal + u'\''); });
        paso([&] { AgregaFormula(QStringLiteral("Telefono= '") + TextoTelefono(telefono) + u'\''); });
    }
    if (!EsStock) {
        // The same texts are kept apart from the list because T3 and LQ runs pass them directly,
        // in Copias and ImpresionUnica.
        mFormDireccion = QStringLiteral("Direccion = '") + mLineaDireccion + u'\'';
        mFormLocalidad = QStringLiteral(" Localidad= '") + localidad + u'\'';
        mFormCodigoPostal = QStringLiteral("CodigoPostal= '") + codigoPostal + u'\'';
        mFormTelefono = QStringLiteral("Telefono= '") + TextoTelefono(telefono) + u'\'';
    }
    // Tests the name the caller passed, without blanks, because certain layouts do without the
    // issuer's tax lines. A stock or accounting voucher skips them too.
    if (!enListaImprimircomprobante(sinBlancos(mReportePasado), {"STK5", "STK7", "RMC", "STK5CLIENTE"}) && !enListaImprimircomprobante(mTC, {"T3", "IR"}) &&
        !p_.EsContable && !EsStock) {
        QString descripcion;
        paso([&] {
            // mCondicionIva is a code; the header shows its description from the table.
            descripcion = Utilidades::ValorCampoTexto(gDB().DatosTabla(QStringLiteral("TA_CONDIVA"), mCondicionIva,
                                                                       QStringLiteral("DESCRIPCION"),
                                                                       QStringLiteral("Codigo"), 8, QString(), true,
                                                                       false));
        });
        paso([&] { AgregaFormula(QStringLiteral("Condicion IVA= 'IVA:") + descripcion + u'\''); });
        paso([&] { AgregaFormula(QStringLiteral("CUIT= 'CUIT:") + mCuitEmisor + u'\''); });
    }
}

void ImpresorComprobante::FormulasDelLlamador()
{
    if (p_.EsContable || EsStock)
        return;
    for (const QString& f : p_.FormulasExtra)
        paso([&] { AgregaFormula(f); });
}

void ImpresorComprobante::ConfiguracionImpresion()
{
    // The id is read by position: four characters of branch, eight of number and one of letter.
    // "000100000123A" gives 0001, 00000123 and A. A shorter id gives an empty letter. DetallePagos
    // and corre cut it the same way.
    paso([&] { Letra = mIdComprobante.mid(12, 1); });
    paso([&] {
        // Left blank on purpose of the call: ObtieneImpresoraComprobante fills it with the owner
        // of the print rows.
        QString usuario;
        // PEC has no settings of its own here and borrows the row of PE.
        ObtieneImpresoraComprobante(igualImprimircomprobante(mTC, "PEC") ? QStringLiteral("PE") : mTC, Letra, mImpresora, CantCopias,
                                    mCantLineas, DestinoDefault, usuario);
    });
    bool electronico = false;
    paso([&] {
        electronico = gDB().ExisteEnTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), mTC, QStringLiteral("TC"),
                                          nullptr, 8,
                                          QStringLiteral(" TC=") + DB_Dll::Comillas(mTC) +
                                              QStringLiteral(" AND IDCOMPROBANTE=") +
                                              DB_Dll::Comillas(mIdComprobante),
                                          true);
    });
    if (electronico) {
        // For an electronic voucher this setting replaces the copies of the print row, and 0
        // becomes 1.
        paso([&] { CantCopias = Impresion::entero16(Utilidades::AjusteACur(Cfg(QStringLiteral("copias_efactura")))); });
        paso([&] {
            if (CantCopias == 0)
                CantCopias = 1;
        });
        paso([&] { EsElectronico = true; });
    }
    // Comes last so that a request for one copy wins over both the print row and the electronic
    // setting.
    paso([&] {
        if (p_.UnaCopia)
            CantCopias = 1;
    });
}

QString ImpresorComprobante::codigoTipo() const { return Utilidades::FormateaCodigo(mTC, 4); }

QString ImpresorComprobante::numero() const { return mIdComprobante.trimmed(); }

QString ImpresorComprobante::complemento() const
{
    // A whole number goes as a number; anything else as a text value, so
    // that it can never add clauses of its own.
    const QString c = mIdComplemento.trimmed();
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
    // " 12 " goes as 12, while "1a" or "12 OR 3" fails the whole-text match and goes in quotes,
    // untrimmed.
    return entero.match(c).hasMatch() ? c : LiteralFormula(mIdComplemento);
}

// Key of the layout search: type FC with letter A gives "FC-A". Letra must have been read by then.
QString ImpresorComprobante::claveTipoLetra() const { return mTC + u'-' + Letra; }

// Any designs that are lacking are written to the program folder before the search, so that it can
// find them. The search also receives ArchivosReporte, the layouts per copy that Copias reads; the
// name returned is kept in mReporte by the callers.
QString ImpresorComprobante::BuscaReporte(const QString& clave, const QString& estacion, const QString& numero)
{
    Informes::EscribeDiseniosFaltantes(CarpetasReporte::delSistema().programa);
    return NombreReporte(clave, estacion, &ArchivosReporte, numero);
}

void ImpresorComprobante::SeleccionYArchivos()
{
    // A stock voucher goes through both: porTipo runs after stock and may add clauses or replace
    // the layout. For a type it does not list, the result of stock stands.
    if (EsStock)
        stock();
    porTipo();
}

void ImpresorComprobante::stock()
{
    paso([&] { AgregaClausula(p_.Seleccion, QStringLiteral(" {V_MV_STOCK.TC} = ") + LiteralFormula(mTC)); });
    if (!p_.SinFiltroNumero)
        paso([&] {
            AgregaClausula(p_.Seleccion,
                           QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + LiteralFormula(numero()) + u' ');
        });
    // The first order field must exist before it can be blanked; further fields of the caller are
    // kept.
    paso([&] {
        if (p_.CamposOrden.isEmpty())
            p_.CamposOrden.append(QString());
        p_.CamposOrden[0].clear();
    });
    paso([&] { mReporte = BuscaReporte(QStringLiteral("STK5"), QString(), QString()); });
}

void ImpresorComprobante::reglaOT2()
{
    // Puts a 2 before the extension: "OT-A.rpt" becomes "OT-A2.rpt". The last four characters are
    // taken to be the extension. Empty names stay empty, or an unused slot would turn into
    // "2.rpt".
    const auto variante = [](QString& archivo) {
        if (archivo.isEmpty())
            return;
        if (archivo.size() >= 4)
            archivo.chop(4);
        archivo += QStringLiteral("2.rpt");
    };
    variante(mReporte);
    // Copias reads slots 1 to 4, so those are the ones to change.
    for (size_t i = 1; i <= 4; ++i)
        variante(ArchivosReporte[i]);
}

// Selection and layout for payment orders. OPG adds to the selection that porTipo has begun and
// returns; the other types start again from an empty one. Withholding layouts select on V_MV_CPTE
// by voucher, whereas the rest also filter the auxiliary rows by station.
void ImpresorComprobante::reglaRetencion(const QString& tipo)
{
    // Must be worked out before BuscaReporte, which overwrites the name tested here.
    const bool retencion = enListaImprimircomprobante(mReporte, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"});
    const QString num = LiteralFormula(numero());
    const QString estacion = LiteralFormula(gEstacion);
    // A reference to the caller's selection, so the clauses are added to it directly.
    QString& s = p_.Seleccion;
    if (igualImprimircomprobante(tipo, "OPG")) {
        if (retencion) {
            if (!p_.SinFiltroNumero)
                paso([&] { AgregaClausula(s, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + num); });
        } else {
            paso([&] { mReporte = BuscaReporte(claveTipoLetra(), QString(), QString()); });
            if (!p_.SinFiltroNumero)
                paso([&] {
                    AgregaClausula(s, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + num +
                                          QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = ") + estacion);
                });
        }
        return;
    }
    // Whatever the caller had selected is dropped for PG and PGFP.
    paso([&] { s.clear(); });
    if (retencion) {
        paso([&] { AgregaClausula(s, QStringLiteral("{V_MV_CPTE.TC} = ") + LiteralFormula(codigoTipo())); });
        if (!p_.SinFiltroNumero)
            paso([&] { AgregaClausula(s, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + num); });
        // mReporte goes in as the search key and comes out as the layout found.
        paso([&] { mReporte = BuscaReporte(mReporte, QString(), QString()); });
    } else {
        paso([&] { AgregaClausula(s, QStringLiteral("{AUX_MV_CPTE.TC} = ") + LiteralFormula(codigoTipo())); });
        paso([&] { AgregaClausula(s, QStringLiteral("{AUX_MV_CPTE.USUARIO} = ") + estacion); });
        if (!p_.SinFiltroNumero)
            paso([&] {
                AgregaClausula(s, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + num +
                                      QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + complemento());
            });
        // Without a withholding name the layout is the same for every letter.
        paso([&] { mReporte = BuscaReporte(QStringLiteral("LiqOPG"), QString(), QString()); });
    }
}

// Builds the selection and finds the layout for the type, without blanks. The first branch that
// matches is taken. Branches that use agrega extend the caller's selection, while those that use
// reemplaza discard it. A type with no branch keeps its selection and layout.
void ImpresorComprobante::porTipo()
{
    const QString tipo = sinBlancos(mTC);
    QString& s = p_.Seleccion;
    const QString num = LiteralFormula(numero());
    const auto primerOrden = [&](const QString& campo) {
        paso([&] {
            if (p_.CamposOrden.isEmpty())
                p_.CamposOrden.append(QString());
            p_.CamposOrden[0] = campo;
        });
    };
    const auto agrega = [&](const QString& clausula) { paso([&] { AgregaClausula(s, clausula); }); };
    const auto reemplaza = [&](const QString& texto) { paso([&] { s = texto; }); };
    const auto busca = [&](const QString& clave, const QString& estacion = QString(),
                           const QString& nro = QString()) {
        paso([&] { mReporte = BuscaReporte(clave, estacion, nro); });
    };
    // Besides the voucher and its complement, the filter names the owner of the auxiliary rows, so
    // rows prepared under another owner do not enter the report.
    const QString filtroVenta = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + num +
                                QStringLiteral(" AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + complemento() +
                                QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = ") +
                                LiteralFormula(DuenoFilasImpresion());

    if (enListaImprimircomprobante(tipo, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "NDFP", "FP", "NP", "GF", "TK", "TKFC",
                       "REC", "EEFC", "EENC", "EEND"})) {
        agrega(QStringLiteral(" {V_MV_CPTE.TC} = ") + LiteralFormula(codigoTipo()));
        if (!p_.SinFiltroNumero)
            agrega(filtroVenta);
        // Read before the search because busca overwrites mReporte. The rule itself runs
        // afterwards, since it changes the names that were found.
        const bool ot2 = igualImprimircomprobante(sinBlancos(mReporte), "OT2");
        busca(claveTipoLetra(), QString(), numero());
        if (ot2)
            paso([&] { reglaOT2(); });
    } else if (igualImprimircomprobante(tipo, "OP")) {
        agrega(QStringLiteral(" {V_MV_CPTE.TC} = ") + LiteralFormula(codigoTipo()));
        if (!p_.SinFiltroNumero)
            agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + num + u' ');
        // The plus sign asks for ascending order, here by the line's Id.
        primerOrden(QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
        busca(claveTipoLetra());
    } else if (igualImprimircomprobante(tipo, "PE")) {
        primerOrden(QString());
        busca(QStringLiteral("ParteConsumoPE"));
    } else if (igualImprimircomprobante(tipo, "IR")) {
        agrega(QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
        if (!p_.SinFiltroNumero)
            agrega(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + num + u' ');
        primerOrden(QString());
        busca(QStringLiteral("IR-OC"));
    } else if (enListaImprimircomprobante(tipo, {"PEC", "PECO", "PEBA", "PEBR"})) {
        // The four are variants of one stored voucher, so the selection asks for PE and just the
        // layout varies.
        agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + num + QStringLiteral(" AND {V_MV_CPTE.TC} = 'PE'"));
        if (igualImprimircomprobante(tipo, "PEC")) {
            busca(QStringLiteral("COMANDA"));
            paso([&] {
                // With the printer as default, PEC overrides the destination the caller chose.
                // Imprime then finds it already decided.
                if (igualImprimircomprobante(DestinoDefault, "Impresora")) {
                    auto& motor = gReportes();
                    p_.CodigoDestino = motor.DestinoImpresora();
                    motor.Destino = p_.CodigoDestino;
                }
            });
        } else {
            busca(igualImprimircomprobante(tipo, "PECO") ? QStringLiteral("COMANDA_COCINA")
                  : igualImprimircomprobante(tipo, "PEBA") ? QStringLiteral("COMANDA_BAR")
                                        : QStringLiteral("COMANDA_BAR2"));
        }
    } else if (igualImprimircomprobante(tipo, "T3")) {
        if (!p_.SinFiltroNumero) {
            // The number clause must come before the wrapping below, which takes the text as it
            // stands. The result is ({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '...'
            // ). With SinFiltroNumero the caller's selection is left as passed.
            reemplaza(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + num + u' ');
            paso([&] { s = QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") + s + u')'; });
        }
        busca(QStringLiteral("RP_MV_3ros"), gEstacion);
    } else if (igualImprimircomprobante(tipo, "LQ")) {
        reemplaza(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + num + QStringLiteral(" AND {V_MV_CPTE.TC} = 'OT'"));
        busca(QStringLiteral("RP_Liq_Com"), gEstacion);
    } else if (enListaImprimircomprobante(tipo, {"STK5", "STK7"})) {
        // The customer layout was named by the caller and must not be replaced by the one for the
        // type and letter.
        if (!igualImprimircomprobante(mReporte, "STK5CLIENTE"))
            busca(claveTipoLetra());
    } else if (igualImprimircomprobante(tipo, "OPG")) {
        // Starts from an empty selection, so the type is the first clause and reglaRetencion adds
        // the number after it.
        reemplaza(QString());
        agrega(QStringLiteral("{V_MV_CPTE.TC} = ") + LiteralFormula(codigoTipo()));
        reglaRetencion(tipo);
    } else if (enListaImprimircomprobante(tipo, {"PG", "PGFP"})) {
        reglaRetencion(tipo);
    } else if (enListaImprimircomprobante(tipo, {"CB", "CBCT", "CBFP"})) {
        agrega(QStringLiteral(" {AUX_MV_CPTE.TC} = ") + LiteralFormula(codigoTipo()));
        agrega(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + num +
               QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + complemento());
        agrega(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = ") + LiteralFormula(gEstacion));
        // Unlike primerOrden, this drops the caller's further order fields as well.
        paso([&] { p_.CamposOrden = QStringList{QString()}; });
        busca(claveTipoLetra());
    } else if (igualImprimircomprobante(tipo, "AutOt")) {
        agrega(QStringLiteral(" {V_MV_CPTE.TC} = ") + LiteralFormula(Utilidades::FormateaCodigo(QStringLiteral("OT"), 4)));
        if (!p_.SinFiltroNumero)
            agrega(filtroVenta);
        primerOrden(QStringLiteral("+{Aux_Mv_Cpte.ID}"));
        busca(QStringLiteral("AutOT"));
        // After the search, so that the layouts it gave per copy are replaced and each copy uses
        // the same one.
        paso([&] {
            for (size_t i = 1; i <= 4; ++i)
                ArchivosReporte[i] = mReporte;
        });
    } else if (enListaImprimircomprobante(tipo, {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
        // Compares with the type without blanks, not with the formatted code that the V_MV_CPTE
        // branches use.
        agrega(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = ") + num + QStringLiteral(" AND {C_MV_CPTE.TC} = ") +
               LiteralFormula(tipo));
        busca(claveTipoLetra());
    }
}

// Finds how a voucher was paid, in two reads: the receipt applied to it, CBFP for an FP and CBCT
// otherwise, and then that receipt's entries with a payment medium, added up by medium. The first
// application found is the one used. Without one, the result is returned as created.
DetallePago DetallePagos(const QString& tc, const QString& idComprobante)
{
    DetallePago d;
    const QString recibo = igualImprimircomprobante(tc, "FP") ? QStringLiteral("CBFP") : QStringLiteral("CBCT");
    AdoRecordset rs;
    AbreLectura(QStringLiteral("select * from mv_aplicacion where (tc = ") + DB_Dll::Comillas(recibo) +
                    QStringLiteral(" ) and sucursal_origen = ") + DB_Dll::Comillas(idComprobante.left(4)) +
                    QStringLiteral(" and numero_origen = ") + DB_Dll::Comillas(idComprobante.mid(4, 8)) +
                    QStringLiteral(" and letra_origen = ") + DB_Dll::Comillas(idComprobante.mid(12, 1)),
                rs);
    if (rs.EOF_())
        return d;
    // Taken before the second read, which opens the same recordset again.
    const QString sucursal = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Sucursal")));
    const QString numero = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Numero")));
    const QString letra = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Letra")));
    AbreLectura(QStringLiteral("Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos "
                               "INNER JOIN ma_cuentas on cuenta = codigo where tc = ") +
                    DB_Dll::Comillas(recibo) + QStringLiteral(" and sucursal = ") + DB_Dll::Comillas(sucursal) +
                    // (the accounts have a street number of their own)
                    QStringLiteral(" and mv_asientos.numero = ") + DB_Dll::Comillas(numero) + QStringLiteral(" and letra = ") +
                    DB_Dll::Comillas(letra) + QStringLiteral("  and not MedioDePago is null ORDER BY SECUENCIA"),
                rs);
    // In entry order, so that the last line of a medium is the entry's last.
    QString primera[4];
    // The arrays run in parallel by the index worked out for each entry: 0 cash, 1 card, 2 cheque,
    // 3 others. A change of order must be made in each of them and in that index.
    QString* etiquetas[4] = {&d.etiquetaEfectivo, &d.etiquetaTarjeta, &d.etiquetaCheque, &d.etiquetaOtros};
    Currency* importes[4] = {&d.efectivo, &d.tarjeta, &d.cheque, &d.otros};
    const char* genericas[4] = {"EFECTIVO", "TARJETA", "CHEQUE", "OTROS"};
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString medio = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("mediodepago")));
        // A medium that is none of the three known codes is counted under others.
        const int i = igualImprimircomprobante(medio, "EF") ? 0 : igualImprimircomprobante(medio, "TJ") ? 1 : igualImprimircomprobante(medio, "CH") ? 2 : 3;
        const QString descripcion = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("DESCRIPCION")));
        // A label is the account's description while the lines agree with the medium's first, and
        // the generic word when the latest one differs. Accounts A and then B under TJ give
        // "TARJETA"; a further line of A gives A again, since the last line decides.
        if (primera[i].isEmpty())
            primera[i] = descripcion;
        *etiquetas[i] = descripcion.compare(primera[i], Qt::CaseInsensitive) == 0 ? descripcion
                                                                                  : QLatin1String(genericas[i]);
        const Currency importe = Utilidades::ValorACur(rs.value(QStringLiteral("importe")));
        // Debits add and the rest subtract: 100 on D and 20 on the other side leave 80.
        if (igualImprimircomprobante(Utilidades::ValorCampoTexto(rs.value(QStringLiteral("DEBE-HABER"))), "D"))
            *importes[i] += importe;
        else
            *importes[i] -= importe;
    }
    return d;
}

// Writes the payment line at the foot: the lead-in, each label with its amount, then the
// configured legend. Cash of 100 labelled "Caja", with no legend, begins 'Su pago: Caja 100.
QString FormulaPieDePagina(const DetallePago& d, const QString& leyendaConfigurada)
{
    QString prefijo = QStringLiteral("Su pago: ");
    // Without a single label there is no payment to introduce, so the lead-in goes.
    if (d.etiquetaEfectivo.trimmed().isEmpty() && d.etiquetaTarjeta.trimmed().isEmpty() &&
        d.etiquetaOtros.trimmed().isEmpty() && d.etiquetaCheque.trimmed().isEmpty())
        prefijo.clear();
    QString leyenda = leyendaConfigurada.trimmed();
    if (!leyenda.isEmpty()) {
        // The sum decides, so amounts that cancel out count as no payment. With a payment the
        // legend is set off by 22 blanks and an arrow; without one it stands alone, without the
        // lead-in.
        if (!(d.efectivo + d.tarjeta + d.otros + d.cheque).isZero())
            leyenda = QString(22, u' ') + QStringLiteral("-> (") + leyenda + u')';
        else
            prefijo.clear();
    }
    // A zero amount prints as nothing rather than as 0.
    const auto importe = [](const Currency& c) { return c.isZero() ? QString() : Vb::CStr(c); };
    return QStringLiteral("PieDePagina = '") + prefijo + d.etiquetaEfectivo + u' ' + importe(d.efectivo) + u' ' +
           d.etiquetaTarjeta + u' ' + importe(d.tarjeta) + u' ' + d.etiquetaOtros + u' ' + importe(d.otros) + u' ' +
           d.etiquetaCheque + u' ' + importe(d.cheque) + leyenda + u'\'';
}

void ImpresorComprobante::PieDePago()
{
    if (!enListaImprimircomprobante(mTC, {"FC", "FP"}))
        return;
    DetallePago d;
    paso([&] { d = DetallePagos(mTC, mIdComprobante); });
    QString leyenda;
    paso([&] { leyenda = Cfg(QStringLiteral("LEYENDACOMPROBANTES")); });
    // Has to be in the list before Imprime hands it to the motor.
    paso([&] { AgregaFormula(FormulaPieDePagina(d, leyenda)); });
}

bool ImpresorComprobante::existeArchivo(const QString& archivo)
{
    // A blank name is refused before it is resolved to a path.
    if (archivo.trimmed().isEmpty())
        return false;
    // Asks for a plain file, so a folder of that name does not count as a layout.
    return QFileInfo(Informes::MotorReportes::RutaArchivo(archivo)).isFile();
}

QString ImpresorComprobante::subreporte(const QString& nombre)
{
    // A missing subreport turns into an empty name, so the main report can still be run without
    // it.
    return existeArchivo(nombre) ? nombre : QString();
}

void ImpresorComprobante::faltaFormulario(const QString& archivo)
{
    operador().msgBox(QStringLiteral("No se encuentra el Formulario ") + archivo, Msg::OkOnly | Msg::Information,
                      QStringLiteral("Atencion"));
}

// Each run from Copias and ImpresionUnica passes through here. The selection and the order fields
// come from the parameters as the earlier stages left them.
void ImpresorComprobante::corre(const QString& archivo, const QStringList& formulas, const QStringList& subreportes)
{
    // The preview and the print queue name the voucher, not the layout's file.
    const QString id = mIdComprobante.trimmed();
    // With 13 characters, type FC and id "000100000123A" give "FC 0001-00000123 A". Another length
    // is shown as it is.
    gReportes().Titulo = id.size() == 13 ? mTC.trimmed() + u' ' + id.left(4) + u'-' + id.mid(4, 8) + u' ' + id.right(1)
                                         : (mTC.trimmed() + u' ' + id).trimmed();
    // Clears the title when the method is left, by an exception too, so that the next report does
    // not inherit it.
    struct Restituye {
        ~Restituye() { gReportes().Titulo.clear(); }
    } restituye;
    paso([&] {
        // value() gives an empty string for a position the list lacks, so callers may pass short
        // lists.
        gReportes().ImprimeReporte(archivo, p_.CamposOrden, p_.Seleccion, gDSN, formulas.value(0), formulas.value(1),
                                   formulas.value(2), formulas.value(3), formulas.value(4), subreportes.value(0),
                                   subreportes.value(1), subreportes.value(2));
    });
}

QStringList ImpresorComprobante::formulasElectronicas(const QString& leyenda) const
{
    // The formula names are reused for other data: the town carries the gross income number, the
    // address the start of activities, the heading the address line and the postal code the copy
    // legend. The layouts must read them in that sense.
    return {QStringLiteral("NombreEmpresa='") + mNombreEmisor + u'\'',
            QStringLiteral("Localidad='Ingresos Brutos: ") + mIngresosBrutos + u'\'',
            QStringLiteral("Direccion='Inicio de Actividades: ") + mInicioActividades + u'\'',
            QStringLiteral("Encabezado='") + mLineaDireccion + u'\'',
            QStringLiteral("CodigoPostal='") + leyenda + QStringLiteral("' ")};
}

// One run per copy, each with its own layout and legend. A missing layout is reported and the next
// copy goes on; a refused printer ends the voucher.
void ImpresorComprobante::Copias()
{
    auto& motor = gReportes();
    // Tests the name the caller passed, because mReporte may by now hold the layout found.
    const bool retencion = enListaImprimircomprobante(mReportePasado, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"});
    const QString tipo = mTC.trimmed();
    size_t indice = 0;
    QString ultimo, leyenda;
    for (int copia = 1; copia <= CantCopias; ++copia) {
        // Repeated for each copy because ImpresionSelectiva may have left a group's printer in the
        // motor.
        paso([&] {
            if (!ChequeaImpresora())
                throw Fin{};
        });
        // There are four layouts to use: copies 1 to 4 take their own, and a fifth takes the
        // fourth again.
        indice = std::min<size_t>(indice + 1, 4);
        const QString archivo = ArchivosReporte[indice];
        if (enListaImprimircomprobante(mTC, {"T3", "LQ"})) {
            if (!existeArchivo(archivo))
                faltaFormulario(archivo);
            else
                corre(archivo,
                      {QStringLiteral("Empresa='") + Cfg(QStringLiteral("Nombre")) + u'\'', mFormDireccion,
                       mFormLocalidad, mFormCodigoPostal, mFormTelefono},
                      {});
            ultimo = archivo;
            continue;
        }
        // These names print mReporte rather than the copy's layout, so the copy's file need not
        // exist.
        if (!existeArchivo(archivo) && !retencion) {
            faltaFormulario(archivo);
            ultimo = archivo;
            continue;
        }
        // On screen a copy with the same layout as the one before would show the same preview
        // again, so it is skipped. A different layout still opens.
        if (motor.Destino == motor.DestinoVentana() && !ultimo.isEmpty() && archivo == ultimo)
            continue;
        if (enListaImprimircomprobante(mTC, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
            // The empty middle entry keeps the observations in the third subreport position.
            corre(archivo, {}, {subreporte(QStringLiteral("RP_CPTESER")), QString(), subreporte(QStringLiteral("RP_CpteObs"))});
        } else if (retencion) {
            corre(mReporte, {}, {});
        } else if (enListaImprimircomprobante(tipo, {"OPG", "PG"})) {
            // The setting must be exactly "SI" in capitals; another value leaves the subreport
            // out.
            const bool conSub = Cfg(QStringLiteral("ImpresionPagosConSubReporte")).compare(QLatin1String("SI")) == 0;
            corre(archivo, {}, {conSub ? subreporte(QStringLiteral("OPGSR")) : QString()});
        } else if (igualImprimircomprobante(mTC, "OP")) {
            corre(archivo, {}, {subreporte(QStringLiteral("opSub"))});
        } else {
            // The third copy and those after it share one legend.
            leyenda = copia == 1 ? QStringLiteral("ORIGINAL") : copia == 2 ? QStringLiteral("DUPLICADO")
                                                                            : QStringLiteral("TRIPLICADO");
            // Electronic vouchers carry the legend in the postal code formula; for the others it
            // goes in the heading, hence the three empty formulas before it.
            if (EsElectronico)
                corre(archivo, formulasElectronicas(leyenda), {});
            else
                corre(archivo, {QString(), QString(), QString(), QStringLiteral("Encabezado = '") + leyenda + u'\''},
                      {});
            // The selective runs follow each copy of an NP, with that copy's layout and legend. A
            // copy skipped on screen does not get here.
            if (igualImprimircomprobante(mTC, "NP") && !EsElectronico)
                ImpresionSelectiva(archivo, leyenda);
        }
        ultimo = archivo;
    }
}

// Prints the form named by the caller once, whatever CantCopias says, and without a copy legend.
// The choice of formulas and subreports goes by type, as in Copias.
void ImpresorComprobante::ImpresionUnica()
{
    const QString& archivo = p_.Formulario;
    if (!existeArchivo(archivo)) {
        faltaFormulario(archivo);
        return;
    }
    if (enListaImprimircomprobante(mTC, {"T3", "LQ"}))
        corre(archivo,
              {QStringLiteral("Empresa='") + Cfg(QStringLiteral("Nombre")) + u'\'', mFormDireccion, mFormLocalidad,
               mFormCodigoPostal, mFormTelefono},
              {});
    else if (enListaImprimircomprobante(mTC, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"}))
        corre(archivo, {}, {subreporte(QStringLiteral("RP_CPTESER")), QString(), subreporte(QStringLiteral("RP_CpteObs"))});
    else if (enListaImprimircomprobante(mReporte, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"}))
        corre(mReporte, {}, {});
    else if (EsElectronico)
        corre(archivo, formulasElectronicas(QString()), {});
    else
        corre(archivo, {}, {});
}

// Settles the destination, checks the printer and picks the way to print. The default destination
// is looked at before the form, so a selective or kitchen printer setting wins over a form named
// by the caller.
void ImpresorComprobante::Imprime()
{
    auto& motor = gReportes();
    // Handed over once, ahead of the runs, which pass just their own few formulas.
    paso([&] { motor.Formulas(mFormulas, 0); });
    paso([&] {
        // -1 means that the caller left the destination open, and the print row's default then
        // decides. A default that is not recognised ends as 0.
        if (p_.CodigoDestino == -1) {
            if (igualImprimircomprobante(DestinoDefault, "Pantalla") || igualImprimircomprobante(DestinoDefault, "Ninguno"))
                p_.CodigoDestino = motor.DestinoVentana();
            else if (igualImprimircomprobante(DestinoDefault, "Impresora"))
                p_.CodigoDestino = motor.DestinoImpresora();
            else if (igualImprimircomprobante(DestinoDefault, "E-M@ail"))
                p_.CodigoDestino = motor.DestinoCorreo();
        }
        if (p_.CodigoDestino == -1)
            p_.CodigoDestino = 0;
    });
    // Must come before the check below, which reads the destination from the motor.
    paso([&] { motor.Destino = p_.CodigoDestino; });
    paso([&] {
        if (!ChequeaImpresora())
            throw Fin{};
    });
    paso([&] {
        // A missing print row leaves 0 copies, which would make the loop in Copias print nothing.
        if (CantCopias == 0)
            CantCopias = 1;
    });
    // The order of the tests matters: in the deferred-print program a fiscal voucher passes the
    // second test and goes on to those after it.
    if (igualImprimircomprobante(DestinoDefault, "Selectivo")) {
        // nothing is printed
    } else if (igualImprimircomprobante(DestinoDefault, "Controlador Fiscal:") && !ProgramaImpresionDiferida()) {
        // only the deferred-print program prints these
    } else if (DestinoDefault.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
        paso([&] {
            // The PE variants are sent as PE with a flag instead: PECO marks the kitchen, PEBA and
            // PEBR the bar, and PE or PEC neither.
            QString tc = mTC;
            bool cocina = false, barra = false;
            if (mTC.left(2).compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0) {
                cocina = igualImprimircomprobante(mTC, "PECO");
                barra = igualImprimircomprobante(mTC, "PEBA") || igualImprimircomprobante(mTC, "PEBR");
                tc = QStringLiteral("PE");
            }
            ModImprimeEnComandera::ImprimeEnComandera(tc, mIdComprobante, DestinoDefault, cocina, barra);
        });
    } else if (p_.Formulario.trimmed().isEmpty() || igualImprimircomprobante(p_.Formulario.trimmed(), "Todos")) {
        Copias();
    } else {
        ImpresionUnica();
    }
    // Set after each of the ways above, including those that print nothing, but not when Fin has
    // ended the voucher.
    paso([&] { motor.OpcionNumerica = 30; });
}

void ImprimirComprobante(ParametrosImpresion& p)
{
    // The printer works on the caller's own parameters, so the changed selection, order fields and
    // destination remain in p afterwards. Pass a fresh set for each voucher, or the clauses of one
    // may be added to those of the last.
    ImpresorComprobante(p).Ejecuta();
}

}  // namespace ModGlobal
