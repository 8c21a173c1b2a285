// The detail sections of a voucher's print rows: task lines and the task
// journal, supply lines with their batch and despatch rows, the pending
// supplies of the origin order and the other concepts.
//
// Every value reaches the statements through the one quoting routine, so a
// description or a batch with an apostrophe prints like any other; where the
// printed text drops apostrophes (descriptions of supplies and concepts) it
// still drops them.

#include <QDateTime>
#include <QLocale>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "printing/text/formatohoras.h"
#include "printing/text/textosrenglon.h"
#include "printing/vouchers/generaauxiliar.h"

namespace ModGlobal {

namespace {

QString qSecciones(const QString& v) { return DB_Dll::Comillas(v); }

bool igualSecciones(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The null-safe text of a column.
QString textoSecciones(AdoRecordset& rs, const QString& columna) { return TextoColumna(rs, columna).toString(); }

// An amount column, exact; null and text that is no number give 0.
Currency importeSecciones(AdoRecordset& rs, const QString& columna)
{
    AdoField& f = rs.Fields(columna);
    const QVariant v = f.Value();
    if (!v.isValid() || v.isNull())
        return Currency();
    if (f.Type == AdoType::Currency || DB_Dll::EsTipoNumerico(v) || DB_Dll::ADONumeric(f.Type))
        return f.Moneda();
    return Utilidades::TextoACur(v.toString());
}

// The suite's print clean-up of despatch texts: control characters become
// blanks, ordinary text is unchanged.
QString depuraTexto(const QString& t) { return Utilidades::NormalizaTexto(t); }

const QString kCabeceraRTF = QStringLiteral("{\\rtf1\\ansi ");

}  // namespace

QVariant TextoColumna(AdoRecordset& rs, const QString& columna)
{
    AdoField& f = rs.Fields(columna);
    const QVariant v = f.Value();
    if (!v.isValid() || v.isNull())
        return QVariant(QMetaType::fromType<QString>());
    if (f.Type == AdoType::Currency)
        return Vb::CStr(f.Moneda());
    if (DB_Dll::adodate(f.Type) || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        QDateTime d = v.toDateTime();
        if (!d.isValid())
            d = QDateTime::fromString(v.toString().left(19).replace(u' ', u'T'), Qt::ISODate);
        if (d.isValid()) {
            const QString fecha = QLocale().toString(d.date(), QStringLiteral("dd/MM/yyyy"));
            return d.time() == QTime(0, 0) ? fecha : fecha + u' ' + QLocale().toString(d.time(), QStringLiteral("HH:mm:ss"));
        }
    }
    if (DB_Dll::ADONumeric(f.Type) && !DB_Dll::EsTipoNumerico(v)) {
        // an exact numeric the engine hands over as C text ("2.5000")
        bool ok = false;
        const Currency c = Currency::fromString(v.toString(), &ok);
        if (ok)
            return Vb::CStr(c);
    }
    return Utilidades::ValorCampoTexto(v);
}

QString LiteralFila(FormaValor forma, const QVariant& valor)
{
    const QString t = valor.toString();
    switch (forma) {
    case FormaValor::Citado:
        return qSecciones(t);
    case FormaValor::Recortado:
        return qSecciones(t.trimmed());
    case FormaValor::Limpio:
        return qSecciones(Utilidades::QuitaCaracteres(t.trimmed(), QStringLiteral("'")));
    case FormaValor::Importe:
        return qSecciones(FmtMoneda(t, DecimalesConfigurados, 0));
    case FormaValor::Numero:
        return DB_Dll::SQLValue(t, QStringLiteral("@"));
    case FormaValor::Texto:
        return valor.isNull() ? QStringLiteral("NULL") : qSecciones(t);
    }
    return qSecciones(t);
}

QString LiteralFila(FormaValor forma, const Currency& importeSecciones)
{
    if (forma == FormaValor::Importe)
        return qSecciones(FmtMonedaCur(importeSecciones.raw(), DecimalesConfigurados, 0));
    return LiteralFila(forma, QVariant(Vb::CStr(importeSecciones)));
}

QString GeneraAuxiliarComprobantes::tituloTareas() const
{
    const QString tc = p_.TC.trimmed();
    return igualSecciones(tc, "PR") || igualSecciones(tc, "OT") ? QStringLiteral("Detalles de Tareas a Realizar")
                                              : QStringLiteral("Detalles de Tareas Realizadas");
}

qint64 GeneraAuxiliarComprobantes::ultimaFilaTarea(const QString& idTarea)
{
    AdoRecordset rs;
    abre(QStringLiteral("SELECT MAX(ID) as id FROM AUX_MV_CPTE WHERE TC=") + qSecciones(p_.TC) +
             QStringLiteral(" AND IDCOMPROBANTE=") + qSecciones(mSucursal + mNumero + mLetra) + QStringLiteral(" AND USUARIO=") +
             qSecciones(mDueno) + QStringLiteral(" AND TIPO='TA' AND COLUMNA1=") + qSecciones(idTarea),
         rs);
    const qint64 id = rs.EOF_() ? 0 : rs.value(0).toLongLong();
    gDB().CierraRecordset(rs);
    return id;
}

// ---------------------------------------------------------------- tasks

ParesFila GeneraAuxiliarComprobantes::ParesTarea(AdoRecordset& rs)
{
    using F = FormaValor;
    QString horas = QStringLiteral("      ");
    if (!(igualSecciones(p_.TC, "OT") && mNoMostrarImportesOT)) {
        int32_t h = 0, m = 0;
        const QVariant v = rs.value(QStringLiteral("Horas"));
        horas = FormatoHoras(v.isNull() ? QVariant() : v, h, m, false);
    }
    return {
        {QStringLiteral("Tipo"), QStringLiteral("'TA'")},
        {QStringLiteral("Columna1"), LiteralFila(F::Recortado, textoSecciones(rs, QStringLiteral("IDTAREA")))},
        {QStringLiteral("Columna2"), LiteralFila(F::Recortado, textoSecciones(rs, QStringLiteral("Descripcion")))},
        {QStringLiteral("Columna3"), QStringLiteral("' '")},
        {QStringLiteral("Columna4"), qSecciones(horas)},
        {QStringLiteral("Columna5"), LiteralFila(F::Importe, importeSecciones(rs, QStringLiteral("valorhora")))},
        {QStringLiteral("Columna6"), LiteralFila(F::Importe, importeSecciones(rs, QStringLiteral("Total")))},
        {QStringLiteral("Columna7"), LiteralFila(F::Importe, importeSecciones(rs, QStringLiteral("valorHora_S_Iva")))},
    };
}

void GeneraAuxiliarComprobantes::FilasTareas()
{
    AdoRecordset rs;
    QString sentencia = QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + mFiltro;
    if (!p_.IdTarea.isEmpty())
        sentencia += QStringLiteral(" and idtarea = ") + qSecciones(p_.IdTarea);
    abre(sentencia + QStringLiteral(" ORDER BY ID "), rs);
    if (rs.EOF_()) {
        gDB().CierraRecordset(rs);
        FilasDiario();
        return;
    }
    BloqueTitulo(tituloTareas());
    for (; !rs.EOF_(); rs.MoveNext()) {
        paso(QStringLiteral("Tareas"), [&] {
            QString error;
            if (!insertaPares(ParesTarea(rs), error)) {
                anotaRechazo(QStringLiteral("Tareas"), error);
                return;
            }
            // A rich-text additional description prints on a row of its
            // own right after its task; plain text does not print.
            QString adicional = textoSecciones(rs, QStringLiteral("descripcionadicional"));
            const QString recortada = adicional.trimmed();
            if (!recortada.contains(QLatin1String("{\\rtf1\\ansi"), Qt::CaseInsensitive) &&
                !recortada.contains(QLatin1String("{\\rtf1\\fbidis"), Qt::CaseInsensitive))
                return;
            const QString idTarea = textoSecciones(rs, QStringLiteral("IDTAREA")).trimmed();
            if (ultimaFilaTarea(idTarea) == 0)
                return;
            const ParesFila pares = {
                {QStringLiteral("Tipo"), QStringLiteral("'TA'")},
                {QStringLiteral("COLUMNA1"), qSecciones(idTarea)},
                {QStringLiteral("COLUMNA2"), qSecciones(QuitaEscapesRTF(adicional))},
                {QStringLiteral("COLUMNA3"), QStringLiteral("''")},
                {QStringLiteral("COLUMNA4"), QStringLiteral("'0'")},
                {QStringLiteral("COLUMNA5"), QStringLiteral("'0'")},
                {QStringLiteral("COLUMNA6"), QStringLiteral("'0'")},
                {QStringLiteral("COLUMNA7"), QStringLiteral("'0'")},
            };
            if (!insertaPares(pares, error))
                anotaRechazo(QStringLiteral("Tareas"), error);
        });
    }
    gDB().CierraRecordset(rs);
}

ParesFila GeneraAuxiliarComprobantes::ParesDiario(AdoRecordset& rs)
{
    const QString descripcion = textoSecciones(rs, QStringLiteral("Descripcion")).trimmed();
    const QString observaciones = textoSecciones(rs, QStringLiteral("Observaciones"));
    const bool conObservaciones = !Utilidades::NormalizaTexto(observaciones.trimmed()).isEmpty();
    // The whole text goes in one statement: its quoting keeps apostrophes.
    const QString impreso = conObservaciones
                                ? kCabeceraRTF + descripcion + QStringLiteral("\r\n ") + observaciones
                                : descripcion;
    QString horas = QStringLiteral("      ");
    if (!(igualSecciones(p_.TC, "OT") && mNoMostrarImportesOT)) {
        int32_t h = 0, m = 0;
        const QVariant v = rs.value(QStringLiteral("Minutos"));
        horas = FormatoHoras(v.isNull() ? QVariant() : v, h, m, false);
    }
    return {
        {QStringLiteral("Tipo"), QStringLiteral("'TA'")},
        {QStringLiteral("Columna1"), LiteralFila(FormaValor::Recortado, textoSecciones(rs, QStringLiteral("IDTAREA")))},
        {QStringLiteral("Columna2"), qSecciones(impreso)},
        {QStringLiteral("Columna3"), QStringLiteral("' '")},
        {QStringLiteral("Columna4"), qSecciones(horas)},
        {QStringLiteral("Columna5"), QStringLiteral("'0'")},
        {QStringLiteral("Columna6"), QStringLiteral("'0'")},
        {QStringLiteral("Columna7"), QStringLiteral("'0'")},
    };
}

void GeneraAuxiliarComprobantes::FilasDiario()
{
    if (p_.IdTarea.isEmpty())
        return;
    AdoRecordset rs;
    abre(QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + mFiltro + QStringLiteral(" and idtarea = ") + qSecciones(p_.IdTarea) +
             QStringLiteral(" ORDER BY ID "),
         rs);
    BloqueTitulo(tituloTareas());
    for (; !rs.EOF_(); rs.MoveNext()) {
        paso(QStringLiteral("Diario"), [&] {
            QString error;
            if (!insertaPares(ParesDiario(rs), error))
                anotaRechazo(QStringLiteral("Diario"), error);
        });
    }
    gDB().CierraRecordset(rs);
}

// ---------------------------------------------------------------- supplies

void GeneraAuxiliarComprobantes::TextosLote(const QString& lotes, const QString& series)
{
    QString l = lotes;
    QString s = series;
    mListaLotes = Cuenta_Series_Lotes(l, s);
    mLoteImpreso = mListaLotes;
    if (igualSecciones(p_.TC, "nc")) {
        // credit notes gather every batch of the line, separators removed
        mListaLotes = Utilidades::QuitaCaracteres(lotes, QString(QChar(255)), QStringLiteral("|"));
    }
    if (mListaLotes.trimmed().size() > 50)
        mListaLotes = mListaLotes.trimmed().left(50);
    if (!mLoteImpreso.trimmed().isEmpty()) {
        // a listed batch that is a despatch prints its controller and origin
        if (buscaDespacho(mLoteImpreso.trimmed())) {
            mLoteImpreso = mLoteImpreso.trimmed();
            const QString controlado = mDespacho.controladoPor.trimmed();
            if (!controlado.isEmpty())
                mLoteImpreso = mLoteImpreso.trimmed() + QStringLiteral(" /") + controlado;
            const QString origen = mDespacho.origen.trimmed();
            if (!origen.isEmpty())
                mLoteImpreso = mLoteImpreso.trimmed() + QStringLiteral("/Orig.") +
                               depuraTexto(origen).trimmed();
            mLoteImpreso = Utilidades::NormalizaTexto(mLoteImpreso);
        }
    } else {
        mLoteImpreso = lotes;
    }
    mResumenLotes += u' ' + mListaLotes.trimmed();
}

void GeneraAuxiliarComprobantes::FilaDespacho()
{
    if (mLoteImpreso.trimmed() == QLatin1String("|"))
        mLoteImpreso.clear();
    const QString lote = mLoteImpreso.trimmed();
    if (lote.isEmpty())
        return;
    if (buscaDespacho(lote)) {
        QString nota = mLoteImpreso + QStringLiteral(" - ") + depuraTexto(mDespacho.controladoPor).trimmed() +
                       QStringLiteral(" Orig.") + mDespacho.origen.trimmed();
        nota = Utilidades::NormalizaTexto(nota);
        const QString id = mSucursal + mNumero + mLetra;
        const QString complemento = QString::number(mComplemento);
        ejecuta(QStringLiteral("if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from "
                               "Aux_MV_Cpte where Usuario = ") +
                qSecciones(mDueno) + QStringLiteral(" and TC = ") + qSecciones(p_.TC) + QStringLiteral(" and IdComprobante = ") + qSecciones(id) +
                QStringLiteral(" and IdComplemento = ") + qSecciones(complemento) +
                QStringLiteral(" and Tipo = 'XX' and SECCION = ") + qSecciones(nota) +
                QStringLiteral(")  INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) "
                               "VALUES (") +
                qSecciones(mDueno) + u',' + qSecciones(p_.TC) + u',' + qSecciones(id) + u',' + qSecciones(complemento) + QStringLiteral(",'XX',") +
                qSecciones(nota) + u')');
    }
}

bool GeneraAuxiliarComprobantes::buscaDespacho(const QString& lote)
{
    // The despatch row step asks again for the text the batch step asked
    // for when nothing was added to it: the answer is the same.
    if (mDespacho.valido && mDespacho.lote == lote)
        return mDespacho.encontrado;
    mDespacho = {};
    AdoRecordset rs;
    abre(QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = ") + qSecciones(lote + u' '), rs);
    mDespacho.lote = lote;
    mDespacho.encontrado = !rs.EOF_();
    if (mDespacho.encontrado) {
        // a null reads as empty: the note is still written
        mDespacho.controladoPor = textoSecciones(rs, QStringLiteral("ControladoPor"));
        mDespacho.origen = textoSecciones(rs, QStringLiteral("Descripcion"));
    }
    gDB().CierraRecordset(rs);
    mDespacho.valido = true;
    return mDespacho.encontrado;
}

void GeneraAuxiliarComprobantes::FilaResumenLotes()
{
    const QString resumen = mResumenLotes.trimmed();
    if (resumen.isEmpty())
        return;
    ejecuta(QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (") +
            qSecciones(mDueno) + u',' + qSecciones(p_.TC) + u',' + qSecciones(mSucursal + mNumero + mLetra) + u',' +
            qSecciones(QString::number(mComplemento)) + QStringLiteral(",'ZZ',") + qSecciones(resumen) + u')');
}

ParesFila GeneraAuxiliarComprobantes::ParesInsumo(AdoRecordset& rs)
{
    using F = FormaValor;
    // Description with the counter-delivery mark.
    QString descripcion = textoSecciones(rs, QStringLiteral("Descripcion")).trimmed();
    if (mEntregadoMostrador && importeSecciones(rs, QStringLiteral("EntregadoMOstrador")) > Currency()) {
        descripcion += QStringLiteral(" *** ENTREGADO : ") +
                       LiteralFila(F::Numero, TextoColumna(rs, QStringLiteral("EntregadoMOstrador"))) +
                       QStringLiteral(" ***");
    }

    // VAT added to the unit amount and the total: letter-B invoices and
    // credit notes whose amount is stored without VAT, and proformas of a
    // registered buyer when the setting asks for it.
    const QString tcLinea = textoSecciones(rs, QStringLiteral("TC")).trimmed();
    const QString idLinea = textoSecciones(rs, QStringLiteral("IdComprobante")).trimmed();
    const Currency unitario = importeSecciones(rs, QStringLiteral("Importe"));
    const Currency sinIva = importeSecciones(rs, QStringLiteral("Importe_S_IVA"));
    const Currency alicuota = importeSecciones(rs, QStringLiteral("AlicIVA"));
    const Currency total = importeSecciones(rs, QStringLiteral("Total"));
    const bool sinIvaIgual = unitario == sinIva && alicuota > Currency();
    bool incluir = mRobaIvaProforma;
    if (incluir)
        incluir = igualSecciones(tcLinea, "FP") || igualSecciones(tcLinea, "NCFP") || igualSecciones(tcLinea, "NDFP");
    if (incluir)
        incluir = Utilidades::ValorCampoTexto(mComprobantes.value(QStringLiteral("condicionIVA"))).trimmed() ==
                  QLatin1String("1");
    if (incluir)
        incluir = sinIvaIgual;
    if (!incluir)
        incluir = (igualSecciones(tcLinea, "FC") || igualSecciones(tcLinea, "NC")) && igualSecciones(idLinea.right(1), "B") && sinIvaIgual;
    Currency unitarioImpreso = unitario;
    Currency totalImpreso = total;
    if (incluir) {
        const double a = alicuota.toDouble();
        unitarioImpreso = Currency::fromDouble(unitario.toDouble() + unitario.toDouble() * a / 100.0);
        totalImpreso = Currency::fromDouble(total.toDouble() + total.toDouble() * a / 100.0);
    }

    ParesFila pares = {
        {QStringLiteral("Tipo"), QStringLiteral("'IN'")},
        {QStringLiteral("Columna1"), LiteralFila(F::Recortado, textoSecciones(rs, QStringLiteral("IdArticulo")))},
        {QStringLiteral("Columna2"), LiteralFila(F::Limpio, descripcion)},
        {QStringLiteral("Columna3"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("IdUnidad")))},
        {QStringLiteral("Columna4"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("Cantidad")))},
        {QStringLiteral("Columna5"), LiteralFila(F::Importe, unitarioImpreso)},
        {QStringLiteral("Columna6"), LiteralFila(F::Importe, totalImpreso)},
        {QStringLiteral("Columna7"), LiteralFila(F::Importe, sinIva)},
    };
    TextosLote(textoSecciones(rs, QStringLiteral("Nro_Lote")), textoSecciones(rs, QStringLiteral("Nro_Serie")));
    pares.push_back({QStringLiteral("Columna8"), qSecciones(Utilidades::AlineaIzquierda(mLoteImpreso.trimmed(), 50))});
    pares.push_back({QStringLiteral("Columna9"),
                     qSecciones(Utilidades::NormalizaTexto(
                         Utilidades::QuitaCaracteres(textoSecciones(rs, QStringLiteral("Nro_Serie")), QStringLiteral("|"))))});
    pares.push_back({QStringLiteral("Columna10"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("PorcDto")))});
    pares.push_back({QStringLiteral("Columna11"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("Impuestos")))});
    pares.push_back({QStringLiteral("Columna12"),
                     qSecciones(Vb::CStr(Utilidades::TextoACur(textoSecciones(rs, QStringLiteral("ControladoPor")))))});
    pares.push_back({QStringLiteral("Columna13"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("CantidadUd")))});
    pares.push_back({QStringLiteral("Columna14"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("IdUnidadBase")))});
    pares.push_back({QStringLiteral("Columna15"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("Equiv_UDBase")))});
    pares.push_back({QStringLiteral("CANTIDAD_ORIGEN"),
                     LiteralFila(F::Numero, textoSecciones(rs, QStringLiteral("CANTIDAD_ORIGEN")))});
    if (gMaderera) {
        pares.push_back({QStringLiteral("COLUMNA16"), LiteralFila(F::Texto, textoSecciones(rs, QStringLiteral("Ud_Pr")))});
        pares.push_back({QStringLiteral("COLUMNA17"), LiteralFila(F::Numero, textoSecciones(rs, QStringLiteral("Importe_Ud")))});
    } else {
        pares.push_back({QStringLiteral("COLUMNA17"), LiteralFila(F::Numero, textoSecciones(rs, QStringLiteral("AlicIVA")))});
        pares.push_back({QStringLiteral("Columna16"),
                         qSecciones(Utilidades::AlineaIzquierda(
                             Utilidades::QuitaCaracteres(textoSecciones(rs, QStringLiteral("Descripcion")).trimmed(),
                                                         QStringLiteral("'")),
                             50))});
        pares.push_back({QStringLiteral("PiedePagina"),
                         LiteralFila(F::Recortado, textoSecciones(rs, QStringLiteral("CodigoArtProveedorItem")))});
    }
    // The selective printing picks the rows of an item by this column.
    pares.push_back({QStringLiteral("IDARTICULO"), qSecciones(textoSecciones(rs, QStringLiteral("IdArticulo")))});
    return pares;
}

