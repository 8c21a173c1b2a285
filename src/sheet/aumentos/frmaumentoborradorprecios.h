#pragma once
// "Aumento de precio": a percentage or a margin for the items the
// spreadsheet's grid lists, on the checked sale lists or cost components;
// each checked entry is one call of the mass increase process.  Outcomes in
// the status line.  Esc during a run cancels the entry being written (it
// rolls back) and the entries after it.

#include <QDialog>
#include <QStringList>
#include <functional>

class CuadroImagen;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class VlDbGrid;

class frmAumentoBorradorPrecios : public QDialog {
    Q_OBJECT
public:
    // `codigos` gives the item codes of the sheet's rows, whatever columns
    // it shows; without it they are read from the grid's "IdArticulo".
    frmAumentoBorradorPrecios(VlDbGrid* planilla, QWidget* parent, std::function<QStringList()> codigos = {});

    QLabel* Label1 = nullptr;
    QTreeWidget* lstListas = nullptr;
    QCheckBox* ChkProveedor = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtAumento = nullptr;
    QPushButton* cmdAplicar = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TxtUtilidad = nullptr;
    QPushButton* CmdAsignar = nullptr;
    QCheckBox* chkAplicarMarkup = nullptr;
    QPushButton* cmdListasEnlazadas = nullptr;
    QPushButton* cmdSalir = nullptr;
    QLabel* lblEstado = nullptr;
    CuadroImagen* PicMsg = nullptr;

    void CargarListas();
    void CargarCostos();
    void cmdAplicar_Click();
    void CmdAsignar_Click();
    void cmdListasEnlazadas_Click();
    void actualizaEstado(const QString& mensaje);

    // Esc and the close box: during a run they cancel it.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void corre(bool utilidad);
    void llena(const QString& titulo, const std::vector<std::pair<QString, QString>>& entradas);

    VlDbGrid* planilla_;
    std::function<QStringList()> codigos_;
    bool corriendo_ = false;
    bool cancelable_ = false;   // the run still has uncommitted work
    bool cancelado_ = false;    // Esc during the run
};
