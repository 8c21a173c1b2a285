/*
 * Builds the two fixed sets of switches and texts by which shared item code tells one window from
 * the other. Each set is created on the first call to its function and handed out as a constant
 * reference, so every caller shares one object that cannot be changed through it. A member not
 * assigned here keeps the value PerfilArticulo starts with, so a new switch needs a starting value
 * that suits whichever profile leaves it out.
 */
#include "item/perfilarticulo.h"

const PerfilArticulo& PerfilArticulo::Ventana()
{
    // The lambda runs once, at the first call, which lets the profile be filled step by step and
    // still be const.
    static const PerfilArticulo p = [] {
        PerfilArticulo v;
        v.separadorTitulo = QStringLiteral(" \u2013 ");
        v.cajasNotas = {QStringLiteral("Notas")};
        v.avisoCostoAutomatico = QStringLiteral("El Costo se Calcula Automáticamente segun insumos!!!");
        v.claseListaProvDefecto = QStringLiteral("1");
        v.nombreArticulosDefecto = QStringLiteral("Codigo");
        // The usual position is the positions' own; the shelf life goes
        // from its own box.
        v.cajasSinGrabar = {QStringLiteral("Ubicacion_Habitual"), QStringLiteral("Largo")};
        v.tituloCodigoTarea = QStringLiteral("Codigo");
        v.tituloBaja = QStringLiteral("ATENCION!");
        v.entidadPlanilla = QStringLiteral("Articulo");
        return v;
    }();
    return p;
}

const PerfilArticulo& PerfilArticulo::Ficha()
{
    static const PerfilArticulo p = [] {
        PerfilArticulo f;
        f.separadorTitulo = QStringLiteral(" \u00a6 ");
        // With two entries here, esNotas accepts "Observaciones" for this profile, while the other
        // one accepts only "Notas".
        f.cajasNotas = {QStringLiteral("Notas"), QStringLiteral("Observaciones")};
        f.notasSinFiltro = true;
        f.efectosExentoPesable = false;
        f.pestanasPorCheck = true;
        f.unidadSoloSelecciona = true;
        f.errorAcumulado = true;
        f.dvSoloNumeros = true;
        f.avisoCostoAutomatico = QStringLiteral("El Costo se Calcula Automáticamente!!!");
        f.costoBloqueadoSoloAutomatico = true;
        f.unidadAlCodigoNuevo = false;
        f.preciosBloqueadosEnBorrador = true;
        f.clasesNumeradas = true;
        f.insumosAltoVentana = true;
        f.nombresClaseTalCual = true;
        f.nombreArticulosDefecto = QStringLiteral("Código");
        f.proveedorEnCuentas = true;
        f.familiaConMarkup = false;
        f.avisoSoloSinValidaFamilia = true;
        f.condicionesEnMedidas = true;
        f.largoSoloPerecedero = true;
        f.url1SinProcedencia = true;
        // Adds the columns Utl_P1 to Utl_P8. Ubicacion_Habitual and Largo, which the other profile
        // lists, are not added here.
        for (int i = 1; i <= 8; ++i)
            f.cajasSinGrabar << QStringLiteral("Utl_P%1").arg(i);
        f.costoAMovimientos = true;
        f.codigoBarraAutomatico = true;
        f.copiaVariantes = true;
        f.monedaAlAlta = true;
        f.tablasFicha = true;
        f.casillasPorIndice = true;
        f.muestraCondiciones = true;
        f.vaciaPoliticaAlMostrar = false;
        f.coeficientesSinSupuesto = true;
        f.cierreFicha = true;
        f.insumosPorClase = true;
        f.codigoDeFicha = true;
        f.largoAltaRapida = 12;
        f.altaRapidaConServicio = true;
        f.campoTalCual = true;
        f.fallaConDialogo = true;
        // These two choose the grid variants by enumerator, so a change to the columns of either
        // grid belongs with that enumerator, not here.
        f.rejillaInsumos = EdicionRejillas::Rejilla::InsumosFicha;
        f.rejillaTareas = EdicionRejillas::Rejilla::TareasFicha;
        f.insumosConClase = true;
        f.tituloCodigoTarea = QStringLiteral("Código");
        f.filaUnicaVaciable = false;
        f.tituloBaja = QStringLiteral("Atención!");
        f.cotizacionesAntesDeGrabar = true;
        f.preguntaAlCancelar = true;
        f.entidadPlanilla = QStringLiteral("ARTICULO");
        f.reporteArticulo = true;
        f.verificaCondicionales = true;
        f.proveedorTambienCliente = true;
        f.barrasConPregunta = true;
        f.descripcionSiempre = true;
        f.clausulasFicha = true;
        f.listasConCosto = true;
        f.separadorProveedor = QStringLiteral(" \u00a6 ");
        f.membresiasDeVistas = true;
        f.nuevoEnListasVenta = true;
        f.borradorSoloBase = true;
        f.pasosDeCierre = true;
        // tab "Datos", picture panel and launchers
        f.historialTalCual = true;
        f.huecoDesdePrimeraFila = true;
        // Only three cells of the table are set; the others keep their starting value. The indexes
        // are positions, so a change in the table's layout must be followed here.
        f.botonesImagen[0][0] = "cmdPegar";
        f.botonesImagen[1][1] = "Buscar";
        f.botonesImagen[3][1] = "Borrar";
        // Caption and patterns are separated by a bar and the patterns by semicolons, the form of
        // the Windows common dialog, not the parenthesised one of QFileDialog.
        f.filtroImagenes = QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Jpeg;*.Gif;*.ico");
        return f;
    }();
    return p;
}

bool PerfilArticulo::esNotas(const QString& dataField) const
{
    // Matches whole names, ignoring case and outer blanks: " NOTAS " is a notes box, "Notas2" is
    // not.
    return cajasNotas.contains(dataField.trimmed(), Qt::CaseInsensitive);
}
