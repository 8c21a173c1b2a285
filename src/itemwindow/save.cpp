// The save of the window's item: one statement list,
// run as one transaction, that inserts or updates the bound columns of the
// item table, or deletes the item (an item with stock movements is only
// marked suspended).  An update writes only the controls whose content
// differs from what the display left in them: what the display derives
// (depot totals, amounts at the shown decimals, emptied hidden boxes) never
// flows back, and an item saved without a change keeps its row.
//
// Codes are stored in the form of their column: a fixed-width code (unit,
// rubro, type, currency, barcode) right-aligned to its width when numeric,
// a variable-width one (family, accounts) as typed.  The same list
// replaces the item's unit equivalences, supplies and tasks.
//
// Every step runs under the save's error handling (PasosGrabacion): a
// failed step names the box being collected, and the operator may repeat
// it, skip it or leave the save; a save that met an error counts as failed
// even when the operator let it run to its end.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSet>
#include <optional>
#include <span>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "itemwindow/modelo/equivalenciasgrabacion.h"
#include "itemwindow/modelo/insumosgrabacion.h"
#include "itemwindow/modelo/pasosgrabacion.h"
#include "itemwindow/modelo/proveedorarticulo.h"
#include "itemwindow/modelo/tablacampos.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace {

// The error of a value that does not fit its column.
constexpr long kErrorConversion = 3421;

bool EsTexto(int tipo)
{
    switch (tipo) {
    case AdoType::Char: case AdoType::WChar: case AdoType::VarChar: case AdoType::VarWChar:
    case AdoType::LongVarChar: case AdoType::LongVarWChar: case AdoType::BSTR:
        return true;
    default:
        return false;
    }
}

bool EsAnchoFijo(int tipo)
{
    return tipo == AdoType::Char || tipo == AdoType::WChar;
}

bool EsCajaDeCodigo(const QLineEdit* t)
{
    return !Controles::Tag(t).isEmpty() || Controles::DataField(t).startsWith(u"CodigoBarra"_s, Qt::CaseInsensitive);
}

bool EsFecha(int tipo)
{
    return tipo == AdoType::Date || tipo == AdoType::DBDate || tipo == AdoType::DBTimeStamp;
}

// A typed date ("dd/mm/yyyy", "dd/mm/yy" or ISO) as a literal; Null when
// the text is blank; nullopt when it is not a date.
std::optional<QString> LiteralFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return u"Null"_s;
    for (const QString& f : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"dd/MM/yy"_s, u"d/M/yy"_s, u"yyyy-MM-dd"_s}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid()) {
            if (f.endsWith(u"yy"_s) && !f.endsWith(u"yyyy"_s) && d.year() < 1950)
                d = d.addYears(100);
            return DB_Dll::Comillas(d.toString(u"yyyy-MM-dd"_s));
        }
    }
    return std::nullopt;
}

}  // namespace

