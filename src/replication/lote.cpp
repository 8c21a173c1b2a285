// A bulk run's rows repeated on the targets as one batch each.
#include "replication/lote.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <exception>
#include <memory>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_db.h"
#include "data/preparada.h"
#include "data/transaccion.h"
#include "platform/currency.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "replication/interno.h"
#include "replication/modgruposemp.h"
#include "ui/dll_display.h"

namespace ModGruposEmp {

namespace {

// Gathers the rows a bulk run writes, and the deletions of items, and delivers them to each
// replication target as one batch. Rows enter through Agrega or AgregaBaja and are grouped in
// partes_ by table, keys and form; guarda splits them by target and stores each share as a JSON
// text in AUX_REPLICACION, and Envia serves the targets. The text holds keys, not values:
// EntregaLote reads the office's rows again when it delivers, in one transaction on the target.
// g_lote points to the collecting LoteCorrida, to which nested ones pass their rows; a TramoLote
// left unconfirmed takes its section's rows back out.
LoteCorrida* g_lote = nullptr;

// Keys compare as the server compares them: case and trailing blanks
// ignored.
QString normalLote(const QString& v) { return v.trimmed().toUpper(); }

// One text for a whole key, used both to drop repeats and to match the office's rows with those
// asked for. The separator after each value keeps neighbouring values apart: ("AB", "C") and ("A",
// "BC") give different texts, which plain joining would not.
QString normalFilaLote(const QStringList& valores)
{
    QString k;
    for (const QString& v : valores) {
        k += normalLote(v);
        k += QChar(0x1f);
    }
    return k;
}

// Compares whole names without regard to case, since the two databases may spell the same column
// differently.
bool nombreEnLote(const QString& nombre, std::initializer_list<const char*> lista)
{
    for (const char* n : lista)
        if (nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool enteroLote(int t)
{
    return t == AdoType::SmallInt || t == AdoType::Integer || t == AdoType::TinyInt || t == AdoType::UnsignedTinyInt
        || t == AdoType::BigInt;
}

bool exactoLote(int t) { return t == AdoType::Currency || t == AdoType::Decimal || t == AdoType::Numeric; }

bool fechaLote(int t)
{
    return t == AdoType::Date || t == AdoType::DBDate || t == AdoType::DBTimeStamp || t == AdoType::DBTime;
}

// A stored value as it is bound on the target: the office's value in the
// form the row replication writes it (money exact, Booleans 1/0, dates as
// instants).
QVariant ligadoLote(AdoField& f)
{
    const QVariant v = f.Value();
    // NULL is settled before the type is looked at, so that no branch below can turn it into 0 or
    // a blank text.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int t = f.Type;
    if (t == AdoType::Boolean) {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        // A Boolean held as text: blank counts as 0 without asking TextoABool, anything else
        // becomes 1 or 0.
        QString texto = v.toString().trimmed();
        return texto.isEmpty() ? 0 : (ModGlobal::TextoABool(texto, true) ? 1 : 0);
    }
    if (enteroLote(t)) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // A value that does not convert as a whole number, such as the text "12.0", goes through
        // LeeNumero rather than being sent as the 0 that the failed conversion gives.
        return ok ? QVariant(n) : QVariant(DB_Dll::LeeNumero(v.toString()));
    }
    // Money and decimals travel as the text of Moneda(), not through a double, whose binary
    // fraction cannot hold an amount such as 0.10 exactly.
    if (exactoLote(t))
        return f.Moneda().toString();
    if (t == AdoType::Double || t == AdoType::Single) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : DB_Dll::LeeNumero(v.toString());
    }
    if (fechaLote(t)) {
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return v;
        // A date held as text is bound as an instant when it can be read; one that cannot be read
        // falls through to the last line and goes as its text.
        const QDateTime d = sqlDateTimeFromText(v.toString().trimmed());
        if (d.isValid())
            return d;
    }
    return v.toString();
}

// A column's name in a statement that skips the rewriter: quoted (a name
// that is a word of the engine's SQL stays a name), and on the server
// engine in the small letters its unquoted names were made with.
QString columnaLote(const AdoConnection& cn, const QString& nombre)
{
    return QLatin1Char('"') + (cn.engine() == Engine::PostgreSQL ? nombre.toLower() : nombre) + QLatin1Char('"');
}

// One table's rows on the connected target, inside its transaction.
void entregaParteLote(const ParteLote& p, const QString& mascara, AdoConnection& origen, AdoConnection& destino,
                      std::vector<std::unique_ptr<SentenciaPreparada>>& vivas)
{
    // Without key columns the conditions below would have nothing after WHERE, and front() needs
    // at least one key.
    if (p.filas.empty() || p.claves.isEmpty())
        return;
    // Deletions end here: they use only the first key column and the first value of each row, and
    // return before the target's mask is looked at.
    if (p.forma != FormaLote::Fila) {
        // an item's deletion: whatever the office holds now
        const QString columna = columnaLote(destino, p.claves.front());
        // Borra removes the rows whose column holds the value; Libera keeps those rows and only
        // empties the column. One prepared statement serves all the values of the part.
        vivas.push_back(std::make_unique<SentenciaPreparada>(
            destino, p.forma == FormaLote::Borra
                         ? QStringLiteral("DELETE FROM ") + p.tabla + QStringLiteral(" WHERE ") + columna
                               + QStringLiteral(" = ?")
                         : QStringLiteral("UPDATE ") + p.tabla + QStringLiteral(" SET ") + columna
                               + QStringLiteral(" = NULL WHERE ") + columna + QStringLiteral(" = ?")));
        SentenciaPreparada& s = *vivas.back();
        for (const QStringList& f : p.filas)
            s.Ejecuta({f.value(0)});
        return;
    }
    // Positions 0, 1 and 2 of the mask govern inserting, updating and deleting. An operation that
    // is not allowed leaves its statement pointer null below, and each use tests for that.
    const bool inserta = MascaraPermite(mascara, 0), actualiza = MascaraPermite(mascara, 1),
               borra = MascaraPermite(mascara, 2);
    // The target's columns, as it spells them.
    QHash<QString, QString> enDestino;
    {
        // The condition is never true, so the read brings the column list and no rows. The map
        // goes from the name in capitals to the target's own spelling; a column missing from it is
        // one the target does not have.
        AdoRecordset rs;
        destino.Execute(QStringLiteral("SELECT * FROM ") + p.tabla + QStringLiteral(" WHERE 1 = 0"), nullptr, &rs);
        for (int i = 0; i < rs.fieldCount(); ++i)
            enDestino.insert(rs.Fields(i).Name.toUpper(), rs.Fields(i).Name);
    }
    QStringList condicion;
    for (const QString& c : p.claves) {
        const QString n = enDestino.value(c.toUpper());
        // Leaving the key out instead would loosen the WHERE, and an UPDATE or DELETE would then
        // reach rows the run never named. The exception stops the whole batch for this target.
        if (n.isEmpty())
            throw AdoException(AdoErr::Unspecified, QStringLiteral("La tabla ") + p.tabla + QStringLiteral(" del destino no tiene la columna ") + c);
        condicion << columnaLote(destino, n) + QStringLiteral(" = ?");
    }
    const QString donde = QStringLiteral(" WHERE ") + condicion.join(QStringLiteral(" AND "));

    // The rows in the order given, gathered by their first key so that the
    // office's rows are read a block of first keys at a time.
    QStringList primeras;
    // Positions in p.filas by normalised first key; primeras keeps the order of first appearance,
    // which the hash does not. Rows (A1, 1), (B2, 1) and (a1, 2) give primeras A1, B2 and the
    // positions A1: 0, 2 and B2: 1.
    QHash<QString, std::vector<int>> porPrimera;
    for (int i = 0; i < int(p.filas.size()); ++i) {
        const QString k = normalLote(p.filas[size_t(i)].value(0));
        auto it = porPrimera.find(k);
        if (it == porPrimera.end()) {
            primeras << k;
            porPrimera.insert(k, {i});
        } else {
            it->push_back(i);
        }
    }

    // (kept by the caller until its transaction is over: a statement the
    // server engine prepared is released on a usable connection only)
    SentenciaPreparada *upd = nullptr, *ins = nullptr, *del = nullptr, *hay = nullptr;
    // vivas owns each statement through a pointer, so the raw pointers handed out here stay good
    // when the vector grows.
    auto prepara = [&](const QString& sql) {
        vivas.push_back(std::make_unique<SentenciaPreparada>(destino, sql));
        return vivas.back().get();
    };
    // Field positions in the office's recordsets, in the order of the question marks they fill.
    // colsUpd and colsClave refer to the block read; colsIns refers to a read of whole rows, which
    // is the block read itself only when the part names no columns.
    std::vector<int> colsUpd, colsIns, colsClave;
    // Tells whether the target has the key when there is no UPDATE whose count would say it.
    if (inserta)
        hay = prepara(QStringLiteral("SELECT 1 FROM ") + p.tabla + donde);
    if (borra)
        del = prepara(QStringLiteral("DELETE FROM ") + p.tabla + donde);
    // The INSERT, from a read of whole rows: the columns both databases
    // have, less those the row replication never carries.
    auto preparaInsercion = [&](AdoRecordset& rs) {
        // Does its work once: the positions it records serve every later whole-row read too, as
        // they all run SELECT * on the same table.
        if (ins || !inserta)
            return;
        QStringList nombres, marcas;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString nombre = rs.Fields(i).Name;
            const QString propio = enDestino.value(nombre.toUpper());
            if (propio.isEmpty() || nombreEnLote(nombre, {"ID", "IMAGEN", "IMAGE", "TRANSMISION", "RECEPCION", "OBSERVACIONES"}))
                continue;
            colsIns.push_back(i);
            nombres << columnaLote(destino, propio);
            marcas << QStringLiteral("?");
        }
        if (!nombres.isEmpty())
            ins = prepara(QStringLiteral("INSERT INTO ") + p.tabla + QStringLiteral(" (") + nombres.join(QStringLiteral(", "))
                          + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    };
    auto valoresInsercion = [&](AdoRecordset& rs) {
        QVariantList vi;
        for (int c : colsIns)
            vi << ligadoLote(rs.Fields(c));
        return vi;
    };
    // A run that names the columns it wrote reads and sends only those;
    // a row the target lacks is then read whole.
    const bool estrecha = !p.columnas.isEmpty();
    // Reads every column of one key from the office, for a part that names its columns. The INSERT
    // is prepared from the first such read, so a run whose rows all exist on the target never
    // prepares it.
    auto completas = [&](const QStringList& clave) {
        QStringList terminos;
        for (int j = 0; j < p.claves.size(); ++j)
            terminos << p.claves[j] + QStringLiteral(" = ") + DB_Dll::Comillas(clave.value(j));
        AdoRecordset rs;
        origen.Execute(QStringLiteral("SELECT * FROM ") + p.tabla + QStringLiteral(" WHERE ")
                           + terminos.join(QStringLiteral(" AND ")),
                       nullptr, &rs);
        preparaInsercion(rs);
        std::vector<QVariantList> out;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            out.push_back(valoresInsercion(rs));
        return out;
    };
    // The key columns always go in, since the rows read are matched by them, and a column named
    // twice is read once: keys CODIGO, LISTA with columns Precio, codigo give "CODIGO, LISTA,
    // Precio".
    QString lista = QStringLiteral("*");
    if (estrecha) {
        QStringList c = p.claves;
        for (const QString& x : p.columnas)
            if (!c.contains(x, Qt::CaseInsensitive))
                c << x;
        lista = c.join(QStringLiteral(", "));
    }
    bool preparadas = false;
    constexpr int kPorLectura = 500;
    // Limits the length of each IN list: 1200 distinct first keys take three reads, of 500, 500
    // and 200.
    for (qsizetype b = 0; b < primeras.size(); b += kPorLectura) {
        const QStringList bloque = primeras.mid(b, kPorLectura);
        QStringList en;
        // The value is quoted as the run gave it, taken from the first row with that key, not in
        // its normalised form.
        for (const QString& k : bloque)
            en << DB_Dll::Comillas(p.filas[size_t(porPrimera.value(k).front())].value(0));
        // The read filters by the first key alone, so with a key of several columns it can bring
        // rows the run did not write. They do no harm: only the rows listed in p.filas are looked
        // up and sent.
        AdoRecordset rs;
        origen.Execute(QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + p.tabla + QStringLiteral(" WHERE ")
                           + p.claves.front() + QStringLiteral(" IN (") + en.join(QStringLiteral(", ")) + QLatin1Char(')'),
                       nullptr, &rs);
        // The positions found in the first block hold for the rest, because every block runs the
        // same SELECT with another IN list.
        if (!preparadas) {
            // The UPDATE, once: every column read that the target has,
            // less the keys and those the row replication never sets.
            QStringList setUpd;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QString nombre = rs.Fields(i).Name;
                const QString propio = enDestino.value(nombre.toUpper());
                int clave = -1;
                for (int j = 0; j < p.claves.size(); ++j)
                    if (p.claves[j].compare(nombre, Qt::CaseInsensitive) == 0)
                        clave = j;
                // colsClave[j] is the field that holds key j, whatever the order of the table's
                // columns. With keys CODIGO, LISTA, where LISTA is field 2 and CODIGO field 5, it
                // becomes {-1, 2} and then {5, 2}.
                if (clave >= 0) {
                    if (colsClave.size() <= size_t(clave))
                        colsClave.resize(size_t(clave) + 1, -1);
                    colsClave[size_t(clave)] = i;
                }
                if (propio.isEmpty())
                    continue;
                // This list is not the one of the INSERT: DescripcionAdicional is inserted but not
                // updated, while IMAGEN, TRANSMISION and RECEPCION are updated but not inserted. A
                // change to one list does not carry over to the other.
                if (clave < 0 && !nombreEnLote(nombre, {"ID", "IMAGE", "OBSERVACIONES", "DescripcionAdicional"})) {
                    colsUpd.push_back(i);
                    setUpd << columnaLote(destino, propio) + QStringLiteral(" = ?");
                }
            }
            // A -1 left in place would be used as a field number when the rows are read below.
            if (colsClave.size() != size_t(p.claves.size())
                || std::find(colsClave.begin(), colsClave.end(), -1) != colsClave.end())
                throw AdoException(AdoErr::Unspecified,
                                   QStringLiteral("La tabla ") + p.tabla + QStringLiteral(" no tiene sus columnas clave"));
            // The marks of the SET come first and those of the WHERE after them, so the values
            // must be bound as the update values followed by the key. With no column to set, upd
            // stays null and hay answers instead.
            if (actualiza && !setUpd.isEmpty())
                upd = prepara(QStringLiteral("UPDATE ") + p.tabla + QStringLiteral(" SET ")
                              + setUpd.join(QStringLiteral(", ")) + donde);
            if (!estrecha)
                preparaInsercion(rs);
            preparadas = true;
        }
        // The office's rows of the block, by key, with their values bound.
        QHash<QString, std::vector<std::pair<QVariantList, QVariantList>>> locales;
        // A key may gather several office rows, hence a list for each. The first half of each pair
        // feeds the UPDATE and the second the INSERT; the second stays empty when only the named
        // columns were read.
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList clave;
            for (int c : colsClave)
                clave << Utilidades::ValorCampoTexto(rs.Fields(c).Value());
            QVariantList vu;
            for (int c : colsUpd)
                vu << ligadoLote(rs.Fields(c));
            locales[normalFilaLote(clave)].emplace_back(std::move(vu), estrecha ? QVariantList() : valoresInsercion(rs));
        }
        for (const QString& primera : bloque) {
            for (int i : porPrimera.value(primera)) {
                const QStringList& clave = p.filas[size_t(i)];
                QVariantList cv;
                for (const QString& v : clave)
                    cv << v;
                const auto it = locales.constFind(normalFilaLote(clave));
                const size_t n = it == locales.constEnd() ? 0 : it->size();
                // the office's whole rows of the key, for an INSERT
                auto filas = [&] {
                    // The pairs hold no insert values in this mode, so the key's whole rows are
                    // fetched now, and only for the keys that need them.
                    if (estrecha)
                        return completas(clave);
                    std::vector<QVariantList> out;
                    for (const auto& f : *it)
                        out.push_back(f.second);
                    return out;
                };
                if (n == 0) {
                    // gone from the office: gone from the target
                    if (del)
                        del->Ejecuta(cv);
                    // With or without permission to delete, nothing more can be done for a key the
                    // office no longer has.
                    continue;
                }
                long hecho = 0;
                // With one office row the count decides. 1 means the target's row is updated; 0
                // means it is missing and gets inserted; 3, say, means the key names three rows
                // there, which are deleted and replaced by the office's one. When hay stands in
                // for the UPDATE, a row that exists is left as it is.
                if (n == 1) {
                    if (upd)
                        hecho = upd->Ejecuta(it->front().first + cv);
                    else if (hay)
                        hecho = hay->Valor(cv).isNull() ? 0 : 1;
                    if (hecho == 1 || !inserta)
                        continue;
                }
                // missing there, or a key that names several rows: the
                // target takes the office's rows of the key
                if (hecho > 0 || n > 1) {
                    // Without permission to delete nothing is inserted either, since the office's
                    // rows would then stand beside those the target already has under the key.
                    if (!del)
                        continue;
                    del->Ejecuta(cv);
                }
                for (const QVariantList& v : filas())
                    if (ins)
                        ins->Ejecuta(v);
            }
        }
    }
}

