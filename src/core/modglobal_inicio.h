#pragma once
// Wiring of the common module into the data layer, done once at start-up.

namespace ModGlobal {

// The data layer reads configuration through Cfg (the operating date of
// FechaServidor) and records refused batches through RegistraErrorSQL.
// Safe to call more than once.
void InstalaModuloComun();

}  // namespace ModGlobal