void FrmTarmenoSuper::GrabarArticulo()
{
    mError = false;
    mSentencias.clear();
    // The bound column of the box the save handles, named by the message
    // of a failed step: the code box until the item's boxes are collected.
    QString campoActual = Controles::DataField(txtFields[0]);
    PasosGrabacion paso(*this, [&] { return campoActual; });
    bool salir = false;   // a failure the data layer already reported

    QString codigo, clave;
    if (!paso([&] {
            codigo = Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25);
            clave = u" WHERE LTRIM(RTRIM(IDARTICULO)) = "_s + DB_Dll::Comillas(codigo.trimmed());
        }))
        return;
    if (codigo.trimmed().isEmpty()) {
        operador().msgBox(u"Debe informar el codigo"_s, Msg::Information, u"ATENCION"_s);
        mError = true;
        return;
    }
    DB_Dll& db = ModGlobal::gDB();

    if (mBaja) {
        if (!paso([&] {
                AdoRecordset mov;
                db.AbrirRecordset(u"SELECT TOP 1 IDARTICULO FROM V_MV_STOCK"_s + clave, mov);
                // Only a read that answered, and found no movement, lets the
                // row go: a look-up that failed (reported by the data layer)
                // deletes nothing and keeps the item in the window.
                if (!mov.isOpen()) {
                    salir = true;
                    return;
                }
                if (!mov.EOF_())
                    mSentencias << u"UPDATE "_s + mTabla + u" SET Suspendido = 1"_s + clave;
                else
                    mSentencias << u"DELETE FROM "_s + mTabla + clave;
            }))
            return;
        if (salir) {
            mError = true;
            return;
        }
    } else {
        // The columns of the item table, from a fresh read of its first row.
        QHash<QString, int> tipos;
        bool actualiza = false;
        if (!paso([&] {
                AdoRecordset cols;
                db.AbrirRecordset(u"SELECT TOP 1 * FROM "_s + mTabla, cols);
                if (!cols.isOpen()) {
                    salir = true;
                    return;
                }
                for (int i = 0; i < cols.fieldCount(); ++i)
                    tipos.insert(cols.Fields(i).Name.toUpper(), cols.Fields(i).Type);
                AdoRecordset existe;
                db.AbrirRecordset(u"SELECT TOP 1 IDARTICULO FROM "_s + mTabla + clave, existe);
                actualiza = mModificacion || (existe.isOpen() && !existe.EOF_());
            }))
            return;
        if (salir) {
            mError = true;
            return;
        }
        // An update of the item shown writes only what was changed on it.
        const bool soloCambios = actualiza && mHayMostrado;

        QStringList nombres, valores;
        QSet<QString> vistos;
        auto agrega = [&](const QString& columna, const QString& literal) {
            const QString k = columna.toUpper();
            if (vistos.contains(k) || k == u"IDARTICULO"_s)
                return;
            vistos.insert(k);
            nombres << columna;
            valores << literal;
        };
        auto cajas = [&](QLineEdit* t) {
            const QString df = Controles::DataField(t);
            const auto tipo = tipos.find(df.toUpper());
            if (tipo == tipos.end())
                return;
            const QString texto = t->text();
            if (soloCambios && mMostrado.value(t) == texto)
                return;
            if (EsFecha(*tipo)) {
                const auto lit = LiteralFecha(texto);
                // A text that is no date cannot go into a date column: the
                // save's error message names the column.
                if (!lit) {
                    t->setFocus();
                    throw AdoException(kErrorConversion,
                                       u"La aplicación usa un valor de tipo incorrecto para la operación actual."_s);
                }
                agrega(df, *lit);
            } else if (EsTexto(*tipo)) {
                QString valor = texto;
                if (EsCajaDeCodigo(t))
                    valor = EsAnchoFijo(*tipo) && t->maxLength() > 0 && t->maxLength() <= 25
                                ? Utilidades::FormateaCodigo(texto.trimmed(), t->maxLength())
                                : texto.trimmed();
                agrega(df, texto.trimmed().isEmpty() ? u"Null"_s : DB_Dll::Comillas(valor));
            } else if (*tipo == AdoType::Boolean) {
                agrega(df, Utilidades::TextoACur(texto).toDouble() != 0 ? u"1"_s : u"0"_s);
            } else {
                agrega(df, texto.trimmed().isEmpty() ? u"Null"_s : Utilidades::TextoACur(texto).toString());
            }
        };
        for (QLineEdit* t : txtFields) {
            if (!t)
                continue;
            campoActual = Controles::DataField(t);
            if (!paso([&] { cajas(t); }))
                return;
        }
        // A supplier code changed since the item was shown reaches every
        // supplier cost list of the item.
        if (const QLineEdit* prov = Txt(u"CodigoArtProveedor"_s)) {
            if (!paso([&] {
                    if (ProveedorArticulo::CambioCodigo(prov->text(), mCodigoArtProveedorOriginal))
                        mSentencias << UpdatearListasP(codigo, prov->text().trimmed());
                }))
                return;
        }
        if (!paso([&] {
                for (QLineEdit* t : TxtCoeficiente)
                    if (t)
                        cajas(t);
                for (QLineEdit* t : txtCoefEAN)
                    if (t)
                        cajas(t);
                for (QCheckBox* k : ChkFields)
                    if (k && tipos.contains(Controles::DataField(k).toUpper())
                        && !(soloCambios && mMostrado.value(k) == (k->isChecked() ? u"1"_s : u"0"_s)))
                        agrega(Controles::DataField(k), k->isChecked() ? u"1"_s : u"0"_s);
            }))
            return;
        // The site's own columns, from the custom-field grid.
        if (!paso([&] {
                for (int f = 1; f < MSFlexGrid5->Rows(); ++f) {
                    const QString columna = u"P_"_s + MSFlexGrid5->TextMatrix(f, 0).trimmed();
                    const auto tipo = tipos.find(columna.toUpper());
                    if (tipo == tipos.end())
                        continue;
                    const QString texto = MSFlexGrid5->TextMatrix(f, 1);
                    if (soloCambios && f - 1 < mMostradoPersonalizados.size() && mMostradoPersonalizados[f - 1] == texto)
                        continue;
                    std::optional<QString> literal;
                    if (EsFecha(*tipo))
                        literal = LiteralFecha(texto);
                    else if (EsTexto(*tipo))
                        literal = texto.trimmed().isEmpty() ? u"Null"_s : DB_Dll::Comillas(texto);
                    else if (texto.trimmed().isEmpty())
                        literal = u"Null"_s;
                    else if (Utilidades::EsNumerico(texto.trimmed()))
                        literal = *tipo == AdoType::Boolean
                                      ? (Utilidades::TextoACur(texto).toDouble() != 0 ? u"1"_s : u"0"_s)
                                      : Utilidades::TextoACur(texto).toString();
                    if (!literal) {
                        operador().msgBox(u"El valor \"%1\" no corresponde al campo %2."_s.arg(
                                              texto.trimmed(), MSFlexGrid5->TextMatrix(f, 0)),
                                          Msg::Exclamation, Programa::titulo());
                        salir = true;
                        return;
                    }
                    agrega(columna, *literal);
                }
            }))
            return;
        if (salir) {
            mError = true;
            return;
        }
        if (!paso([&] {
                // The TA_MONEDAS code of the chosen currency; none while the
                // currency selector is off.
                const int moneda = CmbMoneda->currentIndex();
                if (tipos.contains(u"MONEDA"_s) && !CmbMoneda->isHidden() && moneda >= 0
                    && moneda < mMonedaCodigos.size() && !(soloCambios && moneda == mMostradoMoneda))
                    agrega(u"Moneda"_s,
                           DB_Dll::Comillas(Utilidades::FormateaCodigo(mMonedaCodigos[moneda].trimmed(), 4)));
                if (mImagenModificada && tipos.contains(u"MODIFICOIMAGEN"_s))
                    agrega(u"ModificoImagen"_s, u"1"_s);

                if (tipos.contains(u"USUARIO"_s))
                    agrega(u"Usuario"_s, DB_Dll::Comillas(ModGlobal::gUsuarioLogeado));
                if (actualiza) {
                    if (nombres.isEmpty()) {
                        nombres << u"IDARTICULO"_s;   // nothing changed: the statement stays valid
                        valores << u"IDARTICULO"_s;
                    }
                    QStringList pares;
                    for (int i = 0; i < nombres.size(); ++i)
                        pares << nombres[i] + u" = "_s + valores[i];
                    mSentencias << u"UPDATE "_s + mTabla + u" SET "_s + pares.join(u", "_s) + clave;
                } else {
                    if (tipos.contains(u"FHALTA"_s))
                        agrega(u"FhAlta"_s, u"GETDATE()"_s);
                    mSentencias << u"INSERT INTO "_s + mTabla + u" (IDARTICULO, "_s + nombres.join(u", "_s)
                                       + u") VALUES ("_s + DB_Dll::Comillas(codigo) + u", "_s
                                       + valores.join(u", "_s) + u")"_s;
                }
            }))
            return;
        // The unit equivalences (and, for a new item or a changed unit, the
        // general ones of its unit), then the supplies and tasks as the
        // grids hold them: the same list, the same transaction.
        if (!paso([&] {
                // The text of the box bound to `campo` (units and coefficients).
                auto texto = [this](const char* campo) {
                    const QString df = QString::fromLatin1(campo);
                    for (std::span<QLineEdit* const> cajas : {std::span<QLineEdit* const>(txtFields),
                                                               std::span<QLineEdit* const>(TxtCoeficiente),
                                                               std::span<QLineEdit* const>(txtCoefEAN)})
                        for (const QLineEdit* t : cajas)
                            if (t && Controles::DataField(t).compare(df, Qt::CaseInsensitive) == 0)
                                return t->text();
                    return QString();
                };
                EquivalenciasGrabacion::Unidades u;
                u.codigo = codigo;
                u.unidad = texto("IdUnidad");
                for (size_t i = 0; i < EquivalenciasGrabacion::kOtrasUnidades.size(); ++i)
                    u.otras[i] = {texto(EquivalenciasGrabacion::kOtrasUnidades[i].unidad),
                                  texto(EquivalenciasGrabacion::kOtrasUnidades[i].coeficiente)};
                mSentencias << EquivalenciasGrabacion::Sentencias(u);
                if (actualiza)
                    EquivalenciasGrabacion::CambioUnidad(*this, u.unidad);
                else
                    mCambioUnidad = false;
                if ((!actualiza || mCambioUnidad) && !u.unidad.trimmed().isEmpty())
                    mSentencias << EquivalenciasGrabacion::CopiaGenerales(codigo, u.unidad);
                mSentencias << InsumosGrabacion::Sentencias(codigo, *MSFlexGrid2, *MSFlexGrid4);
            }))
            return;
    }

    // The list memberships follow the ticks of the tab "Listas".
    if (!mBaja)
        mSentencias << SentenciasListas();

    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    if (!paso([&] { ModGlobal::GActualizarDatoScript(mSentencias, error, nativo, false, false, lote, mensaje, true); }))
        return;
    // An error the operator chose to ignore still marks the save as failed,
    // although the statements ran.
    mError = error || paso.fallo();
    if (error) {
        // A key met twice: the window keeps what was typed.
        if (nativo == 2627)
            mCodigoDuplicado = true;
        if (mBaja)
            paso([&] { Inicializa(); });
        return;
    }
    // The points of sale and the company group repeat the saved item.
    if (!paso([&] { ModGruposEmp::EjecutaGEmpresas(u"V_TARMENO"_s, lote); }))
        return;
    // The pictures removed with "Quitar" go once the item is saved.
    if (!paso([&] { mBorradoImagen.Aplica(); }))
        return;
    if (mBaja)
        paso([&] { Inicializa(); });
}

void FrmTarmenoSuper::RecuerdaMostrado(bool moneda)
{
    mMostrado.clear();
    auto recuerda = [this](const auto& cajas) {
        for (QLineEdit* t : cajas)
            if (t)
                mMostrado.insert(t, t->text());
    };
    recuerda(txtFields);
    recuerda(TxtCoeficiente);
    recuerda(txtCoefEAN);
    for (QCheckBox* k : ChkFields)
        if (k)
            mMostrado.insert(k, k->isChecked() ? u"1"_s : u"0"_s);
    mMostradoPersonalizados.clear();
    for (int f = 1; f < MSFlexGrid5->Rows(); ++f)
        mMostradoPersonalizados << MSFlexGrid5->TextMatrix(f, 1);
    if (moneda)
        mMostradoMoneda = CmbMoneda->currentIndex();
    mHayMostrado = true;
}