// Counts rows over all the parts, so an item written in two tables counts twice.
long cuentaLote(const std::vector<ParteLote>& partes)
{
    long n = 0;
    for (const ParteLote& p : partes)
        n += long(p.filas.size());
    return n;
}

// The count as the operator reads it, with the locale's digit grouping from two rows up.
QString filasTextoLote(long n)
{
    return n == 1 ? QStringLiteral("1 fila") : QLocale().toString(qlonglong(n)) + QStringLiteral(" filas");
}

}  // namespace

// Writes the parts as a compact JSON array with one object per part. "forma" and "familia" are
// added only for deletions: B deletes, N empties the column. Any change here must be matched in
// LeeLote, which may meet texts stored by an earlier run.
QString TextoLote(const std::vector<ParteLote>& partes)
{
    QJsonArray a;
    for (const ParteLote& p : partes) {
        QJsonArray filas;
        for (const QStringList& f : p.filas)
            filas.append(QJsonArray::fromStringList(f));
        QJsonObject o{{QStringLiteral("tabla"), p.tabla},
                      {QStringLiteral("claves"), QJsonArray::fromStringList(p.claves)},
                      {QStringLiteral("columnas"), QJsonArray::fromStringList(p.columnas)},
                      {QStringLiteral("filas"), filas}};
        if (p.forma != FormaLote::Fila) {
            o.insert(QStringLiteral("forma"), p.forma == FormaLote::Borra ? QStringLiteral("B") : QStringLiteral("N"));
            o.insert(QStringLiteral("familia"), p.familia);
        }
        a.append(o);
    }
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The reverse of TextoLote. A part without "forma" is one of plain rows, and a text that is not a
// JSON array gives no parts.
std::vector<ParteLote> LeeLote(const QString& texto)
{
    std::vector<ParteLote> out;
    const QJsonArray a = QJsonDocument::fromJson(texto.toUtf8()).array();
    for (const QJsonValue& v : a) {
        const QJsonObject o = v.toObject();
        ParteLote p;
        p.tabla = o.value(QStringLiteral("tabla")).toString();
        for (const QJsonValue& c : o.value(QStringLiteral("claves")).toArray())
            p.claves << c.toString();
        for (const QJsonValue& c : o.value(QStringLiteral("columnas")).toArray())
            p.columnas << c.toString();
        const QString forma = o.value(QStringLiteral("forma")).toString();
        p.forma = forma == QLatin1String("B")   ? FormaLote::Borra
                : forma == QLatin1String("N") ? FormaLote::Libera
                                              : FormaLote::Fila;
        p.familia = o.value(QStringLiteral("familia")).toString();
        for (const QJsonValue& f : o.value(QStringLiteral("filas")).toArray()) {
            QStringList fila;
            for (const QJsonValue& x : f.toArray())
                fila << x.toString();
            p.filas.push_back(std::move(fila));
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Delivers one stored batch on the connection gDBDestino already has. Plain rows are sent with the
// values the office holds now, not those of the time the run wrote them, so a batch that waited
// still leaves the target up to date. All the parts share one transaction: a failure in the last
// table also undoes the first.
bool EntregaLote(const Trabajo& t, const Destino& d, QString& error, long& nativo)
{
    const std::vector<ParteLote> partes = LeeLote(t.script);
    DB_Dll& db = gDBDestino();
    AdoConnection& destino = db.gCnn();
    // Declared outside the try so that the statements outlive tx: when an exception leaves the
    // block the transaction ends first, and the statements are released afterwards.
    std::vector<std::unique_ptr<SentenciaPreparada>> vivas;
    try {
        Transaccion tx(destino);
        for (const ParteLote& p : partes)
            entregaParteLote(p, d.mascara, ModGlobal::gDB().gCnn(), destino, vivas);
        tx.Confirmar();
        destino.Errors().clear();
        return true;
    } catch (const ProgramaTerminado&) {
        // The end of the program is not a refusal by the target, so it must not be reported as
        // one.
        throw;
    } catch (const std::exception& e) {
        error = SinClave(ModGlobal::DescripcionError(e), db);
        // Has to be read before the list is cleared. It is 0 when the failure left nothing in the
        // target's error list.
        nativo = destino.Errors().empty() ? 0 : destino.Errors().front().nativeError;
        destino.Errors().clear();
        ModGlobal::AnotaError(5, QStringLiteral("Lote de ") + t.tabla + QStringLiteral(" no entregado a ") + d.codigo.trimmed()
                                     + QStringLiteral(": ") + error,
                              QStringLiteral("EntregaLote"));
        return false;
    }
}

// One target's share of the run as Envia needs it. id and claveEnvio together find its record in
// AUX_REPLICACION; an id of 0 means the share exists only in memory. punto is a copy of its own,
// so that d.punto can point into this object while the target is served.
struct LoteCorrida::Guardado {
    PuntoVenta punto;
    Destino d;
    qlonglong id = 0;
    QString claveEnvio;
    long filas = 0;
    std::vector<ParteLote> partes;   // as kept: what a piece the office could not keep carries
};

namespace {

// A target with the parts it takes, before they are stored; repartoLote makes none without parts.
struct Envio {
    Destino d;
    PuntoVenta punto;
    std::vector<ParteLote> partes;
};

// The run's rows split by target: each point of sale listed, and the
// company group, with the parts whose families it takes.
std::vector<Envio> repartoLote(const std::vector<ParteLote>& partes)
{
    // Rows go to the points of sale in use; an item's deletion to every
    // point listed, as its script did.
    const bool hayBajas =
        std::any_of(partes.begin(), partes.end(), [](const ParteLote& p) { return p.forma != FormaLote::Fila; });
    const std::vector<PuntoVenta> enUso = LeePuntosVenta(Replicacion::Fila);
    const std::vector<PuntoVenta> puntos = hayBajas ? LeePuntosVenta(Replicacion::Script) : enUso;
    std::vector<Envio> envios;
    for (const PuntoVenta& p : puntos) {
        // Matters only when there are deletions, as puntos is then the wider list: a point found
        // in it but not in enUso gets the deletions and none of the rows.
        const bool usado = std::any_of(enUso.begin(), enUso.end(),
                                       [&](const PuntoVenta& u) { return u.codigo.trimmed() == p.codigo.trimmed(); });
        Envio e;
        e.punto = p;
        e.d.codigo = p.codigo;
        for (const ParteLote& parte : partes) {
            bool toma = false;
            if (parte.forma != FormaLote::Fila) {
                // A deletion is judged by the family its caller named, not by its table. A family
                // that is unknown, or excepted at this point, keeps the part from it.
                const auto familia = FamiliaTabla(parte.familia, Replicacion::Script);
                toma = familia && !p.exceptuadas.contains(familia->excepcion);
            } else if (usado) {
                const auto familia = FamiliaTabla(parte.tabla, Replicacion::Fila);
                // A table that belongs to no family goes nowhere, except TA_CONFIGURACION, which
                // every point in use receives.
                toma = familia ? !p.exceptuadas.contains(familia->excepcion)
                               : parte.tabla.compare(QLatin1String("TA_CONFIGURACION"), Qt::CaseInsensitive) == 0;
            }
            if (toma)
                e.partes.push_back(parte);
        }
        if (!e.partes.empty())
            envios.push_back(std::move(e));
    }
    // The company group has its own test for tables and takes its mask from its settings; the
    // points of sale keep the default "111" of Destino.
    Envio e;
    for (const ParteLote& parte : partes)
        if (TablaReplicaGrupo(parte.forma != FormaLote::Fila ? parte.familia : parte.tabla))
            e.partes.push_back(parte);
    if (!e.partes.empty()) {
        e.d.codigo = kDestinoGrupo;
        e.d.grupo = true;
        e.d.mascara = LeeAjustesGrupo().tipos;
        envios.push_back(std::move(e));
    }
    return envios;
}

// Needs at least one part, which repartoLote ensures. The piece bears the name of the first table
// only, while its script carries them all.
Trabajo trabajoLote(const std::vector<ParteLote>& partes)
{
    Trabajo t;
    t.tabla = partes.front().tabla;
    t.tipo = QStringLiteral("L");
    t.operacion = 2;
    t.script = TextoLote(partes);
    return t;
}

// Looks at the office's connection, not the target's: without it stored pieces can be neither read
// nor updated.
bool conexionPerdidaLote()
{
    const AdoConnection& cn = ModGlobal::gDB().gCnn();
    return cn.connectionLost() || !cn.isOpen();
}

// "al punto de venta A (0001), al punto de venta B (0002) y al grupo de
// empresas"
QString nombresDestinosLote(const QStringList& nombres)
{
    if (nombres.size() < 2)
        return nombres.join(QString());
    return nombres.mid(0, nombres.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + nombres.back();
}

}  // namespace

// The first object alive becomes the collector. One created while it lives leaves propio_ false,
// so a routine with its own LoteCorrida can run inside a larger run and add to the same batch.
LoteCorrida::LoteCorrida()
{
    if (!g_lote) {
        g_lote = this;
        propio_ = true;
    }
}

LoteCorrida::~LoteCorrida()
{
    if (!propio_)
        return;
    g_lote = nullptr;
    // what Guarda kept waits for the next replication of each target
    if ((partes_.empty() && guardados_.empty()) || std::uncaught_exceptions() > 0)
        return;
    // Reached when the caller did not send by itself: after an Envia both lists are empty and the
    // test above has returned. Nothing may escape from here, as an exception that leaves a
    // destructor ends the program.
    try {
        Envia();
    } catch (...) {
    }
}

LoteCorrida* LoteCorrida::Activo() { return g_lote; }

// Notes that the row with these key values was written; valores follows the order of claves. No
// columnas means that every column is to be sent.
void LoteCorrida::Agrega(const QString& tabla, const QStringList& claves, const QStringList& valores,
                         const QStringList& columnas)
{
    ParteLote m;
    m.tabla = tabla;
    m.claves = claves;
    m.columnas = columnas;
    agrega(m, valores);
}

// Notes a deletion by one column: libera empties that column in the target's rows instead of
// deleting them. familia, not the table, decides which targets receive it.
void LoteCorrida::AgregaBaja(const QString& tabla, const QString& columna, const QString& valor, const QString& familia,
                             bool libera)
{
    ParteLote m;
    m.tabla = tabla;
    m.claves = {columna};
    m.forma = libera ? FormaLote::Libera : FormaLote::Borra;
    m.familia = familia;
    agrega(m, {valor});
}

// Adds a row to the part with the same table, the same keys in the same order and the same form,
// or opens a new part. A nested object writes into the collector's lists, not its own.
void LoteCorrida::agrega(const ParteLote& m, const QStringList& valores)
{
    LoteCorrida* l = propio_ || !g_lote ? this : g_lote;
    size_t i = 0;
    for (; i < l->partes_.size(); ++i)
        if (l->partes_[i].tabla.compare(m.tabla, Qt::CaseInsensitive) == 0 && l->partes_[i].claves == m.claves
            && l->partes_[i].forma == m.forma)
            break;
    if (i == l->partes_.size()) {
        // partes_ and vistas_ run side by side: vistas_[i] holds the keys already listed in
        // partes_[i], so both must grow and shrink together.
        l->partes_.push_back(m);
        l->vistas_.emplace_back();
        l->sinGuardar_ = true;
    } else if (QStringList& c = l->partes_[i].columnas; !c.isEmpty()) {
        // every column as soon as one row asks for every column
        if (m.columnas.isEmpty() && !c.isEmpty()) {
            // An empty list stands for all the columns, and the branch is entered only with a
            // non-empty one, so a part widened here is never narrowed again.
            c.clear();
            l->sinGuardar_ = true;
        }
        for (const QString& x : m.columnas)
            if (!c.contains(x, Qt::CaseInsensitive)) {
                // The part's columns are the union of what its rows ask for: PRECIO1 from one row
                // and COSTO from another make both be read for every row. That is harmless, as the
                // office's current values are sent.
                c << x;
                l->sinGuardar_ = true;
            }
    }
    // A key listed once is enough, because delivery reads the row's latest state. The columns are
    // merged before this test so that a second mention of the same row can still add the ones it
    // wrote.
    const QString k = normalFilaLote(valores);
    if (l->vistas_[i].contains(k))
        return;
    l->vistas_[i].insert(k, true);
    l->partes_[i].filas.push_back(valores);
    l->sinGuardar_ = true;
}

// The count of this object's own lists; rows added through a nested object are counted in the
// collector.
long LoteCorrida::Filas() const { return cuentaLote(partes_); }

// When it is called within the run's own transaction, the pieces are stored or rolled back along
// with the rows they announce, which is what TramoLote counts on.
void LoteCorrida::Guarda()
{
    LoteCorrida* l = propio_ || !g_lote ? this : g_lote;
    l->guarda();
}

void LoteCorrida::guarda()
{
    // Repeated calls cost nothing while no row or column has been added since the last one.
    if (!sinGuardar_ || cuentaLote(partes_) == 0)
        return;
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    // One transaction for all the targets, so that either each of them has its piece stored or
    // none has.
    Transaccion tx(cn);
    for (Envio& e : repartoLote(partes_)) {
        Guardado* g = nullptr;
        for (const auto& x : guardados_)
            if (x->d.codigo.trimmed() == e.d.codigo.trimmed())
                g = x.get();
        const long n = cuentaLote(e.partes);
        Trabajo t = trabajoLote(e.partes);
        // the piece an earlier transaction of the run kept, still waiting:
        // it takes every row so far
        if (g && g->id > 0) {
            // The stored record is rewritten instead of adding another: after 100 rows and then
            // 150 more, one piece lists the 250. When it was already delivered or set aside no
            // record matches, cambiadas is not 1, and a new piece with all the rows is stored
            // below.
            long cambiadas = 0;
            cn.Execute(QStringLiteral("UPDATE AUX_REPLICACION SET TABLA = ") + DB_Dll::Comillas(t.tabla)
                           + QStringLiteral(", SCRIPT = ") + DB_Dll::Comillas(t.script)
                           + QStringLiteral(" WHERE ID = ") + QString::number(g->id)
                           + QStringLiteral(" AND CLAVE_ENVIO = ") + DB_Dll::Comillas(g->claveEnvio)
                           + QStringLiteral(" AND (APARTADO IS NULL OR APARTADO = 0)"),
                       &cambiadas);
            if (cambiadas == 1) {
                g->filas = n;
                g->partes = std::move(e.partes);
                continue;
            }
        }
        // A fresh key for each new piece. Later statements ask for the ID and this key together,
        // so a record that merely has the same ID is not taken for this one.
        t.claveEnvio = NuevaClaveEnvio();
        const qlonglong id = GuardaTrabajo(cn, e.d.codigo, t);
        if (!g) {
            guardados_.push_back(std::make_unique<Guardado>());
            g = guardados_.back().get();
        }
        g->id = id;
        g->claveEnvio = t.claveEnvio;
        g->punto = e.punto;
        g->d = e.d;
        g->filas = n;
        g->partes = std::move(e.partes);
    }
    tx.Confirmar();
    // Only after the commit: if storing fails the run still counts as unsaved, and the next guarda
    // or Envia tries again.
    sinGuardar_ = false;
}

// Marks where the collector's lists stand when a section of the run begins. Sizes are enough,
// since rows, parts and kept pieces are only added at the end.
TramoLote::TramoLote(LoteCorrida& lote) : lote_(LoteCorrida::Activo() ? LoteCorrida::Activo() : &lote)
{
    partes_ = lote_->partes_.size();
    for (const ParteLote& p : lote_->partes_)
        filas_.push_back(p.filas.size());
    guardados_ = lote_->guardados_.size();
}

// Undoes the section unless it was confirmed, so that rows whose writing was rolled back are not
// announced to the targets.
TramoLote::~TramoLote()
{
    if (confirmado_)
        return;
    LoteCorrida& l = *lote_;
    bool cambio = false;
    for (size_t i = 0; i < l.partes_.size(); ++i) {
        // Parts opened within the section keep nothing. If one part of 3 rows was marked and there
        // are now two, with 5 and 2 rows, the first goes back to 3 and the second is emptied here
        // and removed below.
        const size_t quedan = i < partes_ ? filas_[i] : 0;
        std::vector<QStringList>& filas = l.partes_[i].filas;
        // The keys must be forgotten before the rows are cut. If they stayed in vistas_, a later
        // attempt at the same row would pass for a repeat and never be sent.
        for (size_t j = quedan; j < filas.size(); ++j)
            l.vistas_[i].remove(normalFilaLote(filas[j]));
        if (filas.size() > quedan) {
            filas.resize(quedan);
            cambio = true;
        }
    }
    if (l.partes_.size() > partes_) {
        l.partes_.resize(partes_);
        l.vistas_.resize(partes_);
    }
    // a piece first kept in the rolled-back transaction is gone with it
    if (l.guardados_.size() > guardados_)
        l.guardados_.resize(guardados_);
    // A piece kept before the section may have been rewritten with rows that are now dropped;
    // marking the run unsaved makes the next guarda write it from the shortened lists.
    if (cambio)
        l.sinGuardar_ = true;
}

// Sends each target its share and empties the run. Answers false when a stored share is left
// waiting or the office's connection was lost. estado receives a progress text before each target;
// perdida, when given, receives the lost-connection text in place of a message to the operator.
bool LoteCorrida::Envia(const std::function<void(const QString&)>& estado, QString* perdida)
{
    if (!propio_ && g_lote)
        return true;   // the collecting batch sends them
    bool entregado = true;
    try {
        // Rows added after the run's last Guarda (or by a caller that
        // writes without a transaction) are kept now; when the office
        // cannot keep them they are sent from memory, once.
        std::vector<Trabajo> sueltos;
        if (sinGuardar_ && cuentaLote(partes_) > 0 && !conexionPerdidaLote()) {
            try {
                guarda();
            } catch (const ProgramaTerminado&) {
                throw;
            } catch (const std::exception& e) {
                ModGlobal::gDB().gCnn().Errors().clear();
                ModGlobal::AnotaError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e),
                                      QStringLiteral("LoteCorrida"));
                // Every target gets all the run's rows again with id 0, the mark of a share held
                // only in memory. A piece stored earlier for the same target stays in
                // AUX_REPLICACION.
                for (Envio& e2 : repartoLote(partes_)) {
                    auto it = std::find_if(guardados_.begin(), guardados_.end(), [&](const auto& g) {
                        return g->d.codigo.trimmed() == e2.d.codigo.trimmed();
                    });
                    if (it == guardados_.end()) {
                        guardados_.push_back(std::make_unique<Guardado>());
                        it = guardados_.end() - 1;
                    }
                    (*it)->punto = e2.punto;
                    (*it)->d = e2.d;
                    (*it)->id = 0;
                    (*it)->filas = cuentaLote(e2.partes);
                    (*it)->partes = std::move(e2.partes);
                }
            }
        }
        // The run is emptied before anything is sent, so neither a second Envia nor the destructor
        // sends the same rows again, even if sending fails halfway.
        std::vector<std::unique_ptr<Guardado>> guardados;
        guardados.swap(guardados_);
        partes_.clear();
        vistas_.clear();
        sinGuardar_ = false;
        if (guardados.empty())
            return true;

        // The office's server is gone: every piece kept waits there for the
        // next replication of its target.
        if (conexionPerdidaLote()) {
            QStringList nombres;
            long filas = 0;
            for (const auto& g : guardados) {
                g->d.punto = &g->punto;
                // Turns "el punto de venta SUCURSAL 1 (0001)" into "al punto de venta SUCURSAL 1
                // (0001)" by replacing its first two letters. The line above sets d.punto first
                // because Guardado keeps d without it.
                nombres << QStringLiteral("al") + NombreDestino(g->d).mid(2);
                // The largest share, not the sum, since the targets receive the same rows: shares
                // of 120 and 80 are told as 120.
                filas = std::max(filas, g->filas);
                if (!g->d.grupo)
                    AvisoReplicacion::AnotaPendiente(g->d.codigo);
            }
            const QString quedan = (filas == 1 ? QStringLiteral("la fila de este proceso no llegó ")
                                               : QStringLiteral("las ") + filasTextoLote(filas)
                                                     + QStringLiteral(" de este proceso no llegaron "))
                                 + nombresDestinosLote(nombres)
                                 + (filas == 1 ? QStringLiteral(" y se enviará en la próxima replicación.")
                                               : QStringLiteral(" y se enviarán en la próxima replicación."));
            // The text goes to the caller if it asked for it; otherwise to the operator, unless an
            // AvisoReplicacion is active, in which case the points noted above are what remains of
            // it.
            if (perdida) {
                *perdida = QStringLiteral("Los cambios que se alcanzaron a hacer quedaron grabados en esta base; ") + quedan;
            } else if (!AvisoReplicacion::Activo()) {
                ModGlobal::gDisplay().CartelCerrar();
                operador().msgBox(
                    QStringLiteral("Se perdio la conexion con el servidor de la base de datos antes de enviar los "
                                   "cambios.\r\nLos cambios quedaron grabados en esta base; ")
                        + quedan,
                    Msg::Information, QStringLiteral("Aviso al operador"));
            }
            return false;
        }

        for (const auto& g : guardados) {
            Destino& d = g->d;
            // g stays at the same address while its target is served, so d may point to the copy
            // of the point inside it. The group has no point.
            d.punto = d.grupo ? nullptr : &g->punto;
            const long n = g->filas;
            Trabajo suelto;
            if (g->id <= 0)
                suelto = trabajoLote(g->partes);
            if (estado)
                estado(QStringLiteral("Enviando ") + filasTextoLote(n) + QStringLiteral(" al")
                       + NombreDestino(d).mid(2) + QStringLiteral("..."));
            // a point the save that runs already left waiting: this run's
            // rows wait with the rest
            if (g->id > 0 && DemoradoEnEstaGrabacion(d)) {
                // Skipping is possible only because this share is already stored. One held in
                // memory alone does not enter here and is tried even so, as nothing would be left
                // waiting for it.
                AplazaDestino(d);
                entregado = false;
                continue;
            }
            // A failed connection is logged and does not end the loop: SirveDestino is still
            // called with false, so that the work left behind keeps its reason and the point's
            // flags are set.
            bool conectado = false;
            try {
                conectado = d.grupo ? ConectaGrupo() : ConectaPuntoVenta(*d.punto) == Alcance::Conectado;
            } catch (const ProgramaTerminado&) {
                throw;
            } catch (const std::exception& ex) {
                ModGlobal::AnotaError(ModGlobal::NumeroError(ex), ModGlobal::DescripcionError(ex),
                                      QStringLiteral("LoteCorrida"));
            }
            // The loose piece is handed over only when there is no stored one; passing both would
            // deliver the same rows twice.
            const bool sinRespuesta = SirveDestino(d, conectado, g->id > 0 ? nullptr : &suelto);
            if (conexionPerdidaLote()) {
                // The check that follows reads the office's database, so with that connection gone
                // the share is simply counted as not delivered.
                entregado = false;
                continue;
            }
            if (g->id <= 0)
                continue;
            // What is left of the run's rows for this target is told once.
            AdoRecordset rs;
            // The table tells how it went: SirveDestino deletes a piece once delivered, so finding
            // no record means there is nothing waiting to tell. A record still there has the
            // target's reason in ERROR.
            ModGlobal::gDB().gCnn().Execute(QStringLiteral("SELECT ERROR FROM AUX_REPLICACION WHERE ID = ")
                                                + QString::number(g->id) + QStringLiteral(" AND CLAVE_ENVIO = ")
                                                + DB_Dll::Comillas(g->claveEnvio)
                                                + QStringLiteral(" AND (APARTADO IS NULL OR APARTADO = 0)"),
                                            nullptr, &rs);
            if (!rs.isOpen() || rs.EOF_())
                continue;
            entregado = false;
            const QString motivo = Utilidades::ValorCampoTexto(rs.value(0)).trimmed();
            const QString queda =
                QStringLiteral("Los cambios quedaron grabados en esta base; ")
                + (n == 1 ? QStringLiteral("la fila de este proceso queda pendiente para ")
                          : QStringLiteral("las ") + filasTextoLote(n) + QStringLiteral(" de este proceso quedan pendientes para "))
                + NombreDestino(d)
                + (n == 1 ? QStringLiteral(" y se enviará en la próxima replicación.")
                          : QStringLiteral(" y se enviarán en la próxima replicación."));
            // what was kept first, the target's own words after it
            const QString texto =
                !conectado ? QStringLiteral("No se pudo conectar con ") + NombreDestino(d) + QStringLiteral(".\r\n") + queda
                           : FilaEscrita::ConDetalle(QStringLiteral("No se pudieron enviar los cambios al")
                                                         + NombreDestino(d).mid(2)
                                                         + (sinRespuesta ? MotivoSinRespuesta() : QString())
                                                         + QStringLiteral(".\r\n") + queda,
                                                     motivo);
            // a window's save tells it in its status line instead
            if (AvisoReplicacion::Activo())
                continue;
            ModGlobal::gDisplay().CartelCerrar();
            operador().msgBox(texto, Msg::Information, QStringLiteral("Aviso al operador"));
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        // A failure while sending is logged and answered as false, not thrown: the office's rows
        // are already written, and the caller should not take this for a failure of its own work.
        entregado = false;
        ModGlobal::AnotaError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e), QStringLiteral("LoteCorrida"));
    }
    return entregado;
}

}  // namespace ModGruposEmp
