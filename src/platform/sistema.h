#pragma once
// The workstation: names, folders, files found without regard to case, and
// the start of outside programs, files and addresses.

#include <QString>
#include <QStringList>

class Sistema {
public:
    static QString NombrePC();          // host name
    static QString UsuarioWindows();    // login name of the user running the program
    static QString CarpetaTemporal();   // QDir::tempPath()
    // The station folder: $ARTICULOS_HOME, else ~/.articulos; created on
    // first use.  No trailing separator.
    static QString CarpetaPrograma();
    // Folder of the running executable (where sibling programs live).
    static QString CarpetaEjecutable();

    // The existing file of that name in the folder, matched without regard
    // to case; when none exists, folder + "/" + name.  Only the name's last
    // component is used, so the result stays inside the folder.
    static QString BuscaArchivo(const QString& folder, const QString& name);

    // Opens a file, folder or address with its program, or starts a program:
    //  - an address ("http://", "https://", "mailto:", "www.") and a file
    //    or folder that is not an executable program go to
    //    operador().openExternal;
    //  - an executable program starts detached with `parameters` split into
    //    an argument list (quotes group words; no shell is involved), in
    //    `folder` when given.
    // A bare program name is looked for in `folder`, then beside the
    // executable (without regard to case, with or without ".exe").
    // `verb` ("open", "print", ...) is accepted for the suite's calls; every
    // verb opens.  Returns false when nothing could be opened or started.
    static bool Ejecuta(const QString& verb, const QString& file,
                        const QString& parameters = QString(),
                        const QString& folder = QString());
    // The program that Ejecuta would start for `file`, or "" when it would
    // not start a program (tests and callers that want to check first).
    static QString ResuelvePrograma(const QString& file, const QString& folder = QString());
};
