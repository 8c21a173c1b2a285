#pragma once
// Executable names of the suite's other programs that the pricing rules
// compare the running program with.  They are station settings of
// Kestrum.INI, section "Programas": "Compras" (purchase entry),
// "PuntoDeVenta" (the point-of-sale programs) and "Planillas" (the sheet
// editor), each one name or several separated by commas; empty when not
// set, so that no rule of those programs applies.  The item master is this
// program ("ARTICULOS") under its suite names "V_TARMENO2" and "V_TARMENO".

#include <QString>
#include <QStringList>

namespace ProgramasSuite {

QStringList Compras();
QStringList PuntosDeVenta();
QStringList Planillas();
QStringList MaestroArticulos();

// Whether `nombre` (compared without regard to case) is one of the names.
bool Es(const QString& nombre, const QStringList& nombres);

// The settings are read once; a test that changes the file reads again.
void Relee();

}  // namespace ProgramasSuite
