/*
 * Decides how the item form answers keys, check boxes and tab changes, without touching any
 * control or keeping state. The functions take field names, texts and key codes, some also a
 * profile, and return a key, a flag or a small structure of effects for the caller to apply.
 * TeclaCampo is the entry for typed characters: it sends price fields to TeclaPrecio and other
 * fields to the caller's general filter, and a result of 0 means the key is dropped.
 */
#include "item/entradaarticulo.h"

#include "item/importetecleado.h"

#include "platform/vbconv.h"

namespace EntradaArticulo {

namespace {
bool igualEntradaarticulo(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
}  // namespace

bool EsPrecioConFiltro(const QString& dataField)
{
    for (const char* c : {"PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6", "PRECIO7"})
        if (igualEntradaarticulo(dataField, c))
            return true;
    return false;
}

// Judges each key alone, so a second comma or a sign in mid-text gets through. Code 8 is
// Backspace; without it the box could not be corrected.
int TeclaPrecio(const QString& textoActual, int keyAscii, const QString& separador)
{
    Q_UNUSED(textoActual);
    Q_UNUSED(separador);
    // The separators stay as typed: the box's validation reads the amount
    // (the grouping of "1.234,50", the keypad's point of "12.5") and refuses
    // a text that reads two ways.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '-' || keyAscii == '+' || keyAscii == '%'
        || keyAscii == '.' || keyAscii == ',' || keyAscii == 8)
        return keyAscii;
    return 0;
}

int TeclaCampo(const QString& dataField, const QString& textoActual, int keyAscii,
               const QString& separador, const std::function<int(int)>& general, const PerfilArticulo& perfil)
{
    // Must come first: it lets Enter through, which the last line would otherwise drop.
    if (perfil.notasSinFiltro && perfil.esNotas(dataField))
        return keyAscii;
    int k = keyAscii;
    // Price fields never reach the general filter.
    if (EsPrecioConFiltro(dataField))
        k = TeclaPrecio(textoActual, k, separador);
    else if (ImporteTecleado::EsCampoImporte(dataField) && (k == '.' || k == ',' || k == '+'))
        return k;   // read by the box's validation, as in a price box
    else if (general)
        k = general(k);
    // Tested after filtering, so Enter is dropped even if the general filter returns it.
    return k == 13 ? 0 : k;
}

bool ValidaConTecla(const QString& dataField, bool esTeclaDeAvance, const PerfilArticulo& perfil)
{
    return esTeclaDeAvance && !perfil.esNotas(dataField);
}

bool AvanzaTrasValidar(const QString& dataField, bool error)
{
    // The code box keeps the focus even after a valid entry.
    return !error && !igualEntradaarticulo(dataField, "idarticulo");
}

bool ConsultaHabilitada(const QString& tag) { return !tag.trimmed().isEmpty(); }

int LargoSeleccion(const QString& texto) { return int(texto.trimmed().size()); }

bool EsCampoCosto(const QString& dataField) { return igualEntradaarticulo(dataField, "Costo"); }

QString TituloArticulo(const QString& codigo, const QString& descripcion, const PerfilArticulo& perfil)
{
    return codigo.trimmed() + perfil.separadorTitulo + descripcion;
}

EfectoCheck AlCambiarCheck(const QString& dataField, bool marcado, const PerfilArticulo& perfil)
{
    EfectoCheck e;
    // Returns before the tab and exclusion rules, and gives the same effect whether marked or not.
    if (perfil.efectosExentoPesable && igualEntradaarticulo(dataField, "Pesable")) {
        e.habilitaUnidad = true;
        return e;
    }
    if (perfil.pestanasPorCheck) {
        // Unmarking any box, not just the two named below, selects tab 0.
        if (!marcado)
            e.pestana = 0;
        else if (igualEntradaarticulo(dataField, "UsaTalle"))
            e.pestana = 1;
        else if (igualEntradaarticulo(dataField, "PideMedidas"))
            e.pestana = 2;
    }
    if (!marcado)
        return e;
    // Perecedero, UsaLote and UsaTalle exclude one another: marking one lists the other two.
    // Unmarking returns earlier with no list, so it cannot set off a chain.
    if (igualEntradaarticulo(dataField, "Perecedero"))
        e.desmarcar = {QStringLiteral("UsaLote"), QStringLiteral("UsaTalle")};
    else if (igualEntradaarticulo(dataField, "UsaLote"))
        e.desmarcar = {QStringLiteral("Perecedero"), QStringLiteral("UsaTalle")};
    else if (igualEntradaarticulo(dataField, "UsaTalle"))
        e.desmarcar = {QStringLiteral("Perecedero"), QStringLiteral("UsaLote")};
    else if (perfil.efectosExentoPesable && igualEntradaarticulo(dataField, "Exento"))
        e.tasaIvaCero = true;
    return e;
}

// Text without a leading number also counts as empty: "abc" does, "30 dias" does not.
bool DiasCaducidadVacio(const QString& texto) { return Vb::Val(texto) == 0; }

TeclaVentana TeclaDeVentana(int keyCode, int shift, bool busquedaVisible)
{
    TeclaVentana t;
    // Shift must be the only modifier, as the value is compared whole.
    if (keyCode == 13 && shift == 1) {
        t.cicloPestanas = true;
        return t;
    }
    t.cancelarProceso = keyCode == 27;
    if (busquedaVisible) {
        // While the search is visible only F5 (116) goes on to the toolbar; Escape still cancels
        // but stops here.
        if (keyCode != 116)
            return t;
        t.copiaBusqueda = true;
    }
    t.aBarra = true;
    return t;
}

int SiguientePestana(int actual, int cuenta)
{
    // With 3 tabs the order is 0, 1, 2, 0; with no tabs the answer is 0.
    return cuenta <= 0 || actual + 1 >= cuenta ? 0 : actual + 1;
}

}  // namespace EntradaArticulo
