// DB_Dll: restricted views for users who are not administrators, and the
// "@Admin_" marker that asks for the real table.
//
// The text is read token by token: string literals, quoted identifiers and
// comments are copied unchanged, so that a value never changes which table
// a statement reads.  A guarded table named anywhere as a word (FROM X,
// JOIN X, X.COLUMN, dbo.X, [X], at the end of the text or before a line
// break, "," or ")") is mapped to its view; the marker counts only as the
// prefix of a table name outside literals.
#include "data/db_dll.h"
#include "data/modglobal_db.h"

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

bool esCaracterDeNombre(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
        || c == QLatin1Char('$');
}

// One piece of the text: a word (identifier or keyword, maybe with the
// marker in front) or anything else copied as it is.
struct Pieza {
    bool palabra = false;
    bool corchetes = false;   // [name]
    QString texto;            // the word without brackets, or the raw text
};

std::vector<Pieza> trocear(const QString& s)
{
    std::vector<Pieza> out;
    const int n = int(s.size());
    int i = 0;
    auto crudo = [&](int desde, int hasta) {
        if (hasta <= desde)
            return;
        if (!out.empty() && !out.back().palabra)
            out.back().texto += s.mid(desde, hasta - desde);
        else
            out.push_back(Pieza{false, false, s.mid(desde, hasta - desde)});
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            crudo(i, std::min(n, j + 1));
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            int j = int(s.indexOf(QLatin1Char('\n'), i));
            if (j < 0)
                j = n;
            crudo(i, j);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            int j = int(s.indexOf(QLatin1String("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            crudo(i, j);
            i = j;
        } else if (c == QLatin1Char('[')) {
            int j = int(s.indexOf(QLatin1Char(']'), i + 1));
            if (j < 0) {
                crudo(i, n);
                i = n;
            } else {
                out.push_back(Pieza{true, true, s.mid(i + 1, j - i - 1)});
                i = j + 1;
            }
        } else if (esCaracterDeNombre(c)) {
            int j = i;
            while (j < n && esCaracterDeNombre(s[j]))
                ++j;
            out.push_back(Pieza{true, false, s.mid(i, j - i)});
            i = j;
        } else {
            crudo(i, i + 1);
            ++i;
        }
    }
    return out;
}

bool tieneMarcador(const QString& palabra)
{
    return palabra.size() > kMarcador.size() && palabra.startsWith(kMarcador, Qt::CaseInsensitive);
}

QString unir(const std::vector<Pieza>& piezas)
{
    QString out;
    for (const Pieza& p : piezas)
        out += p.corchetes ? QLatin1Char('[') + p.texto + QLatin1Char(']') : p.texto;
    return out;
}

}  // namespace

QString DB_Dll::QuitaMarcador(const QString& Sentencia)
{
    if (!Sentencia.contains(QLatin1Char('@')) || !Sentencia.contains(kMarcador, Qt::CaseInsensitive))
        return Sentencia;   // nothing to take off: the pieces would join back as they were
    std::vector<Pieza> piezas = trocear(Sentencia);
    for (Pieza& p : piezas)
        if (p.palabra && tieneMarcador(p.texto))
            p.texto = p.texto.mid(kMarcador.size());
    return unir(piezas);
}

bool DB_Dll::TieneMarcador(const QString& Sentencia)
{
    for (const Pieza& p : trocear(Sentencia))
        if (p.palabra && tieneMarcador(p.texto))
            return true;
    return false;
}

QString DB_Dll::SS_TSinonimos(const QString& Sentencia)
{
    if (gEsAdmin)
        return QuitaMarcador(Sentencia);

    std::vector<Pieza> piezas = trocear(Sentencia);
    bool marcado = false;
    bool asientos = false;
    for (const Pieza& p : piezas) {
        if (!p.palabra)
            continue;
        const bool m = tieneMarcador(p.texto);
        marcado = marcado || m;
        const QString nombre = m ? p.texto.mid(kMarcador.size()) : p.texto;
        if (nombre.compare(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive) == 0)
            asientos = true;
    }
    if (asientos && !ModGlobal::gConfidencialidad)
        return QuitaMarcador(Sentencia);

    for (Pieza& p : piezas) {
        if (!p.palabra)
            continue;
        if (tieneMarcador(p.texto)) {
            // The real table, as asked.
            p.texto = p.texto.mid(kMarcador.size());
            continue;
        }
        for (const Vista& v : kVistas) {
            if (p.texto.compare(QLatin1String(v.tabla), Qt::CaseInsensitive) != 0)
                continue;
            // A marker anywhere in the statement lets it read the real chart
            // of accounts everywhere.
            if (!(marcado && qstrcmp(v.tabla, "MA_CUENTAS") == 0))
                p.texto = QLatin1String(v.vista);
            break;
        }
    }
    return unir(piezas);
}
