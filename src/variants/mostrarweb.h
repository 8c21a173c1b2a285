#pragma once
// The web-shop flag (URL1) of a parent and its children in Procedencia
// mode: read to show one box for all of them, written for all at once.

#include <QString>
#include <QStringList>

class DB_Dll;

namespace MostrarWeb {

struct Lectura {
    bool hayFilas = false;   // the parent or a child was read
    bool marcado = false;    // the flag of the first row read
    bool mixto = false;      // a later row's flag differs from the first
};

// The flags of the parent (code trimmed, in its code form) and of the
// items whose PROCEDENCIA names it.
Lectura lee(DB_Dll& db, const QString& padre);

// The one statement that writes the flag into the parent and its children.
QString sentencia(const QString& padre, bool mostrar);

// The codes of the rows the statement writes (the parent and its
// children, trimmed); nothing when the read failed.
QStringList filas(DB_Dll& db, const QString& padre);

// Runs the statement, then repeats every row it wrote on the points of
// sale and the company group; the connection's first error description,
// or "" when it succeeded.
QString graba(DB_Dll& db, const QString& padre, bool mostrar);

}  // namespace MostrarWeb