void GeneraAuxiliarComprobantes::FilasInsumos()
{
    if (!p_.IdTarea.isEmpty())
        return;
    mResumenLotes.clear();
    AdoRecordset rs;
    // The lines come with their item's supplier code.  Item codes are
    // stored in one form, so the line's code finds its item through the key
    // (a comparison of trimmed codes would read the whole item table).
    abre(QStringLiteral("SELECT * FROM (SELECT L.*, T.CodigoArtProveedor AS CodigoArtProveedorItem FROM "
                        "V_MV_CPTEINSUMOS L LEFT JOIN V_TARMENO T ON T.IDARTICULO = L.IdArticulo) V_MV_CPTEINSUMOS ") +
             mFiltro + QStringLiteral(" ORDER BY ID"),
         rs);
    if (!rs.EOF_()) {
        const QString tc = p_.TC.trimmed();
        BloqueTitulo(igualSecciones(tc, "PR") || igualSecciones(tc, "OT") ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                                                        : QStringLiteral("Insumos - Materiales Utilizados - Productos"));
        for (; !rs.EOF_(); rs.MoveNext()) {
            paso(QStringLiteral("Insumos"), [&] {
                mListaLotes.clear();
                mLoteImpreso.clear();
                mDespacho = {};
                QString error;
                if (!insertaPares(ParesInsumo(rs), error))
                    operador().msgBox(error, Msg::OkOnly, Programa::titulo());
                FilaDespacho();
            });
        }
    }
    gDB().CierraRecordset(rs);
    FilaResumenLotes();
}

