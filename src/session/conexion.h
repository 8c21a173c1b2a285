#pragma once
// Connection and login helpers of the session start.

#include <QString>

namespace ModGlobal {
// Host part of a server text: what follows the first "/" (when there is
// one), cut before the first ":".  "192.168.0.5:1433" -> "192.168.0.5",
// "SRV/10.0.0.2" -> "10.0.0.2", "SRV\INST" unchanged.
QString ObtieneIP(const QString& servidor);
}  // namespace ModGlobal
