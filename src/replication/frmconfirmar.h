#pragma once
// "Confirmar Actualización": after an item's cost changed, the window lists
// the quotations that use the item as a component (or, with Insumos, the
// composite items that follow it as a supply) and, on "&Aceptar",
// recomputes the quotations into their quoted items or rolls the cost into
// the composites, moving its progress bar.  It also records an item's
// prices as its price draft (AplicarBorrador).

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "data/ado.h"
#include "platform/currency.h"
#include "replication/costocompuestos.h"
#include "replication/cotizar.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class clsTotales;

class FrmConfirmar : public QDialog, public RT_ARTICULOS::ProgresoActualizacion {
public:
    explicit FrmConfirmar(QWidget* parent = nullptr);
    ~FrmConfirmar() override;

    // ------------------------------------------------------ calling state
    QString pMonedaOriginal;    // currency of the item at load: quotations are priced in it
    bool Insumos = false;       // composite-items mode
    bool HayDatos = false;      // the list holds rows
    bool gCancelo = false;      // a confirmed cancellation
    // The item window's code as typed, and the code of its selected
    // currency (the roll-up's currency; "" counts as "1").
    QString codigoArticulo;
    QString monedaCompuestos;
    // "&Aceptar" records the consent only; Aplica() writes the quotations
    // later (the item card asks before its save and writes after it).
    bool aplicarDespues = false;
    // The quotations (or the composites) written, with the end message;
    // nothing unless "&Aceptar" was pressed.
    void Aplica();

    QLabel* LblTitulo;
    QTreeWidget* LvwActualizar;
    QProgressBar* PBActualizando;
    QPushButton* cmdAutorizar;
    QPushButton* cmdCancelar;

    // The load: the list built, gCancelo false, the suite's style.
    void Carga();
    // Builds the list of the current mode; an empty one hides the window.
    void ConstruyeLista();
    // Shows the window modally (through the operator service).
    void Muestra();

    void cmdAutorizar_Click();
    void cmdCancelar_Click();

    // Recomputes the current quotation row (component costs assigned, not
    // saved); the cost and price are kept in the window.
    void Totaliza_Cotizar();
    Currency CostoCotizado() const { return mCosto; }
    Currency PrecioCotizado() const { return mPrecio; }

    // The item's cost and eight prices as its draft of list `NroLista`
    // (draft mode, active item), and the item row marked and repeated on
    // the targets.
    void AplicarBorrador(const QString& IdArticulo, const QString& NroLista, const QString& TipoLista);

    // Progress bar of the roll-up.
    void Min(int valor) override;
    void Max(int valor) override;
    void Value(int valor) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool mAutorizado = false;
    void aplicaCotizaciones();
    Currency costoComponente(const QString& codigo, const QString& lista, const QString& fecha,
                             const QString& moneda);

    AdoRecordset mRs;
    std::unique_ptr<clsTotales> mTotales;
    Currency mCosto, mPrecio;
    bool mCerrando = false;
};
