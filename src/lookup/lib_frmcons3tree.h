#pragma once
// The tree look-up window: the operator picks a code from a hierarchy of
// codes (item families, positions, cost centres), one code or several with
// check boxes.  The look-up service sets sql, CampoDevuelto and CheckBoxes,
// shows it and reads ValorDevuelto and Valores.

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <optional>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Lib_FrmCons3Tree : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    QString sql;
    QString CampoDevuelto;
    bool CheckBoxes = false;
    QVariant ValorDevuelto;
    std::optional<QVariantList> Valores;

    // The statement that loads the families with the parent of each one.
    static QString sentenciaFamilias();
    // Index in `claves` (in the order they were added) of the parent of
    // `clave`: the longest key that begins it, the first among equals.
    static int padreDe(const QStringList& claves, const QString& clave);

    void Form_Load();
    void ArmarTreeVFamilias();
    void ArmarTreeVAutomatico();
    void Aceptar();
    void Cancelar();
    void NuevaBusqueda();
    void FiltrarF5();
    void Buscar(const QString& texto);
    void MarcarNodo(QTreeWidgetItem* nodo);

    QTreeWidget* TreeV() const { return mTree; }
    QComboBox* CmbSearch() const { return mCombo; }
    QTreeWidgetItem* nodo(const QString& codigo) const { return mNodos.value(QStringLiteral("A") + codigo); }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void reject() override;

private:
    QTreeWidgetItem* raiz();
    void agregaNodo(const QString& codigo, const QString& descripcion, QTreeWidgetItem* padre);
    void limpia();

    QTreeWidget* mTree = nullptr;
    QComboBox* mCombo = nullptr;
    QPushButton* mCmdAceptar = nullptr;
    QPushButton* mCmdCancelar = nullptr;
    QPushButton* mCmdNueva = nullptr;
    QHash<QString, QTreeWidgetItem*> mNodos;
    QStringList mClaves;   // in the order the nodes were added
    QString mCabeza, mCola;
    bool mMarcando = false;
};
