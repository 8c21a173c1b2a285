#pragma once
// "PUBLICAR" and "PUBLICAR TODO": one catalogue to the online store.  The
// catalogue's rows are rebuilt, sent to the store's database and marked as
// published; then its item pictures (the changed ones, or every one) and
// its families' pictures go to the web site by FTP, and the public link is
// built.  Each step is a call of its own; Ejecuta runs them in order and
// stops at the first that says so.
//
// The busy notice is asked for a cancel at each of the four steps ("paso 1"
// to "paso 4") and at each catalogue line of the picture list; a cancel
// stops the command at once (what went, stays).
//
// What reaches the suite's database only follows what really went: the
// catalogue's rows are marked FINALIZADO only when the store took every
// row, and a picture's ModificoImagen flag is cleared only when the FTP job
// sent its file (one transaction for all the flags).

#include <QString>
#include <QStringList>

#include "sheet/publishing/qolmysql.h"

class ComandoPublicar {
public:
    // The publishing window as the command sees it.
    class Ventana : public QOLMySQL::VentanaSubida {
    public:
        // Rebuilds the catalogue's rows; false when cancelled (the notice is
        // left open with its cancel) or failed (already said).
        virtual bool CrearCatalogo() = 0;
        // Empties the link box.
        virtual void LimpiaEnlace() = 0;
        // Builds the public link into its box and returns it.
        virtual QString GeneraEnlace() = 0;
    };

    struct Resultado {
        enum Fin {
            Detenido,    // no catalogue, no account code, or the catalogue could not be built
            Cancelado,   // the operator cancelled in the busy notice
            SinTienda,   // no store row (port 3306) with a server: nothing sent
            Enviado,     // every step ran
        };
        Fin fin = Detenido;
        QString motivo;                      // why it stopped (Detenido)
        bool conectado = false;              // the store connection opened
        QString errorConexion;
        QOLMySQL::Resultado tienda;          // the store upload's outcome
        bool finalizado = false;             // the rows were marked FINALIZADO
        QString errorFinalizado;             // the suite's refusal of that mark
        QStringList imagenesListadas;        // files put into ComandosI.txt
        QStringList imagenesEnviadas;        // of those, the ones the FTP job sent
        int rubros = 0;                      // families whose picture was looked for
        QStringList rubrosEnviados;          // family pictures sent
        int rubrosFallidos = 0;              // family pictures the FTP job failed
        QString enlace;

        // The store took the catalogue whole.
        bool tiendaCompleta() const;
        // Every listed picture and every existing family picture went.
        bool imagenesCompletas() const;
        // The catalogue, its pictures and the link all went.
        bool completo() const;
        // One line per failure: "<tabla>: <n> filas (<primer error>)", the
        // connection, the mark and the pictures.
        QStringList Fallas() const;
        // The outcome in one line (the unattended run's log); no password.
        QString Resumen() const;
    };

    ComandoPublicar(Ventana& ventana, const QString& catalogo, bool publicarTodo, bool automatico,
                    bool desdeCatalogo);

    // The store row's values (kept by the window between commands).
    QString Server, Dbname, User, Pass;

    // The steps, in order; each returns false when the command stops there.
    bool Verifica();         // the catalogue and the account code
    bool Catalogo();         // the catalogue's rows, then the busy notice
    bool LeeTienda();        // the store row (false: nothing to send)
    bool EnviaTienda();      // "paso 1": connection and upload
    bool Finaliza();         // "paso 2": FINALIZADO
    void CarpetaRemota();    // DIR_WEB_IMG_TMP for the catalogue
    bool ListaImagenes();    // "paso 3": the picture list
    bool ListaRubros();      // "paso 4": the family list
    void SubeImagenes();     // the pictures that go, and their flags
    void SubeRubros();       // the family pictures
    // The progress line then counts the files sent, of those that were to
    // go (the items' pictures and the families'): "Leidos: 4 de 4".
    void CuentaEnviados();
    void Termina();          // "FINALIZADO!" (or with errors) and the link

    // Every step; then the busy notice is closed.
    Resultado Ejecuta();
    const Resultado& resultado() const { return r_; }

    // Names, without extension, in the order of the catalogue's lines: each
    // item, then its extra pictures ("<code>_<n>").
    const QStringList& listaImagenes() const { return imagenes_; }
    // Family codes, once each (ignoring case), in order of appearance.
    const QStringList& listaRubros() const { return rubros_; }
    // The remote folder of the families' pictures.
    const QString& carpetaRubros() const { return carpetaRubros_; }

    // The progress of entry i of n + 1 (i × 100 / n, or i when n is 0).
    static double Porcentaje(int i, int n);
    // The catalogue's remote folder: DIR_WEB_IMG with "/" + account +
    // number; `actual` (DIR_WEB_IMG_TMP) without any trailing "/rubros"
    // when DIR_WEB_IMG is empty.
    static QString CarpetaCatalogo(const QString& dirWebImg, const QString& actual, const QString& cuenta,
                                   int catalogo);

private:
    // "Subiendo lista a la web" with the step's name; false on a cancel
    // (the notice is closed).
    bool paso(const QString& nombre);
    bool cancelado();
    QString sentenciaLineas() const;

    Ventana& v_;
    QString catalogo_;
    int numero_ = 0;
    bool publicarTodo_, automatico_, desdeCatalogo_;
    QString puerto_;
    QString carpetaCatalogo_, carpetaRubros_;
    QStringList imagenes_, rubros_;
    Resultado r_;
};
