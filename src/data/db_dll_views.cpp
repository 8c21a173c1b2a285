// DB_Dll: restricted views for users who are not administrators, and the
// "@Admin_" marker that asks for the real table.
//
// The text is read with the data layer's tokenizer: string literals, names
// in double quotes and comments are copied unchanged, so that a value never
// changes which table a statement reads.  A guarded table named anywhere as
// a word or a [name] (FROM X, JOIN X, X.COLUMN, dbo.X, [X]) is mapped to its
// view; the marker counts only as the prefix of a table name outside
// literals.
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqltokenizer.h"

namespace {

struct Vista {
    const char* tabla;
    const char* vista;
};
constexpr Vista kVistas[] = {
    {"MA_CUENTAS", "SS_MA_CUENTAS"},
    {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"},
    {"MV_ASIENTOS", "SS_MV_ASIENTOS"},
    {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"},
    {"V_TA_CAJAS", "SS_V_TA_CAJAS"},
    {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
    {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"},
};

const QLatin1String kMarcador("@Admin_");

// One name of the text: a word (identifier or keyword, maybe with the
// marker in front: the tokenizer reads "@Admin_X" as a variable) or a
// [name]; `texto` is the name without its brackets.
struct Nombre {
    qsizetype pos = 0;
    qsizetype len = 0;
    bool corchetes = false;
    QString texto;
};

std::vector<Nombre> nombres(const QString& s)
{
    std::vector<Nombre> out;
    for (const sqltok::Token& t : sqltok::tokenize(s)) {
        const bool corchetes = t.kind == sqltok::Kind::Quoted && (t.flags & sqltok::Bracket)
            && !(t.flags & sqltok::Unclosed);
        if (t.kind != sqltok::Kind::Word && t.kind != sqltok::Kind::Variable && !corchetes)
            continue;
        out.push_back(Nombre{t.pos, t.len, corchetes,
                             corchetes ? s.mid(t.pos + 1, t.len - 2) : s.mid(t.pos, t.len)});
    }
    return out;
}

bool tieneMarcador(const QString& palabra)
{
    return palabra.size() > kMarcador.size() && palabra.startsWith(kMarcador, Qt::CaseInsensitive);
}

// The text with the names whose `nuevo` is set replaced (brackets kept).
QString reemplaza(const QString& s, const std::vector<Nombre>& ns, const std::vector<QString>& nuevo)
{
    QString out;
    qsizetype desde = 0;
    for (size_t i = 0; i < ns.size(); ++i) {
        if (nuevo[i].isNull())
            continue;
        out += QStringView(s).mid(desde, ns[i].pos - desde);
        out += ns[i].corchetes ? QLatin1Char('[') + nuevo[i] + QLatin1Char(']') : nuevo[i];
        desde = ns[i].pos + ns[i].len;
    }
    if (desde == 0)
        return s;
    out += QStringView(s).mid(desde);
    return out;
}

}  // namespace

QString DB_Dll::QuitaMarcador(const QString& Sentencia)
{
    if (!Sentencia.contains(QLatin1Char('@')) || !Sentencia.contains(kMarcador, Qt::CaseInsensitive))
        return Sentencia;
    const std::vector<Nombre> ns = nombres(Sentencia);
    std::vector<QString> nuevo(ns.size());
    for (size_t i = 0; i < ns.size(); ++i)
        if (tieneMarcador(ns[i].texto))
            nuevo[i] = ns[i].texto.mid(kMarcador.size());
    return reemplaza(Sentencia, ns, nuevo);
}

bool DB_Dll::TieneMarcador(const QString& Sentencia)
{
    for (const Nombre& n : nombres(Sentencia))
        if (tieneMarcador(n.texto))
            return true;
    return false;
}

QString DB_Dll::SS_TSinonimos(const QString& Sentencia)
{
    if (gEsAdmin)
        return QuitaMarcador(Sentencia);

    const std::vector<Nombre> ns = nombres(Sentencia);
    bool marcado = false;
    bool asientos = false;
    for (const Nombre& n : ns) {
        const bool m = tieneMarcador(n.texto);
        marcado = marcado || m;
        const QString nombre = m ? n.texto.mid(kMarcador.size()) : n.texto;
        if (nombre.compare(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive) == 0)
            asientos = true;
    }
    if (asientos && !ModGlobal::gConfidencialidad)
        return QuitaMarcador(Sentencia);

    std::vector<QString> nuevo(ns.size());
    for (size_t i = 0; i < ns.size(); ++i) {
        const QString& texto = ns[i].texto;
        if (tieneMarcador(texto)) {
            // The real table, as asked.
            nuevo[i] = texto.mid(kMarcador.size());
            continue;
        }
        for (const Vista& v : kVistas) {
            if (texto.compare(QLatin1String(v.tabla), Qt::CaseInsensitive) != 0)
                continue;
            // A marker anywhere in the statement lets it read the real chart
            // of accounts everywhere.
            if (!(marcado && qstrcmp(v.tabla, "MA_CUENTAS") == 0))
                nuevo[i] = QLatin1String(v.vista);
            break;
        }
    }
    return reemplaza(Sentencia, ns, nuevo);
}
