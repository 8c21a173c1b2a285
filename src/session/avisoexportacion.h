#pragma once
// Connects the spreadsheet exports to the program's busy window.

namespace ModGlobal {
// The exports show their progress in the busy window (gDisplay) and stop
// when the operator cancels there.  Safe to call more than once.
void InstalaAvisoExportacion();
}  // namespace ModGlobal