// ---------------------------------------------------------------- origin order

ParesFila GeneraAuxiliarComprobantes::ParesInsumoOrigen(AdoRecordset& rs)
{
    using F = FormaValor;
    const auto sinBarras = [&](const char* columna) {
        return Utilidades::NormalizaTexto(
            Utilidades::QuitaCaracteres(textoSecciones(rs, QString::fromLatin1(columna)), QStringLiteral("|")));
    };
    return {
        {QStringLiteral("Tipo"), QStringLiteral("'IN'")},
        {QStringLiteral("Columna1"), LiteralFila(F::Recortado, textoSecciones(rs, QStringLiteral("IdArticulo")))},
        {QStringLiteral("Columna2"), LiteralFila(F::Limpio, textoSecciones(rs, QStringLiteral("Descripcion")))},
        {QStringLiteral("Columna3"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("IdUnidad")))},
        {QStringLiteral("Columna4"), QStringLiteral("'0'")},
        {QStringLiteral("Columna5"), LiteralFila(F::Importe, importeSecciones(rs, QStringLiteral("Importe")))},
        {QStringLiteral("Columna6"), LiteralFila(F::Importe, importeSecciones(rs, QStringLiteral("Total")))},
        {QStringLiteral("Columna7"), LiteralFila(F::Importe, importeSecciones(rs, QStringLiteral("Importe_S_IVA")))},
        {QStringLiteral("Columna8"), LiteralFila(F::Recortado, sinBarras("Nro_Lote"))},
        {QStringLiteral("Columna9"), LiteralFila(F::Citado, sinBarras("Nro_Serie"))},
        {QStringLiteral("Columna10"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("PorcDto")))},
        {QStringLiteral("Columna11"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("Impuestos")))},
        {QStringLiteral("Columna12"), qSecciones(Vb::CStr(Utilidades::TextoACur(textoSecciones(rs, QStringLiteral("ControladoPor")))))},
        {QStringLiteral("Columna13"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("CantidadUd")))},
        {QStringLiteral("Columna14"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("IdUnidadBase")))},
        {QStringLiteral("Columna15"), LiteralFila(F::Citado, textoSecciones(rs, QStringLiteral("Equiv_UDBase")))},
        {QStringLiteral("CANTIDAD_ORIGEN"), LiteralFila(F::Numero, textoSecciones(rs, QStringLiteral("Cantidad")))},
        {QStringLiteral("IDARTICULO"), qSecciones(textoSecciones(rs, QStringLiteral("IdArticulo")))},
    };
}

