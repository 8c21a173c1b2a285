#pragma once
// The list look-up window: the rows of one statement with a search box
// over each column; the operator filters (F5), finds by typing, sorts,
// marks, enters quantities, reports a stock shortage and chooses.  The
// look-up service fills its public variables, shows it and reads back
// ValorDevuelto, Valores and Cantidades.

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class AdoRecordset;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
#include "lookup/modeloconsulta.h"
class QTableView;
class QTableWidget;
class QWidget;

class Lib_FrmCons3 : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // Public variables set by the look-up service.
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    QString sql;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QVariant ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    std::optional<QVariantList> Valores;
    std::optional<QVariantList> Cantidades;
    bool UsaCantidades = false;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;

    // Sibling programs ("SHELL:" + name) with the extra parameter.  The
    // start-up gives it the session's launcher (the look-ups sit below the
    // session); before that it says the option is not available.
    static std::function<void(const QString& comando, const QString& parametro)>& lanzador();
    // Deletes the search boxes and lists kept from closed windows for the
    // next ones (done by itself when the application ends).
    static void vaciaReservas();

    void Form_Load();
    int IndiceColumna(const QString& columna) const;
    long Busqueda(int clave, const QString& queValor) const;
    void OrdenarPorFecha(const QString& cual);
    void Aceptar();
    void Cancelar();
    void NuevaBusqueda();
    void Marcar();
    void FiltrarF5(int indiceBusqueda);
    void ColumnaClick(int columna);
    void InformaFaltante();
    // The similar-items panel of item look-ups.
    void TieneSimilares();
    void CargaArticulosSimilares(const QString& idArticulo);
    void InicializaGridSimilares();
    void EligeSimilar();
    QTableWidget* MSFlexGrid1();   // made when first asked for

    // Controls, for hosts and tests.
    QTableView* ListView1() const { return mLista; }
    ModeloConsulta* modelo() const { return mModelo; }
    QComboBox* CmbSearch(int i) const { return i >= 0 && i < int(mBuscadores.size()) ? mBuscadores[i] : nullptr; }
    int cantidadBuscadores() const { return int(mBuscadores.size()); }
    QPushButton* CmdNueva() const { return mCmdNueva; }
    QString tabla() const { return mTabla; }
    QString sqlOriginal() const { return mSqlOriginal; }
    bool consultaArticulos() const { return mConsultaArticulos; }
    bool conImagen() const { return mConImagen; }
    // The text of row `fila`, column `col` (0-based) as the list shows it.
    QString textoCelda(int fila, int col) const;
    int filaSeleccionada() const;
    void seleccionaFila(int fila);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void reject() override;

private:
    void Leer(AdoRecordset& rs, const QStringList& titulos);
    QStringList Encolumnar(AdoRecordset& rs);
    void LeeAnchos();
    void CalcularAncho();
    void colocaBuscadores();
    void teclaLista(QKeyEvent* ev, bool* consumida);
    void buscadorCambio(int i);
    QVariant nivelColor(int nivel) const;

    bool mConImagen = false;
    bool mConsultaArticulos = false;
    QString mTabla;
    QString mSqlOriginal;
    QString mSqlBase;
    QString mSqlCola;
    int mIndiceBusqueda = 0;
    int mOrdenColumna = -1;
    Qt::SortOrder mOrden = Qt::AscendingOrder;
    bool mOrdenado = false;

    QPushButton* mCmdNuevo = nullptr;
    QPushButton* mCmdTodos = nullptr;
    QPushButton* mCmdConfigurar = nullptr;
    QLabel* mLabel1 = nullptr;
    QWidget* mTira = nullptr;
    QTableView* mLista = nullptr;
    ModeloConsulta* mModelo = nullptr;
    QTableWidget* mSimilares = nullptr;
    QFrame* mFrame1 = nullptr;
    QPushButton* mCmdAceptar = nullptr;
    QPushButton* mCmdCancelar = nullptr;
    QPushButton* mCmdNueva = nullptr;
    std::vector<QComboBox*> mBuscadores;
    std::vector<int> mAnchosPendientes;
};
