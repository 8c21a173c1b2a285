#pragma once
// DB_Dll: the data-access class.  One object stands for one database
// connection; the program keeps one per database (ModGlobal::gDB() and
// friends).  Public variables keep the suite's names because every other
// routine reads and writes them directly.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "data/ado.h"
#include "platform/utilidades.h"

class Dialogo;

// What the login dialog shows and returns when the class asks for the
// connection data (step B of OpenServerADODB).
struct LoginDialogData {
    QString servidor, dbName, usuario, password;
    int plataforma = 0;        // 0 SQL Server, above 0 Oracle
    bool aceptar = false;
};

class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---------------------------------------------------------- public state
    bool gOpenFlag = false;
    bool SinMensajes = false;
    QVariant gIgnoraPassWord;
    AdoConnection& gCnn();                 // created on first use
    QVariant gCursorLocation;
    QString gProveedor;
    QString gDsn;
    QString gServidor;
    QString gDBName;
    QString gUsuario;
    bool gEsAdmin = false;
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;
    QString gLogErr;
    bool ParametrosSQL = false;

    // ---------------------------------------------------------- members
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                         const QVariant& Tipo = QVariant(), const QVariant& Condicion = QVariant());
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                         const QVariant& Tipo = QVariant(), const QVariant& Condicion = QVariant());
    void OpenServerADODB(bool& PideParametrosSQL, long& lCursor, QString& ConnString,
                         bool& ValidaAdmin, bool& MuestraError);
    // Convenience overload with values.
    void OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                         bool ValidaAdmin, bool MuestraError);
    void OpenLocalADODB(QString& ConnString, QString& CadenaID, QString& CadenaPWD);
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                         const QString& Campo = QStringLiteral("Codigo"), AdoRecordset* LRCS = nullptr,
                         int Tipodato = 8, const QString& Condicion = QString(), bool SoloLectura = false);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado,
                       const QString& Campo = QStringLiteral("Codigo"), AdoRecordset* LRCS = nullptr,
                       int Tipodato = 8, const QString& Condicion = QString(), bool SoloLectura = true);
    // Invalid QVariant ("no value") when the connection is not open after the attempt.
    QVariant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                        const QString& Campo = QStringLiteral("Codigo"), int Tipodato = 8,
                        const QString& Condicion = QString(), bool UsaTrim = true, bool IgnoraError = false);
    static bool adodate(int Qtype);
    static QString ADOComilla(int Qtype);
    static bool ADOText(int Qtype);
    static bool ADONumeric(int Qtype);
    static bool ADOCurrency(int Qtype);
    static bool ADOBoolean(int Qtype);
    void CierraRecordset(AdoRecordset& LrcsTemp);
    void QConsulta() {}
    void QGridConsulta() {}
    static QString stSTF(QString& rsName, bool rnPart);
    static QString AddBrackets(QString& rObjName);
    static QString StripConnect(QString& rsTblName);
    static QString StripBrackets(QString& rsObjName);
    static QString StripOwner(QString& rsTblName);
    static QString StripFileName(QString& rsFileName);
    void EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected, AdoRecordset* LRCS = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL, AdoRecordset* LRCS = nullptr);
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected, AdoRecordset* LRCS = nullptr);
    void AbrirRecordset(QString& SentenciaSQL, AdoRecordset& LRCS, AdoConnection* Conexionactiva = nullptr,
                        int CursorType = 0, int LockType = 1, int Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, AdoRecordset& LRCS, int CursorType = 0, int LockType = 1);
    QString ORACLE_Dicc(const QString& Sentencia);
    QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, int Tipo = 8,
                               const QString& Condicion = QString());
    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }
    static QString SQLValue2(const QVariant& valor, const QString& Tipo = QStringLiteral("'"));
    static QString SQLValue(const QVariant& valor, const QString& Tipo = QStringLiteral("'"));
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const QVariant& ValorDefault = QVariant());
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                    bool PermiteNulos = true, const QVariant& ValorDefault = QVariant());
    QString SS_TSinonimos(const QString& Sentencia);
    QString ArchivoErrores() const { return gLogErr; }
    void setArchivoErrores(const QString& v) { gLogErr = v; }
    // Error: number, description, source.
    int TratamientoErrores(long number, const QString& description, const QString& source,
                           int Botones = 18 /* stop icon; abort, retry, ignore */, const QString& Rutina = QString());
    bool AsegurarConexion();
    bool ReintentaConectar();

    // The login dialog of step B; the session installs the real one.
    static std::function<void(LoginDialogData&)>& loginDialog();

    // ---------------------------------------------------------- private members
    // (public for the routines of the class that live in other files)
    QString FiltraSentenciaOracle(QString& Sentencia);
    QString EjecutaLoteOracle(QString& Script, long& RecordsAffected);
    bool BucleReconexion(int intentos, const QString& rutina);
    int ControlPerdidaConexion(long numero, int& contador, const QString& rutina);

    // ---------------------------------------------------------- helpers
    // The one quoting routine of the data layer: the text between
    // apostrophes, apostrophes inside doubled.
    static QString Comillas(const QString& texto);
    // Leading number of a text ("." decimal point, blanks skipped, 0 when
    // there is none) and a number written with "." and no trailing zeros.
    static double LeeNumero(const QString& texto);
    static QString FormaNumero(double valor);
    // True when the value holds a number type (integer or floating point),
    // not a text that reads as one.
    static bool EsTipoNumerico(const QVariant& v);
    // The text of a column value as the workstation writes it (null: "").
    static QString ValorCampo(const QVariant& v);
    // "@Admin_" removed where it stands in front of a name (never inside
    // a literal); whether a statement holds it there.
    static QString QuitaMarcador(const QString& Sentencia);
    static bool TieneMarcador(const QString& Sentencia);
    // Statements of the look-ups and of AddField (also for tests).
    static QString SentenciaExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                          int Tipodato, const QString& Condicion);
    static QString SentenciaExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                                            const QString& Campo, int Tipodato, const QString& Condicion);
    static QString SentenciaDatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                       int Tipodato, const QString& Condicion, bool UsaTrim);
    static QString SentenciaAddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                                     bool PermiteNulos, const QVariant& ValorDefault);
    // The error log: answer names and one line as the suite writes it.
    static QString NombreRespuesta(int respuesta);
    static QString LineaLogError(const QDateTime& momento, const QString& rutina, const QString& mensaje,
                                 int respuesta);
    QString rutaLogErrores() const;

    int mIntentosAbrir = 0;
    int mIntentosAsegurar = 0;
    bool mPreguntando = false;

    // The class's own utility object (its error dialog; no log file).
    Utilidades mUtil;
    // Utility error dialog of the class (mUtil.MuestraError):
    // shows the error and returns 4 retry, 5 ignore, anything else leave.
    int muestraError(long number, const QString& description, const QString& rutina);

private:
    enum class TrasFallo { Repetir, Seguir, Volver };
    TrasFallo falloConsulta(const AdoException& e, int& cuenta, bool esDatosTabla);
    TrasFallo falloEnPrincipal(const AdoException& e, int& cuenta);
    // ExisteEnTabla (this connection) and ExisteEnTablaST (the main one).
    bool existeFila(bool enPrincipal, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                    AdoRecordset* LRCS, int Tipodato, const QString& Condicion, bool SoloLectura);
    void buildConnString();
    bool askLogin();
    void runStatement(QString& SentenciaSQL, long& RecordsAffected, AdoRecordset* LRCS, bool remota);
    std::unique_ptr<AdoConnection> cnn_;
};
