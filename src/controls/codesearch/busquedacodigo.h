#pragma once
// The code search box: laid over a coded field, it lists up to 100 rows
// of the field's table whose description or code holds the typed text and
// hands the chosen code to its host through CodigoObtenido.  It works on a
// connection of its own, opened from the host's connection text.

#include <QElapsedTimer>
#include <QFrame>
#include <QString>
#include <memory>

#include "controls/codesearch/buscadorcodigo.h"
#include "controls/codesearch/catalogo.h"

class AdoConnection;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QToolButton;

class BusquedaCodigo : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString gConnString READ gConnString WRITE setGConnString)
    Q_PROPERTY(QString ConnString READ gConnString WRITE setGConnString)
    Q_PROPERTY(QString Tabla READ Tabla WRITE setTabla)
    Q_PROPERTY(int SelStartInicial READ SelStartInicial WRITE setSelStartInicial)

public:
    explicit BusquedaCodigo(QWidget* parent = nullptr);
    ~BusquedaCodigo() override;

    // Public state read and written by hosts and the key router.
    QString Buscar;
    QString TextoIngresado;
    QString codigo;
    QString CodigoAnt;
    QString CodigoNoConfirmado;
    QString idLista;
    QString Cuenta;
    QString Usuario;
    bool DeshabilitarBCArticulos = false;
    bool DeshabilitarBCTodos = false;

    QString gConnString() const { return mConnString; }
    void setGConnString(const QString& cs) { mConnString = cs; }
    QString Tabla() const { return mTabla; }
    void setTabla(const QString& t) { mTabla = t; }
    int SelStartInicial() const { return mSelStartInicial; }
    void setSelStartInicial(int p) { mSelStartInicial = p; }

    void AbrirConexion();
    // Gets the box ready for its first key (its host calls it when the
    // focus enters a field it serves): the searches' thread and connection,
    // and the box's own connection while it has none, are opened from
    // `cadena` off the window's thread (once the box has its own, the
    // searches' follows that one's database); `tabla`, as the field's host
    // names it, is the one its searches will read.
    void preparaBusqueda(const QString& cadena, const QString& tabla = QString());
    bool BusquedaDisponible(const QString& tabla);
    bool AltaDisponible();
    // Asks for the search of `Buscar`, run off the window's thread: a key
    // typed after a pause is searched at once, the keys that follow it in a
    // quick run make one search after the last of them; the list shows the
    // newest answer.
    void Busqueda();
    // Waits for the answer of the search asked for last and shows it (what
    // needs the list now: Enter, the way down into it).
    void esperaBusqueda();
    // Keys closer than this (ms) to the one before make one search.
    static constexpr int kPausaTeclas = 80;
    // A search is asked for and its answer not yet shown.
    bool buscando() const;
    void CargarCalendario();
    // The month calendar of date mode.
    void CargarMesAno();
    void ArmarAlmanaque(int mes, int ano);
    void Seleccionar(int dia);
    int IndCaption(const QString& caption) const;
    void ObtieneCodigo(bool desdeTxt);
    void IMGOK_Click();
    void imgMas_Click();
    void ImgX_Click();
    // What the box holds for its field when the operator leaves it without
    // a choice: the code of the row browsed to in the list (its description
    // shown in the text), else the text typed there, trimmed.
    QString textoParaCampo() const;
    // What the operator typed in the box, trimmed (not a row browsed to in
    // the list): what its field keeps when he leaves with Esc.
    QString textoTecleado() const;
    // Esc's end of a search laid over `campo`: the box closes, the field
    // (when it still holds what it held when the box opened) takes what was
    // typed (a date only when it is whole, else nothing), and has the cursor
    // at its end, never passing it on.
    void CierraSobre(QLineEdit* campo);
    // Whether the field still holds what it held when the box opened over it
    // (CodigoAnt) and the box holds more than that text cut to the box's
    // length (a pasted text longer than the box): only then does it take
    // textoParaCampo when left.
    bool campoSinCambios(const QString& textoCampo) const;

    // The setting `clave` read through "sp1_getCfg" on the box's connection.
    QString sp_Cfg(const QString& clave, QString& valorAux);
    // The box's own error dialog (no log); 0 when nothing was shown.
    int TratamientoErrores(long numero, const QString& descripcion, int botones = 18,
                           const QString& rutina = QString());

    // Controls, for hosts and tests.
    QLineEdit* TxtBusqueda() const { return mTxt; }
    QListWidget* LstBusqueda() const { return mLst; }
    QToolButton* imgOk() const { return mOk; }
    QToolButton* imgMas() const { return mMas; }
    QToolButton* imgX() const { return mX; }
    QFrame* Calendar() const { return mCalendar; }
    QComboBox* CmbMes() const { return mCmbMes; }
    QComboBox* CmbAno() const { return mCmbAno; }
    QToolButton* OptDia(int i) const { return mOptDia[i]; }
    bool conectado() const { return mConectado; }
    AdoConnection* conexion() const { return mConexion.get(); }
    int largoCodigoAlta() const { return mLargoCodigoAlta; }
    QString condicion() const { return mCondicion; }
    QString campoCodigo() const { return mCampoCodigo; }
    QString campoDescripcion() const { return mCampoDescripcion; }
    // The statement of the last list search asked for (waiting for the keys
    // to pause, or sent).
    QString ultimaSentencia() const { return mSqlPendiente.isEmpty() ? mSqlEnviada : mSqlPendiente; }

