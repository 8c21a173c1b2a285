#pragma once
// src/quickadd: the quick item creation window over its model without
// widgets.
//
// FrmArtAlta, the quick item creation window ("Articulos"): an item made
// from its barcode with a handful of fields, filled from the product
// information service or from the stored item that already carries the
// barcode, with the shops' reference prices.  Its variables live in
// AltaRapida::estado() and outlive the window; its rules in altarapida.h,
// its look-ups and save steps in modeloalta.h.

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "quickadd/grabacion.h"

class AdoRecordset;
class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct PrecioReferencia;
class UtilVel;

class FrmArtAlta : public QDialog {
public:
    // What the opener reads after the window returns.
    struct Resultado {
        bool pAceptar = false;
        QString CodArtNuevo;
    };
    // Loads the window, puts `codigo` (when given) into the barcode box,
    // shows it modally through the operator service (window "FrmArtAlta")
    // and unloads it.
    static Resultado Muestra(bool desdeConsulta, const QString& codigo = QString());
    // The window while it is loaded; nullptr otherwise.
    static FrmArtAlta* actual();

    explicit FrmArtAlta(QWidget* parent = nullptr);
    ~FrmArtAlta() override;

    // The controls, by the names the suite gives them.
    std::array<QLineEdit*, 14> txtFields{};
    std::array<QCheckBox*, 2> ChkFields{};
    std::array<QLineEdit*, 4> TxtDesc{};
    std::array<QLabel*, 5> lblDesc{};
    std::array<QLabel*, 14> lbCampos{};   // the boxes' labels (lbRubro(4) is the margin's)
    QCheckBox *ChkLimpiar = nullptr, *ChkBaseMaestra = nullptr, *ChkBuscarImagen = nullptr, *ChkOrdenDP = nullptr,
              *ChkControlPrecios = nullptr;
    QLabel *imglogo = nullptr, *PicLogo = nullptr, *LblProceso = nullptr, *LblLista = nullptr, *lblMensaje = nullptr,
           *lblPreciosIva = nullptr, *Label1 = nullptr, *Label9 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton *CmdAlta = nullptr, *CmdMaestro = nullptr, *CmdConsultar = nullptr, *CmdCancelar = nullptr,
                *CmdBuscar1 = nullptr, *CmdGoogle = nullptr, *CmdQuitar1 = nullptr, *CmdPegar = nullptr;
    UtilVel* UtilVel1 = nullptr;

    // Load, activation (the user's options back) and unload (the window's
    // state kept for the user, "Mantener valores" for the station).
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    // Prepares the window for the next item.
    void Inicializa();
    // CodArtNuevo, trimmed, into the barcode box; CodArtNuevo emptied.
    void PonerCodigo();
    // Validation of one box by its bound column.
    void CampoValida(int indice);
    // The description labels of the code boxes (caption and tool tip).
    void VerRelacion();
    void EnfocaProveedor();
    // F5: the look-up of the focused box's table; the chosen code is
    // validated as if typed (a picked item fills the window).
    void Consultar();
    // The master base's look-up of `codigo`: its description (rubro, brand
    // and unit turned into codes, then the picture and the reference prices
    // of the product look-up); without one, the product look-up fills the
    // window and the result is empty with `error` set.
    QString ObtenerDescMaestra(const QString& codigo, bool& error, QString& mensaje);
    // The product look-up of `codigo`; returns the description found.
    QString ObtenerDescMaestra2025(const QString& codigo, bool& error, QString& mensaje, bool soloLista);
    // The stored item of estado().mRsArticulo into the window.
    void AsignarDatos();
    // The status line of a stored item: "EL PRODUCTO YA EXISTE EN LA BASE
    // DE DATOS".
    void EstadoProductoExistente();
    // false: the file is missing or refused (see Foto::AsignarFoto)
    bool AsignarFoto(const QString& ruta, bool elegida = false);
    void RecalculaPrecio(const QString& campo, const QString& valor, bool porUtilidad);

    // Commands.
    void CmdAlta_Click();        // F2
    void cmdCancelar_Click();    // Esc
    void CmdMaestro_Click();     // F7
    void CmdBuscar1_Click();     // a picture file
    void CmdPegar_Click();       // the clipboard's picture
    void CmdGoogle_Click();      // the description in the web search
    // The product picture of the barcode from the picture server
    // ([ProductInfo] ServidorImagenes), kept as the item's picture.
    void DescargarImagen();
    static QString ServidorImagenes();
    void ListView1_DblClick();   // the shop's page of a reference price
    // A shop's icon file: true when it exists or the product service gave
    // it (as ICO).
    bool TryGetFavIconCommerce(const QString& commerce, const QString& iconFile);
    // The folder of downloaded pictures when no cache folder is set: the
    // environment's "Temp", else ".temp" in the program's folder (created).
    // No trailing separator.
    static QString CarpetaTemporalDescargas();
    void UtilVel1_click(const QString& tag);

    // The save of the typed item (new or stored); mError when it failed.
    void AltaArticulos();
    // A box whose text was typed and not yet entered is validated as Enter
    // validates it; false when it was refused.
    bool EntraCajaAbierta();
    // The window's own search of a free numeric code (a gap's code goes
    // into the item-code box).
    QString ProximoCodigoNumerico();
    // What a save reads of the window.
    AltaRapida::Instantanea Toma() const;

    // The close box: the results stay as they are.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

    // One row of the reference-price list.
    static QTreeWidgetItem* AddGetPriceListItem(QTreeWidget* lista, const PrecioReferencia& p);

private:
    // A label's background colour.
    static void Fondo(QLabel* l, const QColor& c);
    void Construye();
    // A stored item found by one of the boxes, into the window.
    void MuestraGuardado(const std::shared_ptr<AdoRecordset>& rs);
    void GrabaLimpiar();
    int mIndiceCampo = -1;      // the entry box that has the focus
    bool mActivada = false;
    void MuestraPreciosReferencia();
    QString Texto(int indice) const;
    // The stored item as the window showed it once loaded: its code in 25
    // characters and the boxes then.
    QString mCodigoCargado;
    std::optional<AltaRapida::Instantanea> mCargada;
    qint64 mFotoCargada = 0;    // the picture shown then (its pixmap's key)
};
