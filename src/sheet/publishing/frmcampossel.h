#pragma once
// "Seleccionar Campos": the operator ticks the columns of the item view that
// the web shop cart gets, or writes the statement by hand; the window hands
// the statement back in Consulta (jAceptar tells whether it was accepted).

#include <QDialog>
#include <QString>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

class FrmCamposSel : public QDialog {
    Q_OBJECT
public:
    explicit FrmCamposSel(QWidget* parent = nullptr);

    QString Consulta;
    bool jAceptar = false;

    QListWidget* LstCampos = nullptr;
    QPlainTextEdit* TxtSentencia = nullptr;
    QPushButton* CmdSentencia = nullptr;
    QCheckBox* ChkIncluirImg = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    // The view's columns (from the second, IMAGEN left out) and the stored
    // statement (the auxiliary value of SentenciaSQLSHOPCART) or the default.
    void Form_Load();
    void LstCampos_ItemCheck(QListWidgetItem* item);
    void CmdSentencia_Click();
    void CmdAceptar_Click();
    void cmdCancelar_Click();

    // The statement of the ticked rows, as "Generar Sentencia" builds it.
    QString SentenciaMarcada() const;
};
