#pragma once
// How the publishing program is asked to work: the catalogue number and the
// modes that its additional parameter ("@ParametroAdicional") carries after
// the number: "|ModoCatalogo", "|AUTOMATICO", "|EsDesdeCatalogo",
// "|ModoLista", and "|Tablas" (every table of the online store, without the
// window).  Every marker is found without regard to case.

#include <QString>

struct ModosCarga {
    QString catalogo;               // the catalogue number as text
    bool modoCatalogo = false;      // the shop link in catalogue mode
    bool automatico = false;        // unattended: publish and end
    bool esDesdeCatalogo = false;   // started by the catalogue editor
    bool modoLista = false;         // "Editar Catalogo" is offered
    bool tablas = false;            // send every table of the store and end

    // `parametro` is the additional parameter; `catalogo` what a caller set
    // before (empty when nothing was set).  "|ModoCatalogo" and "|Tablas"
    // count wherever they are.  With a catalogue already set nothing else
    // changes; otherwise the first that applies: "|AUTOMATICO" (the number
    // is the text before it), "|EsDesdeCatalogo" (catalogue mode too),
    // "|ModoLista", any other non-blank text (the number is the text
    // before the first "|", or the whole text), a blank one ("0").
    static ModosCarga Lee(const QString& parametro, const QString& catalogo = QString());

    // Unattended runs: every message goes to the log and takes its default
    // answer.
    bool desatendido() const { return automatico || tablas; }
    // The same test on a bare parameter, before the session exists.
    static bool EsDesatendido(const QString& parametro);
};
