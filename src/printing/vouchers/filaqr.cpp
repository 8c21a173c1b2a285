// The QR row of a voucher's print: one AUX_MV_CPTEQR row per voucher with
// the tax agency's QR image, the agency's image and the company logo, and
// the logo position of the run.

#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QRegularExpression>

#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/stock.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/vouchers/generadorqr.h"
#include "printing/vouchers/generaauxiliar.h"
#include "session/modglobal_sesion.h"

namespace ModGlobal {

namespace {

// Supplies the quotes itself, so the statements below join its result without adding their own.
QString qFilaqr(const QString& v) { return DB_Dll::Comillas(v); }

// Blanks around the word and its case do not matter; any other text, an empty setting included,
// counts as no.
bool esSi(const QString& v) { return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// Compares whole words without regard to case, so "FCE" does not match an entry "FC".
bool enLista(const QString& tc, std::initializer_list<const char*> lista)
{
    for (const char* t : lista)
        if (tc.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A tax number or document number: its digits and letters without "-",
// blanks and "/".
QString sinSeparadores(const QString& t)
{
    QString s = t;
    s.remove(u'-').remove(u' ').remove(u'/');
    return s;
}

// A money value as regional text with its four decimals, for FormateaNroFijo.
QString textoRegional(double v)
{
    // Fixed notation keeps large amounts out of exponent form; the point is then swapped for the
    // regional separator.
    return QString::number(v, 'f', 6).replace(u'.', SeparadorDecimal());
}

}  // namespace

// Builds the row in sections that pass their results on through locals and members. The
// authorisation code and credit flag must be ready before the QR values are filled, the image file
// must be created before the image is generated, and the old row is deleted before the new one is
// added, so that printing a voucher again replaces its row.
void GeneraAuxiliarComprobantes::FilaQR()
{
    DB_Dll& db = gDB();
    const QString tc = p_.TC.trimmed();
    // The DELETE and the new row both use this text as it is, so they must keep using the same
    // form; only the lookup of the authorisation code trims it.
    const QString id = mSucursal + mNumero + mLetra;

    // The logo position, once per run, from the type as passed.
    if (!mPosicionLogoLeida) {
        // Set before the work starts, so a failure here is not repeated for each further voucher
        // of the run.
        mPosicionLogoLeida = true;
        paso(QStringLiteral("PosicionLogo"), [&] {
            // Stays in force when no key applies or the setting found is not "SI".
            mPosicionLogo = QStringLiteral("NO");
            const auto claveDe = [](const QString& t) -> QString {
                if (enLista(t, {"FC", "NC", "ND", "FCE"}))
                    return QStringLiteral("PrintLogo_FC_NC_ND");
                if (enLista(t, {"FP", "NCFP", "NDFP"}))
                    return QStringLiteral("PrintLogo_Proforma");
                return QString();
            };
            QString clave;
            if (mTCPasado.compare(QLatin1String("todo"), Qt::CaseInsensitive) == 0) {
                // The first listed voucher's type decides; ArmaSeleccion has
                // already read it into the run's type.
                clave = claveDe(tc);
            } else {
                clave = claveDe(mTCPasado);
                if (clave.isEmpty())
                    clave = QStringLiteral("PrintLogo_Otros");
            }
            if (!clave.isEmpty() && esSi(Cfg(clave)))
                mPosicionLogo = esSi(Cfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"))) ? QStringLiteral("IZ")
                                                                                          : QStringLiteral("CE");
        });
    }

    // The voucher's authorisation code and credit-invoice flag.
    paso(QStringLiteral("CAE"), [&] {
        // The member outlives the voucher, so it is cleared first; otherwise a type that is not
        // looked up would carry the code of the voucher before it.
        mCAE.clear();
        if (enLista(tc, {"FC", "NC", "ND"}))
            mCAE = db.DatosTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), id.trimmed(), QStringLiteral("CAE"),
                                 QStringLiteral("IDCOMPROBANTE"), 8,
                                 QStringLiteral(" TC=") + qFilaqr(tc) + QStringLiteral(" AND IDCOMPROBANTE=") +
                                     qFilaqr(id.trimmed()))
                       .toString()
                       .trimmed();
        const int codigo = int(Utilidades::ValorCampoNum(mComprobantes.value(QStringLiteral("CodCpteAfip"))).toLongLong());
        // ObtieneCodigoCpteFiscal takes this flag further down, together with the same code.
        mFacturaCredito = QList<int>{201, 202, 203, 206, 207, 208, 211, 212, 213}.contains(codigo);
    });

    GeneradorQR generador;
    QString archivoQR;
    paso(QStringLiteral("QR - Archivo"), [&] { archivoQR = generador.crearArchivo(); });
    // Only the image's bytes are kept in the row: its file goes on every way out,
    // a failed section included.
    const auto borraArchivo = qScopeGuard([&] {
        // The name is empty when no file was created. The guard runs when the function ends, after
        // the row section has copied the image into its field; removing the file earlier would
        // leave that section nothing to load.
        if (!archivoQR.isEmpty())
            QFile::remove(archivoQR);
    });

    // The thirteen values of the agency's QR.
    const QDateTime fechaCpte = mComprobantes.value(QStringLiteral("Fecha")).toDateTime();
    // The values given here are the ones sent unless the next section replaces them: a voucher in
    // currency "1" keeps "PES" and a rate of 1.
    QVariant ver = 1, fecha, cuit, ptoVta, tipoCmp, nroCmp, importe, moneda = QStringLiteral("PES"), ctz = 1,
             tipoDocRec, nroDocRec, tipoCodAut = QStringLiteral("A"), codAut;
    paso(QStringLiteral("QR - Datos"), [&] {
        fecha = fechaCpte.date().toString(QStringLiteral("yyyy-MM-dd"));
        cuit = sinSeparadores(Cfg(QStringLiteral("CUIT")).trimmed());
        // Leading zeros disappear, as "0001" becomes 1, and text that is not a number gives 0. The
        // voucher number below is read the same way.
        ptoVta = mSucursal.trimmed().toInt();
        const int codigoAfip =
            int(Utilidades::ValorCampoNum(mComprobantes.value(QStringLiteral("CodCpteAfip"))).toLongLong());
        tipoCmp = FmtNroAS400::ObtieneCodigoCpteFiscal(tc, mLetra, mFacturaCredito, codigoAfip);
        nroCmp = mNumero.trimmed().toInt();
        importe = FmtNroAS400::FormateaNroFijo(
            textoRegional(Utilidades::ValorACur(mComprobantes.value(QStringLiteral("Importe"))).toDouble()), 13, 2);
        tipoDocRec = FmtNroAS400::ObtieneTipoDocFiscal(
            Utilidades::ValorCampoTexto(mComprobantes.value(QStringLiteral("documentotipo"))));
        nroDocRec =
            sinSeparadores(Utilidades::ValorCampoTexto(mComprobantes.value(QStringLiteral("DOCUMENTONUMERO"))).trimmed());
        codAut = mCAE;
        QString codigoMoneda = Utilidades::ValorCampoTexto(mComprobantes.value(QStringLiteral("Moneda"))).trimmed();
        // A blank or "0" currency counts as "1", which skips the rate query altogether.
        if (codigoMoneda.isEmpty() || codigoMoneda == QLatin1String("0"))
            codigoMoneda = QStringLiteral("1");
        if (codigoMoneda != QLatin1String("1")) {
            moneda = QStringLiteral("DOL");
            // The day's last rate of that currency; the date as an ISO literal.
            static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,2}$"));
            const QString dia = qFilaqr(fechaCpte.date().toString(Qt::ISODate));
            AdoRecordset rs;
            abre(QStringLiteral("SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
                     dia +
                     QStringLiteral(" AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE "
                                    "DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
                     dia + QStringLiteral(" )"),
                 rs);
            // The currency code becomes part of a column name, so only one or two digits are
            // accepted: "2" reads MONEDA2. Without a row for that day, or without such a column,
            // the rate stays 1.
            if (!rs.EOF_() && digitos.match(codigoMoneda).hasMatch()) {
                if (AdoField* f = rs.findField(QStringLiteral("MONEDA") + codigoMoneda))
                    ctz = FmtNroAS400::FormateaNroFijo(textoRegional(Utilidades::ValorACur(f->Value()).toDouble()),
                                                       13, 6);
            }
            db.CierraRecordset(rs);
        }
    });

    // Stays empty if the image is not generated; the row section reads that as a voucher without a
    // QR.
    QString resultado;
    paso(QStringLiteral("QR - Imagen"), [&] {
        resultado = generador.GenerarImagen(ver, fecha, cuit, ptoVta, tipoCmp, nroCmp, importe, moneda, ctz,
                                            tipoDocRec, nroDocRec, tipoCodAut, codAut);
    });

    // The agency's image: AFIP.PNG, or ARCA.PNG from the configured date on.
    QString imagenAgencia = Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + QStringLiteral("AFIP.PNG");
    // The path set above remains in use if this section fails before choosing one.
    paso(QStringLiteral("QR - Agencia"), [&] {
        QString inicio = Cfg(QStringLiteral("cfgFechaInicioeFacARCA")).trimmed();
        // A blank setting is filled with the default and saved, so the next run reads the stored
        // date.
        if (inicio.isEmpty()) {
            inicio = QStringLiteral("01/12/2024");
            GrabaCfg(QStringLiteral("cfgFechaInicioeFacARCA"), inicio, QString(), false, QStringLiteral("DATOS"),
                     true, false);
        }
        const QDateTime desde = LeeFechaRegional(inicio);
        // The voucher's own date decides, not the day of printing, so an older voucher printed
        // again keeps AFIP.PNG. A voucher dated on the starting day already gets ARCA.PNG, and a
        // setting that cannot be read as a date gives AFIP.PNG.
        if (desde.isValid() && desde.date() <= fechaCpte.date())
            imagenAgencia = Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("ARCA.PNG"));
        else
            imagenAgencia = Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("AFIP.PNG"));
    });

    // The company logo.
    QString logo;
    paso(QStringLiteral("QR - Logo"), [&] {
        const QString ruta = RutaCompleta(Cfg(QStringLiteral("RutaImagenes")).trimmed()) + QStringLiteral("logo.jpg");
        // A logo that cannot be opened leaves the path empty, which turns the logo off in the row
        // below.
        if (PuedeAbrirArchivo(ruta))
            logo = ruta;
    });

    paso(QStringLiteral("QR - Borrado"), [&] {
        // The station is not part of the condition, so a row written for this voucher from another
        // station is replaced as well.
        ejecuta(QStringLiteral("DELETE AUX_MV_CPTEQR WHERE TC = ") + qFilaqr(p_.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                qFilaqr(id));
    });

    paso(QStringLiteral("QR - Fila"), [&] {
        AdoRecordset rs;
        // Returns no rows, only the table's columns, which is all that AddNew needs.
        rs.Open(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), &db.gCnn(), 2, 3);
        rs.AddNew();
        rs.Fields(QStringLiteral("Usuario")).setValue(gEstacion);
        rs.Fields(QStringLiteral("TC")).setValue(p_.TC);
        rs.Fields(QStringLiteral("IdComprobante")).setValue(id);
        rs.Fields(QStringLiteral("muestra_logo")).setValue(mPosicionLogo);
        // Both images depend on the QR: without one the agency's image is left empty too, even if
        // its file exists.
        if (resultado.trimmed().isEmpty()) {
            rs.Fields(QStringLiteral("QR_AFIP")).setValue(QByteArray());
            rs.Fields(QStringLiteral("IMG_AFIP")).setValue(QByteArray());
        } else {
            paso(QStringLiteral("QR - Imagen QR"),
                 [&] { Stock::CargaArchivoEnCampo(rs.Fields(QStringLiteral("QR_AFIP")), archivoQR); });
            paso(QStringLiteral("QR - Imagen agencia"), [&] {
                Stock::CargaArchivoEnCampoPorBloques(rs.Fields(QStringLiteral("IMG_AFIP")), imagenAgencia);
            });
        }
        if (!logo.isEmpty()) {
            rs.Fields(QStringLiteral("muestra_logo")).setValue(mPosicionLogo);
            // With position "NO" the logo file is not loaded, although it can be opened.
            if (mPosicionLogo != QLatin1String("NO"))
                paso(QStringLiteral("QR - Logo empresa"), [&] {
                    Stock::CargaArchivoEnCampoPorBloques(rs.Fields(QStringLiteral("LOGO_EMPRESA")), logo);
                });
        } else {
            // Overrides the position written above, so a row never asks for a logo it does not
            // hold for want of a file.
            rs.Fields(QStringLiteral("muestra_logo")).setValue(QStringLiteral("NO"));
        }
        // The new record reaches the table only here, so every field has to be set before this
        // call.
        rs.Update();
        rs.Close();
    });
}

}  // namespace ModGlobal
