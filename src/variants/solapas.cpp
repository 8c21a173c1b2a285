// The tabs, the moves between them and the window's keys.
#include "variants/frmarttalles.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "ui/msgboxtemporal.h"

namespace {

constexpr int kF5 = 116;

}  // namespace

bool frmArtTalles::usaProcedencia() const
{
    return CatalogoTallesColores::usaProcedencia();
}

// Takes a fresh copy of the window's state on each call, so the FilasVariantes functions see the
// current article and mode.
FilasVariantes::Contexto frmArtTalles::contexto() const
{
    FilasVariantes::Contexto c;
    c.padre = pCodArtPadre;
    c.seleccionado = pCodArtSeleccionado;
    c.procedencia = usaProcedencia();
    c.lados = pLados;
    return c;
}

void frmArtTalles::configuraSolapas()
{
    const bool procedencia = usaProcedencia();
    SSTab1->setTabText(3, procedencia ? QStringLiteral("ARTICULOS") : QStringLiteral("CODIGO"));
    // The move to tab 3 comes before the others are hidden; hiding the current tab would make Qt
    // choose another one itself.
    if (procedencia && SSTab1->currentIndex() != 3)
        SSTab1->setCurrentIndex(3);
    for (int i : {0, 1, 2, 4})
        SSTab1->setTabVisible(i, !procedencia);
    SSTab1->setTabVisible(3, true);
}

void frmArtTalles::SSTab1_Click(int PreviousTab)
{
    // The flag swallows the one tab change this method causes itself. Set it only just before a
    // move to a different tab: an unchanged index raises no signal, and the flag would then
    // swallow the operator's next click.
    if (mSaltarClickTab) {
        mSaltarClickTab = false;
        return;
    }
    lblCodColor->setText(QStringLiteral("."));
    lblCodTalle->setText(QStringLiteral("."));
    // Leaving the codes with changes saves them first, whatever the tab; a
    // save that wrote nothing leaves them marked.
    if (PreviousTab == 3 && mGrillaModificada) {
        cmdGrabarArticulos_Click();
        // A save that failed keeps the codes, and what was typed, on screen.
        if (mGrillaModificada) {
            mSaltarClickTab = true;
            SSTab1->setCurrentIndex(3);
            return;
        }
    }
    const bool procedencia = usaProcedencia();
    if (procedencia && SSTab1->currentIndex() != 3) {
        mSaltarClickTab = true;
        SSTab1->setCurrentIndex(3);
        return;
    }
    const int nueva = SSTab1->currentIndex();
    // Only forward moves are checked, so going back from 2 to 1 needs no ticks. A jump from 0 to 2
    // checks both lists: with a sex ticked but no size, it lands on tab 1.
    if (!procedencia && nueva >= PreviousTab && (nueva == 1 || nueva == 2)) {
        auto vuelve = [this](const QString& mensaje, int solapa) {
            MsgBoxTemporal::MensajeTemporal(mensaje, 64, QStringLiteral("Aviso"), 0);
            mSaltarClickTab = true;
            SSTab1->setCurrentIndex(solapa);
        };
        if (tildados(LstSexo, false).isEmpty())
            vuelve(PasosVariantes::avisoSinTilde(0, pLados), 0);
        else if (nueva == 2 && tildados(lstTalles, false).isEmpty())
            vuelve(PasosVariantes::avisoSinTilde(1, pLados), 1);
    }
    cmdExcel->hide();
    // The index is read again because the checks above may have sent the window back to an earlier
    // tab.
    switch (SSTab1->currentIndex()) {
    case 3:
        generar(true);
        break;
    case 4:
        MostrarStock();
        cmdExcel->show();
        break;
    default:
        break;
    }
}

// Escape closes the consult panel if it is open. F5 acts by the focused widget, recognised by its
// object name in lower case, so renaming the grid or its editor breaks the lookup.
void frmArtTalles::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == Teclas::vbKeyEscape && frmConsultar->isVisible()) {
        frmConsultar->hide();
        return;
    }
    if (KeyCode != kF5)
        return;
    QWidget* foco = focusWidget();
    if (!foco)
        return;
    const QString nombre = foco->objectName().toLower();
    if (nombre == QLatin1String("msflexgrid1") || nombre == QLatin1String("txtedit"))
        consultaCelda();
    else if (usaProcedencia())
        cmdCambiarArt_Click();
    // KeyCode is a reference; zero tells the caller that the key has been used.
    KeyCode = 0;
}
