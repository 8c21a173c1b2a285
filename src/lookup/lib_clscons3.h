#pragma once
// The look-up service: a window asks the operator for a row of a table by
// naming the column it wants back (CampoDevuelto) and calling
// ConsultaSearch with a statement or a table name; it then reads
// ValorDevuelto and Valores.  One program-wide instance,
// ModGlobal::gConsulta().

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class Lib_ClsCons3 {
public:
    // Stock colours and stock mode of item rows in the list window.
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    // Column names whose values the caller wants back in Valores.
    std::optional<QStringList> CmpsDevueltos = QStringList();
    // Values of the chosen row (or of the checked rows); none after a cancel.
    std::optional<QVariantList> Valores = QVariantList();
    std::optional<QVariantList> Cantidades;
    bool Checks = false;
    QVariant ValorDevuelto;
    QString gConnString;
    QString gRutaMascaraConsultas;
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    // Option pickers and the look-up over a text file.
    // Each option of CheckOpciones carries its check flag ("1": checked) in
    // its first character; the checked texts come back in Valores.  When the
    // first option is itself a list, that list is the option list.
    QString CheckOpciones(const QString& Titulo, const QVariant& CmpsDevueltos, const QVariantList& Opc);
    QString MenuOpciones(const QString& Titulo, const QVariantList& Opc);
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                 const QVariant& Separador = QVariant());

    // `CmpsDevueltos` is the collection whose values come back in Valores
    // (usually &CmpsDevueltos of this service); it is emptied after the
    // window closes.  `CampoBusqueda` and `Where` may be written back.
    void ConsultaSearch(QString& sql, std::optional<QStringList>* CmpsDevueltos = nullptr,
                        const QString& Clave = QString(), QString* CampoBusqueda = nullptr,
                        QString* Where = nullptr, const QString& SentenciaOpcional = QString(),
                        bool TreeView = false, const QString& ValoresDefault = QString());
    void ConsultaSearch(const QString& sql, const QString& CampoBusqueda = QString(),
                        const QString& Where = QString());
    void GrabaConsultaDefault() {}

    // The settings are read once, at the first look-up (the service exists
    // before the main connection opens).
    void leeConfiguracion();
    bool usaConsultaLike() const { return mUsaConsultaLike; }

private:
    void fin(std::optional<QStringList>* cmps);
    void muestraLista(const QString& sentencia, std::optional<QStringList>* cmps, const QString& clave,
                      const QString& campoBusqueda, const QString& valoresDefault);
    void muestraArbol(const QString& sentencia);
    struct Opcion {
        QString texto;
        bool marcada = false;
        int largo = 0;
    };
    // Shows the list window over fixed rows; returns the window's results.
    void muestraOpciones(const QString& titulo, const std::vector<Opcion>& filas, bool conMarcas,
                         QVariant* valor, std::optional<QVariantList>* valores);

    bool mConfigLeida = false;
    bool mUsaConsultaLike = false;
};
