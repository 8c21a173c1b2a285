/*
 * Turns the texts of the configuration store into two typed structures, one filled at set-up and
 * one at every reset. A static table gives, for a key and a moment, how its text is read and its
 * default; Lector fixes the moment and looks the row up for texts and yes/no values, while numbers
 * go straight to the reader. Both lee functions pull everything through the injected reader, and
 * bypass the table where the default depends on the profile or a blank must be noticed. Set-up can
 * also write to the store, for the picture folder. Separate helpers capitalise captions and
 * extract an item code from start-up text.
 */
#include "item/configventanaarticulo.h"

#include <cmath>

#include "core/modglobal_cfg.h"
#include "item/perfilarticulo.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace {
using M = MomentoCfg;
using L = LecturaCfg;

// Must stay equal to the default in the RutaImagenes row of the table: this copy is the one
// written to the store.
const QString kRutaImagenesDefecto = QStringLiteral("Imagenes\\ImagenesWeb\\");

// One key of the table by name and moment.
const ClaveCfg& clave(const char* nombre, MomentoCfg momento)
{
    // The comparison is case-sensitive, which keeps the rows "Clase2ConIVA" and "Clase2ConIva"
    // apart. The moment is part of the match because some keys, such as "ClasePrecioVenta", have
    // one row per moment with different reading rules.
    for (const ClaveCfg& c : ClavesVentanaArticulo())
        if (qstrcmp(c.clave, nombre) == 0 && c.momento == momento)
            return c;
    // A name missing from the table raises no error: the caller gets this row, whose key is empty,
    // so the reader is asked for "" and not for the misspelt name. It is static because a
    // reference to it is returned.
    static const ClaveCfg ninguna{"", M::AlCargar, L::TalCual, "", ""};
    return ninguna;
}

// The text of a key read as the table says, with its default.
QString texto(const LectorCfg& cfg, const ClaveCfg& c)
{
    const QString v = cfg(QString::fromLatin1(c.clave));
    const QString def = QString::fromUtf8(c.defecto);
    // The yes/no and numeric readings fall to the default branch and come back as stored, without
    // the row's default.
    switch (c.lectura) {
    case L::Recortado: {
        const QString t = v.trimmed();
        return t.isEmpty() ? def : t;
    }
    case L::TalCual:
        // The default replaces a blank only when the row has one. With no default the blank itself
        // is returned, so a missing ART_CuentaContable yields " " and not an empty text.
        return v.trimmed().isEmpty() && !def.isEmpty() ? def : v;
    default:
        return v;
    }
}

// True means the text matched the word the row looks for, which for EsNo rows is "NO": UsaNroLote
// = "no" gives true, and that sets OcultaLote. Nothing is trimmed, so "SI " does not match.
bool siNo(const LectorCfg& cfg, const ClaveCfg& c)
{
    const QString v = cfg(QString::fromLatin1(c.clave));
    const QString buscado = c.lectura == L::EsNo ? QStringLiteral("NO") : QStringLiteral("SI");
    return v.compare(buscado, Qt::CaseInsensitive) == 0;
}

// Keeps a reference to the reader, so it must not outlive it; both lee functions use it as a
// local.
struct Lector {
    const LectorCfg& cfg;
    MomentoCfg momento;
    QString t(const char* n) const { return texto(cfg, clave(n, momento)); }
    bool b(const char* n) const { return siNo(cfg, clave(n, momento)); }
    // Does not consult the table: the row's reading and default have no effect here, and changing
    // them there would not change the result.
    float num(const char* n) const { return float(Utilidades::AjusteADbl(cfg(QString::fromLatin1(n)))); }
    int entero(const char* n) const
    {
        // The finite check comes before the conversion because an infinity or NaN has no integer
        // value; such input gives 0.
        const double v = Vb::Val(cfg(QString::fromLatin1(n)).trimmed());
        return std::isfinite(v) ? Vb::CInt(v) : 0;
    }
};
}  // namespace

