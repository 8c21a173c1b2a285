#pragma once
// The demo's size and colour catalogues and its item sold in variants.

#include <QString>

class AdoConnection;

namespace DemoData {
// Part of cargar: one transaction; false with `error` when it failed.
bool cargaVariantes(AdoConnection& cn, QString* error);
}  // namespace DemoData
