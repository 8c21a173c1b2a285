#pragma once
// src/sheet/drafts: the price drafts window, its review and the apply and
// delete of drafts.
//
// "Borrador de Cambios de Precios": the review of pending price drafts of
// one author or of all, one grid row per item with the new and the live
// price of every list group; it opens the sale price editor for the
// current row's item.  A new window at every opening, modeless.

#include <QStringList>
#include <functional>
#include <QWidget>

#include "sheet/drafts/revisionborrador.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class VlDbGrid;

class FrmBorradorPrecios : public QWidget {
    Q_OBJECT
public:
    explicit FrmBorradorPrecios(QWidget* parent = nullptr);
    ~FrmBorradorPrecios() override;

    // A new window: its load, the template of its template box under an
    // empty key, shown maximised without waiting.  It deletes itself when
    // it closes.
    static FrmBorradorPrecios* Abrir();

    void Form_Load();
    void CargarUsers();
    void CmdCargar_Click();
    void CmdPreciosVenta_Click();
    void cmdSalir_Click();
    void cmdAplicar_Click();
    void cmdBorrar_Click();
    void cmdExportar_Click();
    void VlDbGrid1_MSFlexGridKeyPress(int& KeyAscii);
    void VlDbGrid1_MSFlexGridRowColChange();
    void Form_Resize();
    void TbarPlantilla_ButtonClick(const QString& clave);
    void CboPlantilla_Click();
    void AplicarPlantilla(const QString& comando);

    RevisionBorrador::TipoCodigo TipoCodigo() const;
    bool Cargando() const { return mCargando; }
    bool Aplicando() const { return mAplicando; }

    QStringList mGruposLista{QString()};

    QPushButton* CmdPreciosVenta = nullptr;
    QPushButton* CmdCargar = nullptr;
    QPushButton* cmdBorrar = nullptr;
    QPushButton* cmdAplicar = nullptr;
    QPushButton* cmdExportar = nullptr;
    QPushButton* cmdSalir = nullptr;
    QRadioButton* OptIdArticulo = nullptr;
    QRadioButton* OptEAN = nullptr;
    QRadioButton* OptProveedor = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboUsuarios = nullptr;
    // The selected user's name, kept with the window's values so that the
    // next window selects that user whatever the list holds then.
    QLineEdit* txtUsuario = nullptr;
    QLabel* Label2[2] = {};
    QLabel* LblMensaje = nullptr;
    QLineEdit* TxtOmitir = nullptr;
    VlDbGrid* VlDbGrid1 = nullptr;
    QFrame* Frame1 = nullptr;
    QToolBar* TbarPlantilla = nullptr;
    QComboBox* CboPlantilla = nullptr;
    QFrame* PicRegla = nullptr;
    QFrame* FrmCartel = nullptr;
    QLabel* LblMostrar = nullptr;

protected:
    // Key preview: Esc anywhere in the window, before the focused control.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void ArmaControles();
    void AjustaTextos();
    void ConectaEventos();
    void ConectaGrillaYPlantillas();
    // The rows from Row to RowSel, in that order.
    QList<int> FilasElegidas() const;
    void MuestraCartel(int fila);
    // Each row's item code by the code kind, then `accion` on it (rows
    // without an item skipped), under the error dialog; false when the
    // operator left.  With `cartel` the busy panel names each row.
    bool RecorreFilas(const QList<int>& filas, bool cartel, const std::function<void(const QString&)>& accion);
    // "Aplicar" of the template bar: the template's values and grid
    // columns, the drafts reloaded once, then the template's column widths.
    void RestauraPlantilla();

    bool mCargando = false;
    bool mAplicando = false;
    // A template being restored: its option clicks do not reload one by one.
    bool mRestaurando = false;
};