const std::vector<ClaveCfg>& ClavesVentanaArticulo()
{
    // Built on the first call and never changed afterwards, which matters because clave hands out
    // references to its rows. A key may appear twice if the moments differ. The row "NOM_PCLASE +
    // ClasePrecioVenta" describes a key composed at run time, so it cannot be looked up by its
    // real name. For RutaImagenes, NombreArticulos and the set-up row of ClasePrecioListaProv, lee
    // reads the store directly, so editing those defaults here does not alter the result.
    static const std::vector<ClaveCfg> tabla{
        {"Clase2ConIVA", M::AlCargar, L::EsSi, "", "price class 2 includes VAT"},
        {"RutaImagenes", M::AlCargar, L::Recortado, "Imagenes\\ImagenesWeb\\", "folder of item pictures"},
        {"ClasePrecioVenta", M::AlCargar, L::Recortado, "", "sale column of the sale-price grid"},
        {"ClasePrecioCompulsa", M::AlCargar, L::Recortado, "", "class of the competitor price"},
        {"ClasePrecioSugerido", M::AlCargar, L::Recortado, "", "class of the suggested price"},
        {"ClasePrecioOferta", M::AlCargar, L::Recortado, "", "class of the offer price"},
        {"NOM_PCLASE + ClasePrecioVenta", M::AlCargar, L::TalCual, "", "title of the sale column"},
        {"MarkUpBase", M::AlCargar, L::EsSi, "", "sale rows not below the family's base mark-up"},
        {"RespetarVentaSobreMKUP", M::AlCargar, L::EsSi, "", "sale price kept over the mark-up"},
        {"TIPOEAN", M::AlCargar, L::Recortado, "", "scale-label mask; digits of a weighed code"},
        {"NOM_PCLASE1", M::AlCargar, L::Recortado, "Clase 1", "name of price class 1"},
        {"NOM_PCLASE2", M::AlCargar, L::Recortado, "Clase 2", "name of price class 2"},
        {"NOM_PCLASE3", M::AlCargar, L::Recortado, "Clase 3", "name of price class 3"},
        {"NOM_PCLASE4", M::AlCargar, L::Recortado, "Clase 4", "name of price class 4"},
        {"NOM_PCLASE5", M::AlCargar, L::Recortado, "Clase 5", "name of price class 5"},
        {"NOM_PCLASE6", M::AlCargar, L::Recortado, "Clase 6", "name of price class 6"},
        {"NOM_PCLASE7", M::AlCargar, L::Recortado, "Clase 7", "name of price class 7"},
        {"NOM_PCLASE8", M::AlCargar, L::Recortado, "Clase 8", "name of price class 8"},
        {"NoModPreciosDesdeMaestro", M::AlCargar, L::Recortado, "", "\"SI\" locks the price frames"},
        {"CantidadDecimalesArticulos", M::AlCargar, L::Numero, "0", "decimals of amounts"},
        {"piva", M::AlCargar, L::Numero, "0", "VAT rate of an item without one"},
        {"CantidadDecimalesMarkup", M::AlCargar, L::Numero, "0", "decimals of mark-ups; 0: those of amounts"},
        {"ART_CuentaContable", M::AlCargar, L::TalCual, "", "default sales account"},
        {"ART_CuentaContableC", M::AlCargar, L::TalCual, "", "default purchases account"},
        {"ART_RellenarCodigo", M::AlCargar, L::EsSi, "", "numeric codes zero-padded"},
        {"ART_AnchoCodigo", M::AlCargar, L::Entero, "0", "width of a padded code"},
        {"PreciosArticulosPorBorrador", M::AlCargar, L::EsSi, "", "price changes as drafts"},
        {"ConsultaPorCodigo", M::AlCargar, L::EsSi, "", "item look-up by code"},
        {"ClasePrecioListaProv", M::AlCargar, L::Recortado, "1", "class of the supplier's list price"},
        {"MultiplesDescuentosArticulos", M::AlCargar, L::EsNo, "", "\"NO\" hides Dto1-8 and Rec1-3"},
        {"ImputacionPorArticulo", M::AlCargar, L::EsSi, "", "item's own accounts shown"},
        {"UsaComodato", M::AlCargar, L::EsSi, "", "ENCOMODATO check box shown"},
        {"THEME", M::AlCargar, L::Entero, "0", "colour theme of the toolbar"},
        {"WSArticulos", M::AlCargar, L::TalCual, "", "item card: address of the item web service"},
        {"CotizarBolsas", M::AlCargar, L::EsSi, "", "item card: quotation button offered"},
        {"CodigoBarraAutomatico", M::AlCargar, L::EsSi, "", "item card: automatic barcode on save"},
        {"Clase2ConIva", M::AlCargar, L::EsSi, "", "item card: class 1 is the net of class 2"},
        {"CLASEPRECIOCIGARRILLO", M::AlCargar, L::Entero, "0", "item card: class of cigarette prices"},
        {"MaestroArticuloConIva", M::AlCargar, L::EsSi, "", "item card: sale prices include VAT"},
        {"CLASEPRECIOLISTAPROV", M::AlCargar, L::Recortado, "", "item card: class left out of the rounding"},
        {"SincronizaPrecios", M::AlCargar, L::EsSi, "", "item card: variants by side"},
        {"PROCEDENCIACOMOID", M::AlCargar, L::EsSi, "", "item card: variants by origin; web-shop box"},
        {"UsaMultilesMonedas", M::AlCargar, L::EsSi, "", "item card: currency list shown"},
        {"UsaNroSerie", M::AlInicializar, L::EsNo, "", "hides UsaSerie"},
        {"UsaNroLote", M::AlInicializar, L::EsNo, "", "hides UsaLote"},
        {"UsaProductosExentos", M::AlInicializar, L::EsNo, "", "hides Exento"},
        {"NombreArticulos", M::AlInicializar, L::TalCual, "Codigo", "caption of lblNombreArticulo"},
        {"ClasePrecioVenta", M::AlInicializar, L::TalCual, "", "sale-price column; blank hides the mark-up"},
        {"NombreAumentoGlobal", M::AlInicializar, L::TalCual, "Aumento Global", "caption of CmdAumentoGlobal"},
        {"NombreRubro", M::AlInicializar, L::TalCual, "Rubro", "caption of lbRubro"},
        {"UNIDADDEMEDIDADEFAULT", M::AlInicializar, L::Recortado, "", "unit of a new item"},
        {"UsaTareasEnArticulos", M::AlInicializar, L::EsSi, "", "tasks grid shown"},
        {"RespetarMKUP", M::AlInicializar, L::EsSi, "", "mark-up kept, price recomputed"},
        {"ClasePrecioListaProv", M::AlInicializar, L::Recortado, "", "supplier list class, blank stays blank"},
        {"RespetaPorcentaje", M::AlInicializar, L::EsSi, "", "item card: prices by percentage over cost"},
        {"MaestroArticuloCostoConIVA", M::AlInicializar, L::Recortado, "", "item card: cost entered with VAT"},
        {"ValidaFamilia", M::AlInicializar, L::Recortado, "SI", "item card: \"NO\" reports missing codes"},
        {"piva", M::AlInicializar, L::TalCual, "", "item card: tooltip of the VAT rate"},
    };
    return tabla;
}