Q_SIGNALS:
    void CodigoObtenido();
    // Tab (or Shift+Tab) pressed in the box: a host that listens takes the
    // box's text into its field and moves on from there, as Tab in the
    // field does; without one the focus moves as usual.
    void SaleConTab(bool haciaAtras);
    // Esc pressed in the box: a host that listens closes it, its field
    // keeping what was typed and the cursor; without one the box empties
    // and reports an empty choice.
    void SaleConEsc();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void Escape();
    void onTextChanged(const QString& text);
    void onListaClick();
    void onTeclaTexto(QKeyEvent* ev, bool* consumida);
    void onTeclaLista(QKeyEvent* ev, bool* consumida);
    void aplicarEstilo();
    bool modoFecha() const;
    void filtroVendedor();
    void lanzaBusqueda();
    void muestraFilas(quint64 n, const BuscadorCodigo::Filas& filas);

    QString mConnString;
    QString mTabla;
    int mSelStartInicial = 0;
    std::unique_ptr<AdoConnection> mConexion;
    bool mConectado = false;
    QString mCampoDescripcion;
    QString mCampoCodigo;
    QString mCondicion;
    int mLargoCodigoAlta = 4;
    bool mOmitirBusqueda = false;
    bool mClickDiaHabilitado = true;
    // The search waiting for the keys to pause, and the one sent (its
    // statement); when the last search was asked for.
    QTimer* mPausa = nullptr;
    QString mSqlPendiente;
    int mColumnaPendiente = 1;
    quint64 mEnviada = 0;
    QString mSqlEnviada;
    QElapsedTimer mUltimoPedido;
    std::unique_ptr<BuscadorCodigo> mBuscador;

    QLineEdit* mTxt = nullptr;
    QListWidget* mLst = nullptr;
    QToolButton* mOk = nullptr;
    QToolButton* mMas = nullptr;
    QToolButton* mX = nullptr;
    QFrame* mCalendar = nullptr;
    QComboBox* mCmbMes = nullptr;
    QComboBox* mCmbAno = nullptr;
    QLabel* mLblDesc[7] = {};
    QToolButton* mOptDia[42] = {};
    QButtonGroup* mGrupoDias = nullptr;

    void construyeCalendario();
    void clickDia(int i);
    void reportaDia(int i);
};
