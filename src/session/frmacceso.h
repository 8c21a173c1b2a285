#pragma once
// Login dialog "Control de Acceso": user, password, database, server and
// platform, with the list of registered connections.  It hands the typed
// values back to its caller, which connects and validates them.

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the caller gives the dialog and gets back from it.
struct DatosAcceso {
    QString usuario;
    QString password;
    QString dbName;
    QString servidor;
    int plataforma = 0;   // 0 SQL Server, 1 Oracle
};

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);

    // Shows the dialog through the operator service, filled with `d`; true
    // after "Conectar", with `d` holding the typed values (a cue text left
    // in a box counts as empty).
    static bool Pide(DatosAcceso& d);

    void Llena(const DatosAcceso& d);
    DatosAcceso Lee() const;

    bool Aceptar = false;

    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;
    QLabel* Label8 = nullptr;

    void llenarlist();
    void AsignarDatosBase();
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void MensajeInicial(QLineEdit* caja);

    std::optional<int> puerto() const { return puerto_; }

protected:
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void RegistrarBases();
    std::optional<int> puerto_;
    bool llenando_ = false;
};
