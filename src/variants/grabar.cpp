// "Grabar": the children's rows checked (codes repeated in the grid,
// barcodes held by another row or item, the parent to copy) and written in
// one transaction with the web flag, then repeated on the points of sale;
// and leaving the window with changes not saved.
#include "variants/frmarttalles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSet>
#include <algorithm>

#include "core/otraestacion.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "platform/operador.h"
#include "ui/dll_display.h"
#include "ui/msgboxtemporal.h"
#include "variants/grabacionvariantes.h"
#include "variants/mostrarweb.h"

using namespace FilasVariantes;

void frmArtTalles::cmdGrabarArticulos_Click()
{
    // A cell still being typed into is part of what is saved.
    if (!confirmaEditor())
        return;
    mGrillaModificada = true;
    ModGlobal::gDisplay().CartelInicio(QStringLiteral("Grabando"), false);
    // The points of sale the rows could not reach are told once, below,
    // and not in a box per row.
    ModGruposEmp::AvisoReplicacion aviso;
    if (GrabarArtProcedencia())
        mGrillaModificada = false;
    muestraPendientes(aviso);
}

bool frmArtTalles::GrabarArtProcedencia()
{
    return grabaLote();
}

bool frmArtTalles::grabaLote(const QString& padreNuevo, bool avisa)
{
    using namespace GrabacionVariantes;
    Dll_Display& cartel = ModGlobal::gDisplay();
    FlexGrid* g = MSFlexGrid1;
    const Contexto c = contexto();
    const auto aviso = [&cartel](const QString& texto, int estilo) {
        cartel.CartelCerrar();
        MsgBoxTemporal::MensajeTemporal(texto, estilo, QStringLiteral("Aviso"), 0);
    };

    std::vector<FilaLote> lote = filas(*g, c, [&cartel](const QString& clave) {
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Grabando")), QVariant(clave));
    });
    if (const FilaLote* r = repetida(lote)) {
        g->setRow(r->fila);
        g->setCol(kColCodigo);
        aviso(QStringLiteral("El codigo ") + r->codigo.trimmed() + QStringLiteral(" se repite en la grilla."), 64);
        return false;
    }
    for (const FilaLote& f : lote) {
        g->setRow(f.fila);
        if (!validarCodigoBarra(g->TextMatrix(f.fila, kColBarra), true))
            return false;
    }
    // A read that cannot be made is reported by the data layer.
    if (!buscaExistentes(catalogo_, lote, c, &mCargados)) {
        cartel.CartelCerrar();
        return false;
    }
    // Two stations: a child the grid showed as stored that another station
    // deleted is told and never inserted again (the other rows are saved);
    // a cell changed here and there too is asked about.
    const FilaLote* ausente = borrada(lote);
    if (ausente) {
        cartel.CartelCerrar();
        g->setRow(ausente->fila);
        g->setCol(kColCodigo);
        OtraEstacion::AvisaInexistente(ausente->id, false);
    }
    if (const FilaLote* r = pisaOtraEstacion(*g, lote)) {
        cartel.CartelCerrar();
        g->setRow(r->fila);
        if (!OtraEstacion::ConfirmaSobreOtraEstacion(r->id))
            return false;
    }
    // A code typed into a new row may not take over another parent's or a
    // loose item.
    QString descripcion;
    bool leido = true;
    if (const FilaLote* r = ajena(catalogo_, lote, c, &descripcion, &leido)) {
        g->setRow(r->fila);
        g->setCol(kColCodigo);
        aviso(mensajeAjena(*r, descripcion), 64);
        return false;
    }
    if (!leido) {
        cartel.CartelCerrar();
        return false;
    }
    // A new parent is written in the same transaction, before the rows.
    if (padreNuevo.isEmpty() && std::any_of(lote.begin(), lote.end(), [](const FilaLote& f) { return !f.existe; })) {
        if (!catalogo_.buscaArticulo(pCodArtPadre, nullptr, &leido)) {
            if (leido)
                aviso(QStringLiteral("No se pudo encontrar el articulo base a copiar."), 16);
            else
                cartel.CartelCerrar();
            return false;
        }
    }

    QStringList s = sentencias(*g, lote, c);
    // The web flag of the parent and its children goes with the rows.
    const bool web = c.procedencia && mWebModificado;
    // Every row the flag's statement writes is sent on, not only the
    // grid's.
    std::vector<FilaLote> webFilas;
    if (web) {
        s << MostrarWeb::sentencia(pCodArtPadre, chkMostrarWeb->isChecked());
        QSet<QString> enLote;
        for (const FilaLote& f : lote)
            enLote.insert(f.codigo.trimmed().toCaseFolded());
        for (const QString& codigo : MostrarWeb::filas(ModGlobal::gDB(), pCodArtPadre)) {
            if (enLote.contains(codigo.toCaseFolded()))
                continue;
            FilaLote f;
            f.codigo = CatalogoTallesColores::codigoArticulo(codigo);
            f.existe = true;
            f.escrita = true;
            webFilas.push_back(f);
        }
    }
    if (!padreNuevo.isEmpty())
        s.prepend(padreNuevo);
    if (s.isEmpty()) {
        // Nothing differs from what is stored: nothing is written, and the
        // clerk is told that the grid is saved, unless what he changed was
        // a child another station deleted (told above, nothing stored).
        cartel.CartelCerrar();
        if (avisa && !ausente)
            MsgBoxTemporal::MensajeTemporal(QStringLiteral("Grabado correctamente!"), 64, QStringLiteral("Aviso"), 0);
        return true;
    }
    // the parent and every row the save wrote: one batch per target,
    // kept pending in the save's own transaction
    std::vector<FilaLote> escritas;
    if (!padreNuevo.isEmpty()) {
        FilaLote padre;
        padre.codigo = CatalogoTallesColores::codigoArticulo(pCodArtPadre);
        padre.escrita = true;
        escritas.push_back(padre);
    }
    escritas.insert(escritas.end(), lote.begin(), lote.end());
    escritas.insert(escritas.end(), webFilas.begin(), webFilas.end());
    QString error;
    if (!ejecutaYReplica(s, escritas, &error)) {
        aviso(error, 16);
        return false;
    }
    cartel.CartelCerrar();
    // The next save finds the rows just written as stored children, and
    // compares the grid with them as this save left them: a cell another
    // station changed that this window did not write is still the one the
    // grid shows, and is no change of this window's.
    for (const FilaLote& f : lote) {
        g->setTextMatrix(f.fila, kColClave, f.codigo.trimmed());
        g->setTextMatrix(f.fila, kColCodigo, f.codigo.trimmed());
        if (f.escrita) {
            const QStringList grabada = comoGrabada(catalogo_, f, c);
            mCargados.remove(claveCargado(f.id));
            mCargados.remove(claveCargado(f.codigo));
            if (!grabada.isEmpty())
                mCargados.insert(claveCargado(f.codigo), grabada);
        }
    }
    recuerdaGrilla(mCargados, catalogo_, *g, c);
    if (web)
        webGrabado();
    if (avisa)
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("Grabado correctamente!"), 64, QStringLiteral("Aviso"), 0);
    return true;
}
