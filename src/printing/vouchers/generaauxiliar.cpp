#include "printing/vouchers/generaauxiliar.h"

#include <QRegularExpression>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/text/importeenletras.h"

namespace ModGlobal {

namespace {

// Every text of these statements goes through the one quoting routine.
QString qGeneraauxiliar(const QString& v) { return DB_Dll::Comillas(v); }

bool esSiGeneraauxiliar(const QString& v) { return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// "12, 15,20": each element a whole number.  The numbers come back in
// their plain form; false for anything else (an empty element included).
bool leeListaId(const QString& lista, QStringList& ids)
{
    static const QRegularExpression entero(QStringLiteral("^[0-9]{1,18}$"));
    ids.clear();
    for (const QString& parte : lista.split(u',')) {
        const QString t = parte.trimmed();
        if (!entero.match(t).hasMatch())
            return false;
        ids << QString::number(t.toLongLong());
    }
    return !ids.isEmpty();
}

// "'000100000001A', '000100000002A'": each element between apostrophes
// (an apostrophe inside doubled).  The values come back unquoted; false
// for anything else.
bool leeListaComprobantes(const QString& lista, QStringList& valores)
{
    valores.clear();
    qsizetype i = 0;
    const qsizetype n = lista.size();
    const auto saltaBlancos = [&] {
        while (i < n && lista.at(i).isSpace())
            ++i;
    };
    while (true) {
        saltaBlancos();
        if (i >= n || lista.at(i) != u'\'')
            return false;
        ++i;
        QString valor;
        bool cerrado = false;
        while (i < n) {
            if (lista.at(i) == u'\'') {
                if (i + 1 < n && lista.at(i + 1) == u'\'') {
                    valor += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                cerrado = true;
                break;
            }
            valor += lista.at(i++);
        }
        if (!cerrado)
            return false;
        valores << valor;
        saltaBlancos();
        if (i >= n)
            return true;
        if (lista.at(i) != u',')
            return false;
        ++i;
    }
}

// The leading number of a text, as plain number text ("0" when none).
QString numeroDe(const QString& texto) { return DB_Dll::FormaNumero(DB_Dll::LeeNumero(texto)); }

}  // namespace

QString DuenoFilasImpresion() { return Sistema::NombrePC() + u'|' + Sistema::UsuarioWindows(); }

GeneraAuxiliarComprobantes::GeneraAuxiliarComprobantes(ParametrosFilasComprobante& parametros)
    : p_(parametros), mDueno(DuenoFilasImpresion()), mTCPasado(parametros.TC.trimmed())
{
}

bool GeneraAuxiliarComprobantes::paso(const QString& seccion, const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        AnotaError(NumeroError(e), DescripcionError(e), QStringLiteral("GeneraAuxiliarComprobantes - ") + seccion);
    } catch (...) {
        AnotaError(5, QStringLiteral("Error inesperado"), QStringLiteral("GeneraAuxiliarComprobantes - ") + seccion);
    }
    return false;
}

void GeneraAuxiliarComprobantes::ejecuta(const QString& sentencia)
{
    DB_Dll& db = gDB();
    AdoConnection& cn = db.gCnn();
    cn.Errors().clear();
    QString s = sentencia;
    long afectadas = 0;
    db.EjecutaConsultaSQL(s, afectadas, nullptr);
    if (!cn.Errors().empty()) {
        const AdoError e = cn.Errors().front();
        cn.Errors().clear();
        throw AdoException(e.number != 0 ? e.number : 5, e.description);
    }
}

void AbreLectura(const QString& sentencia, AdoRecordset& rs)
{
    DB_Dll& db = gDB();
    db.CierraRecordset(rs);
    const QString s = db.SS_TSinonimos(sentencia);
    if (!db.AsegurarConexion())
        throw AdoException(AdoErr::NoConnection, QStringLiteral("No hay conexion con la base de datos."));
    rs.Open(s, &db.gCnn(), 0, 1, -1);
}

void GeneraAuxiliarComprobantes::abre(const QString& sentencia, AdoRecordset& rs) { AbreLectura(sentencia, rs); }

void GeneraAuxiliarComprobantes::escribeFila(const QList<QPair<QString, QVariant>>& campos)
{
    const auto literal = [](const QVariant& v) {
        return DB_Dll::EsTipoNumerico(v) ? DB_Dll::SQLValue(v, QStringLiteral("@")) : qGeneraauxiliar(v.toString());
    };
    ParesFila pares;
    for (const auto& [columna, valor] : campos)
        pares.push_back({columna, literal(valor)});
    QString error;
    if (!insertaPares(pares, error))
        throw AdoException(5, error);
}

bool GeneraAuxiliarComprobantes::insertaPares(const ParesFila& pares, QString& error)
{
    gCamposValores.clear();
    gCamposValores.push_back({QStringLiteral("Usuario"), qGeneraauxiliar(mDueno)});
    gCamposValores.push_back({QStringLiteral("TC"), qGeneraauxiliar(p_.TC)});
    gCamposValores.push_back({QStringLiteral("IdComprobante"), qGeneraauxiliar(mSucursal + mNumero + mLetra)});
    gCamposValores.push_back({QStringLiteral("IdComplemento"), QString::number(mComplemento)});
    for (const auto& par : pares)
        gCamposValores.push_back({par.first, par.second});
    QString sentencia = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    ArmaValues(sentencia, gCamposValores, true);
    try {
        ejecuta(sentencia);
    } catch (const AdoException& e) {
        error = e.description();
        return false;
    }
    return true;
}

void GeneraAuxiliarComprobantes::anotaRechazo(const QString& seccion, const QString& error)
{
    AnotaError(5, error, QStringLiteral("GeneraAuxiliarComprobantes - ") + seccion);
}

QString GeneraAuxiliarComprobantes::filasDelComprobante() const
{
    return QStringLiteral(" WHERE USUARIO = ") + qGeneraauxiliar(mDueno.trimmed()) + QStringLiteral(" AND TC = ") +
           qGeneraauxiliar(Utilidades::FormateaCodigo(p_.TC, 4)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           qGeneraauxiliar(mSucursal + mNumero + mLetra) + QStringLiteral(" AND IDCOMPLEMENTO = ") + QString::number(mComplemento);
}

void GeneraAuxiliarComprobantes::FijaComprobante(const QString& idComprobante, qint64 complemento)
{
    const QString id = idComprobante.trimmed();
    mSucursal = id.mid(0, 4);
    mNumero = id.mid(4, 8);
    mLetra = id.mid(12, 1);
    mComplemento = complemento;
    mFiltro = QStringLiteral(" WHERE TC = ") + qGeneraauxiliar(Utilidades::FormateaCodigo(p_.TC, 4)) +
              QStringLiteral(" AND IDCOMPROBANTE = ") + qGeneraauxiliar((mSucursal + mNumero + mLetra).trimmed()) +
              QStringLiteral(" AND IDCOMPLEMENTO = ") + QString::number(mComplemento);
}

bool GeneraAuxiliarComprobantes::ArmaSeleccion(QString& seleccion, QString& error)
{
    seleccion.clear();
    error.clear();
    if (!p_.ListaComprobantes.isEmpty()) {
        QStringList valores;
        if (!leeListaComprobantes(p_.ListaComprobantes, valores)) {
            error = QStringLiteral("Lista de comprobantes no valida: ") + p_.ListaComprobantes;
            return false;
        }
        QStringList literales;
        for (const QString& v : valores)
            literales << qGeneraauxiliar(v);
        seleccion = QStringLiteral(" WHERE TC = ") + qGeneraauxiliar(p_.TC) + QStringLiteral(" AND IdComprobante IN ( ") +
                    literales.join(u',') + QStringLiteral(")");
        return true;
    }
    if (!p_.ListaId.trimmed().isEmpty()) {
        QStringList ids;
        if (!leeListaId(p_.ListaId, ids)) {
            error = QStringLiteral("Lista de identificadores no valida: ") + p_.ListaId;
            return false;
        }
        if (p_.TC.compare(QLatin1String("Todo"), Qt::CaseInsensitive) == 0) {
            // The type of the first listed voucher is the type of the run.
            AdoRecordset rs;
            abre(QStringLiteral("SELECT TOP 1 * FROM v_mv_cpte with(nolock)  WHERE id = ") + ids.first(), rs);
            p_.TC = rs.EOF_() ? QString() : Utilidades::ValorCampoTexto(rs.value(QStringLiteral("tc"))).trimmed();
            gDB().CierraRecordset(rs);
            seleccion = QStringLiteral(" WHERE ID IN(") + ids.join(u',') + QStringLiteral(")");
            return true;
        }
        seleccion = QStringLiteral(" WHERE TC = ") + qGeneraauxiliar(p_.TC) + QStringLiteral(" AND ID IN(") + ids.join(u',') +
                    QStringLiteral(")");
        return true;
    }
    const QString desde = (p_.SucursalDesde + p_.NumeroDesde + p_.LetraDesde).trimmed();
    const QString hasta = (p_.SucursalHasta + p_.NumeroHasta + p_.LetraHasta).trimmed();
    const QString complementoDesde = numeroDe(p_.ComplementoDesde);
    QString tope;
    if (desde.isEmpty() && hasta.isEmpty())
        tope.clear();
    else if (hasta.isEmpty())
        tope = QStringLiteral(" AND (IDCOMPROBANTE <= ") + qGeneraauxiliar(desde) + QStringLiteral(" AND IDCOMPLEMENTO <= ") +
               complementoDesde + QStringLiteral(") ");
    else
        tope = QStringLiteral(" AND IDCOMPROBANTE <= ") + qGeneraauxiliar(hasta) + QStringLiteral(" AND IDCOMPLEMENTO <= ") +
               numeroDe(p_.ComplementoHasta);
    seleccion = QStringLiteral(" WHERE TC = ") + qGeneraauxiliar(p_.TC) + QStringLiteral(" AND (IDCOMPROBANTE >= ") + qGeneraauxiliar(desde) +
                QStringLiteral(" AND IDCOMPLEMENTO >= ") + complementoDesde + QStringLiteral(") ") + tope;
    return true;
}

void GeneraAuxiliarComprobantes::Ejecuta()
{
    DB_Dll& db = gDB();
    paso(QStringLiteral("Opciones"), [&] {
        mEntregadoMostrador = esSiGeneraauxiliar(Cfg(QStringLiteral("entregado_mostrador")));
        mNoMostrarImportesOT = esSiGeneraauxiliar(Cfg(QStringLiteral("NoMostrarImportesEnOT")));
        // on when they hold "SI" exactly (any case, not trimmed)
        mRobaIvaProforma = Cfg(QStringLiteral("RobaIvaProforma")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
        mIgnoraCeroOC =
            Cfg(QStringLiteral("IgnoraImportesCeroEnOC")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });
    paso(QStringLiteral("TC"), [&] { p_.TC = Utilidades::FormateaCodigo(p_.TC, 4); });

    QString seleccion;
    bool seleccionValida = false;
    paso(QStringLiteral("Seleccion"), [&] {
        QString error;
        seleccionValida = ArmaSeleccion(seleccion, error);
        if (!seleccionValida)
            throw AdoException(5, error);
    });
    bool abierto = false;
    if (seleccionValida)
        abierto = paso(QStringLiteral("Comprobantes"),
                       [&] { abre(QStringLiteral("SELECT * FROM V_MV_CPTE ") + seleccion, mComprobantes); });
    if (!p_.ConservarFilas.toBool())
        paso(QStringLiteral("Limpieza"), [&] {
            ejecuta(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ") + qGeneraauxiliar(mDueno.trimmed()) + u' ');
        });

    while (abierto && mComprobantes.isOpen() && !mComprobantes.EOF_()) {
        LeeComprobante();
        if (!paso(QStringLiteral("Siguiente"), [&] { mComprobantes.MoveNext(); }))
            break;
    }

    gCamposValores.clear();
    paso(QStringLiteral("Fin"), [&] { db.CierraRecordset(mComprobantes); });
}

void GeneraAuxiliarComprobantes::LeeComprobante()
{
    mCAE.clear();
    mFacturaCredito = false;
    mMoneda.clear();
    mImporteEnLetras.clear();
    // Without its key a voucher's rows would carry another voucher's key:
    // such a voucher is left out.
    const bool conClave = paso(QStringLiteral("Comprobante"), [&] {
        const QString id = Utilidades::ValorCampoTexto(mComprobantes.value(QStringLiteral("IdComprobante")));
        const qint64 complemento =
            Utilidades::ValorCampoNum(mComprobantes.value(QStringLiteral("IdComplemento"))).toLongLong();
        FijaComprobante(id, complemento);
    });
    if (!conClave)
        return;
    const bool conImporte = paso(QStringLiteral("ImporteEnLetras"), [&] {
        mMoneda = Utilidades::ValorCampoTexto(mComprobantes.value(QStringLiteral("Moneda"))).trimmed();
        if (mMoneda.isEmpty())
            mMoneda = QStringLiteral("1");
        QString palabra = QStringLiteral("Pesos");
        if (Utilidades::TextoACur(mMoneda) > Currency(1)) {
            AdoRecordset rs;
            abre(QStringLiteral("SELECT TOP 1 * FROM ta_monedas with(nolock)  WHERE LTRIM(RTRIM(Codigo)) =") +
                     qGeneraauxiliar(Utilidades::FormateaCodigo(mMoneda, 4).trimmed()) + u' ',
                 rs);
            palabra = rs.EOF_() ? QString() : Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Descripcion")));
            gDB().CierraRecordset(rs);
        }
        const Currency importe = Utilidades::ValorACur(mComprobantes.value(QStringLiteral("Importe")));
        mImporteEnLetras = ImporteEnLetras(importe, 0, palabra, QStringLiteral("Centavos"));
    });

    const bool sinTarea = p_.IdTarea.isEmpty();
    if (sinTarea)
        paso(QStringLiteral("Encabezado"), [&] { FilaEncabezado(); });
    paso(QStringLiteral("QR"), [&] { FilaQR(); });
    paso(QStringLiteral("Tareas"), [&] { FilasTareas(); });
    if (sinTarea)
        paso(QStringLiteral("Insumos"), [&] { FilasInsumos(); });
    paso(QStringLiteral("InsumosOrigen"), [&] {
        if (p_.TC.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0 && esSiGeneraauxiliar(Cfg(QStringLiteral("RETAIL"))))
            FilasInsumosOrigen();
    });
    if (sinTarea) {
        paso(QStringLiteral("OtrosConceptos"), [&] { FilasOtrosConceptos(); });
        paso(QStringLiteral("Pie"), [&] { FilaPie(); });
    }
    if (conImporte)
        paso(QStringLiteral("ImporteEnLetrasEnFilas"), [&] { ImporteEnLetrasEnFilas(); });
    if (sinTarea)
        paso(QStringLiteral("EncabezadoEnFilas"), [&] { EncabezadoEnFilas(); });
    paso(QStringLiteral("FormaDePago"), [&] { FormaDePagoEnFilas(); });
}

bool GeneraAuxiliarComprobantes::observacion(const QString& condicion, QString& texto)
{
    AdoRecordset rs;
    abre(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + mFiltro + condicion, rs);
    const bool hay = !rs.EOF_();
    texto = hay ? Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Observacion"))) : QString();
    gDB().CierraRecordset(rs);
    return hay;
}

void GeneraAuxiliarComprobantes::FilaEncabezado()
{
    QString texto;
    if (!observacion(QStringLiteral(" AND Tipo_Obs = 'EN' "), texto))
        texto = QStringLiteral(".");
    escribeFila({{QStringLiteral("Tipo"), QString()}, {QStringLiteral("Encabezado"), texto}});
}

void GeneraAuxiliarComprobantes::FilaPie()
{
    QString texto;
    if (!observacion(QStringLiteral(" AND (Tipo_Obs = 'PP')"), texto))
        return;
    escribeFila({{QStringLiteral("Tipo"), QString()}, {QStringLiteral("PieDePagina"), texto}});
}

void GeneraAuxiliarComprobantes::ImporteEnLetrasEnFilas()
{
    ejecuta(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ") + qGeneraauxiliar(u' ' + mImporteEnLetras) +
            filasDelComprobante());
}

void GeneraAuxiliarComprobantes::EncabezadoEnFilas()
{
    QString texto;
    if (!observacion(QStringLiteral(" AND Tipo_Obs = 'EN' "), texto))
        texto = QStringLiteral(".");
    ejecuta(QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado=") + qGeneraauxiliar(texto) + filasDelComprobante());
}

void GeneraAuxiliarComprobantes::FormaDePagoEnFilas()
{
    const QString unidad = Utilidades::ValorCampoTexto(mComprobantes.value(QStringLiteral("UNegocio"))).trimmed();
    if (unidad.isEmpty())
        return;
    const QString forma = CfgAux(QStringLiteral("FormaDePago_UN_") + unidad).trimmed();
    if (forma.isEmpty())
        return;
    ejecuta(QStringLiteral("UPDATE Aux_MV_Cpte SET FormaDePago=") + qGeneraauxiliar(Utilidades::AlineaIzquierda(forma, 250)) +
            filasDelComprobante());
}

void GeneraAuxiliarComprobantes::BloqueTitulo(const QString& titulo)
{
    const int medio = p_.FilasTitulo / 2;
    int k = 0;
    do {
        if (k == medio)
            escribeFila({{QStringLiteral("Tipo"), QStringLiteral("M")}, {QStringLiteral("Seccion"), titulo}});
        else
            escribeFila({{QStringLiteral("Tipo"), QStringLiteral("3")}});
        ++k;
    } while (k < p_.FilasTitulo);
}

}  // namespace ModGlobal
