// The drag-fill of Procedencia mode: a press on a sex or colour cell, a
// drag up or down the same column, and the release copies the first
// cell's text into every row of the range.
#include "variants/frmarttalles.h"

#include <QLineEdit>

#include "platform/flexgrid.h"

bool frmArtTalles::permiteRelleno(int col) const
{
    return FilasVariantes::permiteRelleno(col, contexto());
}

void frmArtTalles::extiendeSeleccion(int fila)
{
    FlexGrid* g = MSFlexGrid1;
    const int hasta = FilasVariantes::filaDeDatos(*g, fila);
    g->setRow(mFilaAncla);
    g->setCol(mColArrastre);
    g->setRowSel(hasta);
    g->setColSel(mColArrastre);
}

void frmArtTalles::rellenaSeleccion()
{
    FlexGrid* g = MSFlexGrid1;
    if (!permiteRelleno(mColArrastre) || g->Row() == g->RowSel())
        return;
    const QString texto = g->TextMatrix(mFilaAncla, mColArrastre).trimmed();
    if (!confirmaEditor())
        return;
    if (FilasVariantes::rellena(*g, mColArrastre, g->Row(), g->RowSel(), texto, contexto()))
        mGrillaModificada = true;
}

void frmArtTalles::MSFlexGrid1_MouseDown(int Button, int fila, int col)
{
    mColArrastre = -1;
    mArrastrando = false;
    mFilaAncla = 0;
    if (Button != 1 || fila < 1 || !permiteRelleno(col))
        return;
    mArrastrando = true;
    mColArrastre = col;
    mFilaAncla = fila;
    MSFlexGrid1->setRow(fila);
    MSFlexGrid1->setCol(col);
}

void frmArtTalles::MSFlexGrid1_MouseMove(int Button, int fila, int col)
{
    if (mArrastrando && Button == 1 && col == mColArrastre && fila >= 1)
        extiendeSeleccion(fila);
}

void frmArtTalles::MSFlexGrid1_MouseUp(int Button, int fila, int col)
{
    if (mArrastrando && Button == 1 && col == mColArrastre && fila >= 1) {
        extiendeSeleccion(fila);
        rellenaSeleccion();
    }
    mArrastrando = false;
    mColArrastre = -1;
    mFilaAncla = 0;
}