LectorCfg LectorCfgDatos()
{
    return [](const QString& c) { return ModGlobal::Cfg(c, QStringLiteral("DATOS")); };
}

QString NombrePropio(const QString& texto)
{
    // Lowering everything first means only the word starts need touching afterwards.
    QString out = texto.toLower();
    bool inicio = true;
    // Only white space starts a word, and runs of it are kept: "AUMENTO  GLOBAL" gives "Aumento
    // Global", but "COD.INTERNO" gives "Cod.interno". A leading digit uses up the start, so "3KG"
    // becomes "3kg".
    for (QChar& ch : out) {
        if (ch.isSpace()) {
            inicio = true;
            continue;
        }
        if (inicio)
            ch = ch.toUpper();
        inicio = false;
    }
    return out;
}

QString CodigoDeLineaComando(const QString& linea)
{
    static const QString nombre = QStringLiteral("@IdArticulo");
    const qsizetype p = linea.indexOf(nombre, 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    const qsizetype desde = p + nombre.size();
    // Searching from the name onwards skips any ";" of earlier arguments. In "a=1;@idarticulo =
    // 00123;b=2" the piece cut out is " = 00123", which ends as "00123".
    const qsizetype fin = linea.indexOf(u';', p);
    QString v = fin < 0 ? linea.mid(desde) : linea.mid(desde, fin - desde);
    return Utilidades::QuitaCaracteres(v, QStringLiteral("=")).trimmed();
}

QString CodigoDeParametroAdicional(const QString& parametro)
{
    // "pea00123" gives "00123"; "PEA" alone passes the test and gives an empty code.
    if (parametro.size() < 3 || parametro.left(3).compare(QStringLiteral("PEA"), Qt::CaseInsensitive) != 0)
        return {};
    return parametro.mid(3);
}

bool ConfigCargaArticulo::noModificaPrecios() const
{
    // The member was trimmed when read, so a stored " si " locks the prices too, unlike the
    // settings read with Lector::b.
    return NoModPreciosDesdeMaestro.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

// The order of some reads matters: ClasePrecioVenta comes before the class name built from it, and
// Decimales before DecimalesMarkup. A null profile means the window's own.
ConfigCargaArticulo ConfigCargaArticulo::lee(const LectorCfg& cfg,
                                             const std::function<void(const QString&, const QString&)>& graba,
                                             const PerfilArticulo* perfil)
{
    const PerfilArticulo& p = perfil ? *perfil : PerfilArticulo::Ventana();
    ConfigCargaArticulo c;
    const Lector l{cfg, M::AlCargar};
    c.Clase2ConIVA = l.b("Clase2ConIVA");

    // Read directly because l.t would return the table's default and hide that the store is blank.
    c.RutaImagenes = cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (c.RutaImagenes.isEmpty()) {
        // Without `graba` the write goes to the real store, even when `cfg` is some other reader.
        if (graba)
            graba(QStringLiteral("RutaImagenes"), kRutaImagenesDefecto);
        else
            ModGlobal::GrabaCfg(QStringLiteral("RutaImagenes"), kRutaImagenesDefecto, QString(), false,
                                QStringLiteral("DATOS"), true, false);
        // The member holds what the reader returns after the write. If `graba` stores to a place
        // `cfg` does not read, the path stays blank.
        c.RutaImagenes = cfg(QStringLiteral("RutaImagenes")).trimmed();
    }

    c.ClasePrecioVenta = l.t("ClasePrecioVenta");
    c.ClasePrecioCompulsa = l.t("ClasePrecioCompulsa");
    c.ClasePrecioSugerido = l.t("ClasePrecioSugerido");
    c.ClasePrecioOferta = l.t("ClasePrecioOferta");
    // With ClasePrecioVenta "3" the key is "NOM_PCLASE3"; with a blank class it is just
    // "NOM_PCLASE".
    c.NombreClaseVenta = cfg(QStringLiteral("NOM_PCLASE") + c.ClasePrecioVenta);
    c.MarkUpBase = l.b("MarkUpBase");
    c.RespetarVentaSobreMKUP = l.b("RespetarVentaSobreMKUP");

    c.TipoEAN = l.t("TIPOEAN");
    // A mask with "ccccPP" gives 4 digits; one without the letter gives 5.
    const int letras = int(c.TipoEAN.count(u'C', Qt::CaseInsensitive));
    c.DigitosCodigoPesable = letras == 0 ? 5 : letras;

    for (int i = 0; i < 8; ++i) {
        const QByteArray n = "NOM_PCLASE" + QByteArray::number(i + 1);
        // Trimmed name, or "Clase n" when blank; this stands unless the profile asks for the
        // stored text below.
        c.NomPClase[size_t(i)] = l.t(n.constData());
        // The card shows a name as stored, blanks and all.
        const QString guardado = cfg(QString::fromLatin1(n));
        // With the profile's flag on, " Mayorista " keeps its blanks. A blank name is excluded so
        // that it cannot overwrite the default just set.
        if (p.nombresClaseTalCual && !guardado.trimmed().isEmpty())
            c.NomPClase[size_t(i)] = guardado;
    }

    c.NoModPreciosDesdeMaestro = l.t("NoModPreciosDesdeMaestro");
    c.Decimales = l.num("CantidadDecimalesArticulos");
    c.PIVA = l.num("piva");
    c.DecimalesMarkup = l.num("CantidadDecimalesMarkup");
    // Zero stands for "not set", so mark-ups cannot have 0 decimals while amounts have 2: they
    // would get 2.
    if (c.DecimalesMarkup == 0)
        c.DecimalesMarkup = c.Decimales;
    c.CuentaContableDefault = l.t("ART_CuentaContable");
    c.CuentaContableCDefault = l.t("ART_CuentaContableC");
    c.RellenarCodigo = l.b("ART_RellenarCodigo");
    c.AnchoCodigo = l.entero("ART_AnchoCodigo");
    c.PreciosPorBorrador = l.b("PreciosArticulosPorBorrador");

    c.ConsultaPorCodigo = l.b("ConsultaPorCodigo");
    // Read directly because the default comes from the profile and not from the table row.
    c.ClaseListaProv = cfg(QStringLiteral("ClasePrecioListaProv")).trimmed();
    if (c.ClaseListaProv.isEmpty())
        c.ClaseListaProv = p.claseListaProvDefecto;
    c.SinMultiplesDescuentos = l.b("MultiplesDescuentosArticulos");
    c.ImputacionPorArticulo = l.b("ImputacionPorArticulo");
    // Trimmed before comparing, so " SI " counts as yes here although l.b would reject it.
    c.UsaComodato = cfg(QStringLiteral("UsaComodato")).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    c.Theme = l.entero("THEME");
    c.WSArticulos = l.t("WSArticulos");
    c.CotizarBolsas = l.b("CotizarBolsas");
    c.CodigoBarraAutomatico = l.b("CodigoBarraAutomatico");
    c.Clase2ConIvaNeto = l.b("Clase2ConIva");
    c.ClaseCigarrillo = l.entero("CLASEPRECIOCIGARRILLO");
    c.MaestroArticuloConIva = l.b("MaestroArticuloConIva");
    // Stays blank when blank, whereas ClaseListaProv above takes the profile's default.
    c.ClaseListaProvRedondeo = cfg(QStringLiteral("CLASEPRECIOLISTAPROV")).trimmed();
    c.SincronizaPrecios = l.b("SincronizaPrecios");
    c.ProcedenciaComoId = l.b("PROCEDENCIACOMOID");
    c.UsaMultiplesMonedas = l.b("UsaMultilesMonedas");
    return c;
}

// Only reads, so it can run at each reset without altering the store.
ConfigInicioArticulo ConfigInicioArticulo::lee(const LectorCfg& cfg, const PerfilArticulo* perfil)
{
    const PerfilArticulo& p = perfil ? *perfil : PerfilArticulo::Ventana();
    ConfigInicioArticulo c;
    const Lector l{cfg, M::AlInicializar};
    // A missing key does not equal "NO", so these three fields stay visible unless the store says
    // otherwise.
    c.OcultaSerie = l.b("UsaNroSerie");
    c.OcultaLote = l.b("UsaNroLote");
    c.OcultaExento = l.b("UsaProductosExentos");
    const QString nombre = cfg(QStringLiteral("NombreArticulos"));
    // Trimming serves only the blank test; a stored name keeps its outer blanks in the caption.
    c.NombreArticulos = NombrePropio(nombre.trimmed().isEmpty() ? p.nombreArticulosDefecto : nombre);
    const QString venta = cfg(QStringLiteral("ClasePrecioVenta"));
    // Turns the single blank of a missing key into an empty text. Any other value keeps its
    // blanks, so " 3" stays " 3" here while the set-up structure holds "3".
    c.ClaseVenta = venta.trimmed().isEmpty() ? QString() : venta;
    c.NombreAumentoGlobal = NombrePropio(l.t("NombreAumentoGlobal"));
    c.NombreRubro = NombrePropio(l.t("NombreRubro"));
    c.UnidadDefault = l.t("UNIDADDEMEDIDADEFAULT");
    c.UsaTareas = l.b("UsaTareasEnArticulos");
    c.RespetarMKUP = l.b("RespetarMKUP");
    // Uses this moment's row, which has no default, so a blank class is still recognisable as
    // such.
    c.ClaseListaProv = l.t("ClasePrecioListaProv");
    c.RespetaPorcentaje = l.b("RespetaPorcentaje");
    c.MaestroArticuloCostoConIVA = l.t("MaestroArticuloCostoConIVA").compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    c.ValidaFamilia = l.t("ValidaFamilia");
    // Kept as text, while the set-up structure holds the same key as a number.
    c.PIVA = cfg(QStringLiteral("piva"));
    return c;
}
