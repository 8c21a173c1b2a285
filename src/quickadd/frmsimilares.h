#pragma once
// "Articulos Similares para la Venta": the similar items of one item, kept
// in the left grid through its floating editor, and the items that list it,
// read only, on the right.  One shared window, shown without waiting.

#include <QString>
#include <QWidget>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmSimilares : public QWidget {
public:
    // The shared window, created on first use.
    static FrmSimilares& instancia();
    // Shows the window for `idArticulo`; when it is already open for
    // another item it loads that item's lists (nothing unsaved of the first
    // one can be written under the second).
    static void Muestra(const QString& idArticulo);

    QString iIdarticulo;
    bool mError = false;
    QLineEdit* mControlActivo = nullptr;

    QLabel* LblDescripcion;
    QLabel* LblDesc;
    FlexGrid* MSFlexGrid5;
    FlexGrid* MSFlexGrid1;
    QLineEdit* txtEdit;
    QPushButton* CmdGrabar;
    QPushButton* CmdConsultar;
    QPushButton* CmdSalir;

    void Form_Load();
    void InicializaGrids();
    void CargaArticulos(const QString& id);
    bool CampoValida(QLineEdit* texto);
    void CmdGrabar_Click();
    void CmdConsultar_Click();

    // The grid editor.
    void TextPropiedades(QLineEdit* texto, int columna);
    void MsflexGridEdt(int KeyAscii);
    void EditKeyCode(int KeyCode, int Shift);
    void MsflexKey(int KeyCode);
    void txtEdit_KeyDown(int& KeyCode, int Shift);
    void txtEdit_KeyPress(int& KeyAscii);
    void MSFlexGrid5_Click();
    void MSFlexGrid5_EnterCell();
    void MSFlexGrid5_GotFocus();
    void MSFlexGrid5_LeaveCell();

private:
    explicit FrmSimilares(QWidget* parent = nullptr);
    friend class FiltroSimilares;
};