void GeneraAuxiliarComprobantes::FilasInsumosOrigen()
{
    const QVariant origen = mComprobantes.value(QStringLiteral("ComprobanteOrigen"));
    if (!origen.isValid() || origen.isNull())
        return;
    if (!igualSecciones(Utilidades::ValorCampoTexto(mComprobantes.value(QStringLiteral("TcOrigen"))).trimmed(), "NP"))
        return;
    AdoRecordset rs;
    abre(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE =") + qSecciones(origen.toString()) +
             QStringLiteral("  ORDER BY ID"),
         rs);
    if (rs.EOF_()) {
        gDB().CierraRecordset(rs);
        return;
    }
    BloqueTitulo(QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparacion)"));
    for (; !rs.EOF_(); rs.MoveNext()) {
        paso(QStringLiteral("InsumosOrigen"), [&] {
            const QString condicion = QStringLiteral(" TC = 'NP' AND IDCOMPROBANTE = ") +
                                      qSecciones(textoSecciones(rs, QStringLiteral("IdComprobante"))) +
                                      QStringLiteral(" AND IDARTICULO = ") + qSecciones(textoSecciones(rs, QStringLiteral("IdArticulo")));
            AdoRecordset pendiente;
            const bool hay = gDB().ExisteEnTabla(QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"),
                                                 QStringLiteral("TC"), &pendiente, 8, condicion, true);
            gDB().CierraRecordset(pendiente);
            if (!hay)
                return;
            QString error;
            if (!insertaPares(ParesInsumoOrigen(rs), error))
                anotaRechazo(QStringLiteral("InsumosOrigen"), error);
        });
    }
    gDB().CierraRecordset(rs);
}

