#pragma once
// Report settings shared by the program: the folder of the report files.

#include <QString>

class Reportes {
public:
    QString CarpetaReportes;   // as set (backslashes allowed)
    // The folder in local form ("/" separators).
    QString carpetaLocal() const;
};
