/*
 * Opens the programs and windows reachable from an item: external programs by a configurable name,
 * and the similar items, variants and quick-add windows. Each launch goes through a function
 * object held in a static and returned by reference, so assigning to it changes what later calls
 * run. The code also checks a typed web address, and runs the quick-add sequence, which hands the
 * new code back to the window that asked for it.
 */
#include "item/lanzadores.h"

#include <QUrl>

#include "platform/operador.h"
#include "platform/programa.h"
#include "quickadd/frmartalta.h"
#include "quickadd/frmsimilares.h"
#include "session/lanzador.h"
#include "variants/frmarttalles.h"

namespace Lanzadores {

namespace {
// `cfg` may be an empty reader; that, or a blank setting, gives the default name.
QString programa(const LectorCfg& cfg, const QString& clave, const QString& defecto)
{
    const QString v = cfg ? cfg(clave).trimmed() : QString();
    return v.isEmpty() ? defecto : v;
}
}  // namespace

QString ProgramaAumentoGlobal(const LectorCfg& cfg)
{
    return programa(cfg, kClaveProgramaAumento, kProgramaAumentoDefecto);
}

QString ProgramaEquivalencias(const LectorCfg& cfg)
{
    return programa(cfg, kClaveProgramaEquivalencias, kProgramaEquivalenciasDefecto);
}

EjecutaExe& ejecutaExe()
{
    static EjecutaExe f = [](const QString& comando, const QString& parametro) {
        // MenuExes is given local copies because the parameters are const; the process id it is
        // passed is not used afterwards.
        QString c = comando;
        QString p = parametro;
        qint64 pid = 0;
        ModGlobal::MenuExes(c, p, pid);
    };
    return f;
}

void AumentoGlobal(const LectorCfg& cfg)
{
    ejecutaExe()(QStringLiteral("shell:") + ProgramaAumentoGlobal(cfg), QString());
}

void UnidadesDeMedida(const QString& idArticulo, const LectorCfg& cfg)
{
    ejecutaExe()(QStringLiteral("SHELL:") + ProgramaEquivalencias(cfg), idArticulo);
}

QString ProgramaFichaStock(const LectorCfg& cfg)
{
    return programa(cfg, kClaveProgramaFichaStock, kProgramaFichaStockDefecto);
}

void FichaStock(const QString& textoCodigo, const LectorCfg& cfg)
{
    // The extension is added here, so the setting holds the bare name: "ABC" is launched as
    // "SHELL:ABC.EXE".
    ejecutaExe()(QStringLiteral("SHELL:") + ProgramaFichaStock(cfg) + QStringLiteral(".EXE"),
                 QStringLiteral("@IDARTICULO=") + textoCodigo.trimmed());
}

// Three outcomes: an empty string for blank text, nullopt for text that is no web address,
// otherwise the encoded address.
std::optional<QString> DireccionWeb(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    const bool http = t.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
                      || t.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    if (!http) {
        // without a scheme a host comes first, with a port at most ("c:\\x",
        // "mailto:x", "file:///x" and "/bin/x" are no web addresses)
        const QString host = t.section(QLatin1Char('/'), 0, 0);
        bool puerto = true;
        if (const int dos = host.indexOf(QLatin1Char(':')); dos >= 0)
            host.mid(dos + 1).toUShort(&puerto);
        if (!puerto || t.contains(QLatin1Char('\\')))
            return std::nullopt;
    }
    const QUrl url(http ? t : QStringLiteral("http://") + t, QUrl::TolerantMode);
    // "/bin/x" is stopped here: it has no colon or backslash, but with the scheme put in front its
    // host is empty.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

MuestraSimilares& muestraSimilares()
{
    static MuestraSimilares f = [](const QString& idArticulo) { FrmSimilares::Muestra(idArticulo); };
    return f;
}

void ArticulosSimilares(const QString& textoCodigo) { muestraSimilares()(textoCodigo.trimmed()); }

AbreVariantes& abreVariantes()
{
    static AbreVariantes f = [](QWidget* owner, const QString& codigo, const QString& descripcion) {
        frmArtTalles::Abre(owner, codigo, descripcion);
    };
    return f;
}

void TallesColores(QWidget* owner, const QString& textoCodigo, const QString& textoDescripcion)
{
    abreVariantes()(owner, textoCodigo.trimmed(), textoDescripcion.trimmed());
}

AltaRapida& altaRapida()
{
    static AltaRapida f = [](bool desdeConsulta, const QString& codigo) {
        const FrmArtAlta::Resultado r = FrmArtAlta::Muestra(desdeConsulta, codigo);
        return ResultadoAltaRapida{r.pAceptar, r.CodArtNuevo};
    };
    return f;
}

// The end-of-program exception is caught by name and rethrown at every step; without that, the
// catch-all after it would swallow the request to close. Any other failure is dropped and the next
// step still runs.
void CargaRapida(VentanaAltaRapida& ventana)
{
    // Each step goes on whatever the one before did.
    ResultadoAltaRapida r;
    try {
        // If this throws, `r` keeps its initial values and the sequence carries on with them.
        r = altaRapida()(true, QString());
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
    // The item being typed is the operator's work: nothing replaces it,
    // its code box keeps its code and the keyboard goes back where it was.
    if (ventana.altaEnCurso())
        return;
    if (r.pAceptar && !r.CodArtNuevo.isEmpty()) {
        try {
            // The code must be in the box before validaCodigo is called. Only an accepted,
            // non-empty code gets this far.
            ventana.escribeCodigo(r.CodArtNuevo);
            ventana.validaCodigo();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (...) {
        }
    }
    // A separate block, so the box is filled and focused even if validation threw or the quick add
    // was not accepted. The code is written again, this time trimmed.
    try {
        ventana.escribeCodigo(r.CodArtNuevo.trimmed());
        ventana.enfocaCodigo();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
}

}  // namespace Lanzadores