// ---------------------------------------------------------------- other concepts

ParesFila GeneraAuxiliarComprobantes::ParesOtroConcepto(AdoRecordset& rs)
{
    using F = FormaValor;
    const bool ignoraCero = mIgnoraCeroOC;
    const auto monto = [&](const Currency& c) {
        return c == Currency() && ignoraCero ? QStringLiteral("''") : LiteralFila(F::Importe, c);
    };
    const Currency sinIva = importeSecciones(rs, QStringLiteral("Importe_S_IVA"));
    const bool letraA = igualSecciones(textoSecciones(rs, QStringLiteral("IdComprobante")).trimmed().right(1), "A");
    return {
        {QStringLiteral("Tipo"), QStringLiteral("'OC'")},
        {QStringLiteral("Columna1"), QStringLiteral("''")},
        {QStringLiteral("Columna2"), LiteralFila(F::Limpio, textoSecciones(rs, QStringLiteral("Observacion")))},
        {QStringLiteral("Columna3"), QStringLiteral("'0'")},
        {QStringLiteral("Columna4"), QStringLiteral("'0'")},
        {QStringLiteral("Columna5"), QStringLiteral("'0'")},
        {QStringLiteral("Columna6"), monto(letraA ? sinIva : importeSecciones(rs, QStringLiteral("Importe")))},
        {QStringLiteral("Columna7"), monto(sinIva)},
        {QStringLiteral("Columna8"), QStringLiteral("'0'")},
        {QStringLiteral("Columna12"), LiteralFila(F::Texto, TextoColumna(rs, QStringLiteral("fechavj")))},
        {QStringLiteral("Columna13"), LiteralFila(F::Texto, TextoColumna(rs, QStringLiteral("NroViaje")))},
    };
}

void GeneraAuxiliarComprobantes::FilasOtrosConceptos()
{
    if (!p_.IdTarea.isEmpty())
        return;
    AdoRecordset rs;
    abre(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + mFiltro + QStringLiteral(" AND Tipo_Obs = 'OC' ") +
             QStringLiteral(" ORDER BY ID"),
         rs);
    if (!rs.EOF_()) {
        BloqueTitulo(QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
        for (; !rs.EOF_(); rs.MoveNext()) {
            paso(QStringLiteral("OtrosConceptos"), [&] {
                QString error;
                if (!insertaPares(ParesOtroConcepto(rs), error))
                    anotaRechazo(QStringLiteral("OtrosConceptos"), error);
            });
        }
    }
    gDB().CierraRecordset(rs);
}

}  // namespace ModGlobal
