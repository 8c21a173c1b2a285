// The quick creation window filled from the master base, the product service or the stored item.

#include "quickadd/frmartalta.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "data/ado.h"
#include "media/foto.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "quickadd/modeloalta.h"

using namespace AltaRapida;

// ---------------------------------------------------------------- product look-up

QString FrmArtAlta::ObtenerDescMaestra(const QString& codigo, bool& error, QString& mensaje)
{
    // repaint() draws the label at once, so the operator sees the state while the look-up that
    // follows is still running.
    auto proceso = [this](const QString& texto, const QColor& fondo) {
        Fondo(LblProceso, fondo);
        LblProceso->setText(texto);
        LblProceso->repaint();
    };
    // With the option off, error and mensaje keep whatever the caller put in them.
    if (!ChkBaseMaestra->isChecked()) {
        proceso(QStringLiteral("Consultando Base Maestra DESACTIVADA..."), Qt::yellow);
        return QString();
    }
    proceso(QStringLiteral("Consultando Base Maestra..."), Qt::yellow);
    const QString prefijo = PrefijoMaestra();
    if (prefijo.isEmpty()) {
        LblProceso->setText(QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                                           "Configuracion del Sistema, Solapa Articulos"));
        // A missing prefix is not reported as an error: the status line tells the operator and the
        // result is empty.
        error = false;
        return QString();
    }
    if (codigo.trimmed().isEmpty()) {
        mensaje = QStringLiteral("Debe informar el codigo.");
        operador().msgBox(QStringLiteral("Debe informar el numero de Codigo de Barras"), Msg::Critical,
                          QStringLiteral("Aviso al Operador"));
        error = true;
        return QString();
    }
    // The failure text goes in before the request. If ConsultaMaestra gives no value the method
    // leaves with it on screen; the other paths below overwrite it.
    LblProceso->setText(QStringLiteral("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS"));
    const std::optional<BaseMaestra::Respuesta> respuesta = ConsultaMaestra(prefijo, codigo);
    if (!respuesta)
        return QString();
    const BaseMaestra::Respuesta& r = *respuesta;
    if (r.tipo == BaseMaestra::Respuesta::Tipo::SinConexion) {
        // A base out of reach: the product look-up fills the window.
        bool e2 = false;
        QString m2;
        // With soloLista false the product look-up resets the window and fills it itself; its
        // description becomes this method's result.
        return ObtenerDescMaestra2025(codigo.trimmed(), e2, m2, false);
    }
    const QString noExiste = QStringLiteral("Actualmente el codigo informado no existe en la base maestra");
    if (r.tipo == BaseMaestra::Respuesta::Tipo::Vacia) {
        LblProceso->setText(QStringLiteral("NO HAY INFO"));
        error = true;
        mensaje = noExiste;
        proceso(mensaje, Qt::white);
        return QString();
    }
    if (!r.descripcion.trimmed().isEmpty()) {
        // Rubro, brand and unit by their descriptions: the stored code, or a
        // new row for a description the tables lack.
        for (const CodigoRelacion& rel : CodigosMaestra(r)) {
            // campo picks the code box, while etiqueta picks both the label and the description
            // box. TxtDesc has four places against five in lblDesc, so etiqueta must stay within 0
            // to 3.
            txtFields[size_t(rel.campo)]->setText(rel.codigo);
            lblDesc[size_t(rel.etiqueta)]->setText(rel.descripcion);
            TxtDesc[size_t(rel.etiqueta)]->setText(rel.descripcion);
        }
        proceso(QStringLiteral("Encontrado..."), Qt::green);
        bool e2 = false;
        QString m2;
        // soloLista is true here so that the picture and the reference prices are added without
        // Inicializa running over the codes and descriptions just written.
        ObtenerDescMaestra2025(codigo.trimmed(), e2, m2, true);
        return r.descripcion;
    }
    // The base has the barcode without a description: the product look-up
    // fills the window, and the operator is told.
    {
        bool e2 = false;
        QString m2;
        ObtenerDescMaestra2025(codigo.trimmed(), e2, m2, false);
    }
    error = true;
    mensaje = noExiste;
    // Written after the product look-up, which clears and rewrites the status line itself; in the
    // other order this message would be lost.
    proceso(mensaje, Qt::white);
    return QString();
}

// Works in two modes. With soloLista false the window is reset for a new item and its texts are
// replaced; with true only the picture, its path, the price list, the status line and Label9's tag
// can change. A stored item on screen must use true, because Inicializa would drop its loaded
// snapshot.
QString FrmArtAlta::ObtenerDescMaestra2025(const QString& codigo, bool& error, QString& mensaje, bool soloLista)
{
    Estado& e = estado();
    ClienteProductInfo& c = e.cliente;
    if (!soloLista) {
        Inicializa();
        // Inicializa may have emptied the barcode box, so the code is put back after it.
        txtFields[kCodigo]->setText(codigo);
    }
    // CmdAlta_Click reads this tag back into CodArtNuevo after a save. It is set before the
    // request, so a failed look-up leaves it set too.
    Label9->setProperty(Controles::kTag, codigo);
    ListView1->clear();
    LblProceso->clear();
    Fondo(LblProceso, Qt::yellow);
    LblProceso->setText(QStringLiteral("Consultando Base Maestra..."));
    LblProceso->repaint();
    error = !BuscaProducto(codigo);
    if (error) {
        mensaje = c.ErrMessage;
        LblProceso->setText(TextoErrorConsulta(c.ErrMessage));
        // The failure path also returns pDescription, so a caller must go by error and not by
        // whether the text is empty.
        return e.pDescription;
    }
    Fondo(LblProceso, Qt::white);
    LblProceso->clear();
    if (!soloLista) {
        txtFields[kDescripcion]->setText(c.Description.toUpper());
        TxtDesc[1]->setText(c.DescriptionBrand.toUpper());
        TxtDesc[2]->setText(c.DescriptionUnitOfMeasurement.toUpper());
        // Reads the boxes and not the client, so what is passed on is the upper-case text.
        GuardaProducto(txtFields[kDescripcion]->text(), TxtDesc[1]->text(), TxtDesc[2]->text());
    }
    const QString archivo = ImagenProducto(codigo, ChkBaseMaestra->isChecked());
    // The path box changes only when the picture was accepted, which keeps the path in step with
    // the picture shown.
    if (!archivo.isEmpty() && AsignarFoto(archivo))
        txtFields[kRutaImagen]->setText(archivo);
    MuestraPreciosReferencia();
    return e.pDescription;
}

// Adds rows without emptying the list; ObtenerDescMaestra2025 clears it before asking.
void FrmArtAlta::MuestraPreciosReferencia()
{
    const std::vector<PrecioReferencia>& precios = estado().cliente.mPreciosReferencia;
    // marcas runs parallel to precios: marcas[i] is the mark of precios[i], so neither may be
    // reordered alone.
    const std::vector<MarcaPrecio> marcas = MarcasPreciosReferencia(precios, QDate::currentDate());
    for (size_t i = 0; i < precios.size(); ++i) {
        QTreeWidgetItem* it = AddGetPriceListItem(ListView1, precios[i]);
        // The lowest current offer in bold green; stale or unavailable ones
        // in red.
        if (marcas[i] == MarcaPrecio::Ninguna)
            continue;
        // Colour and font belong to each column of a tree item, so the whole row is marked by
        // going through them all.
        for (int k = 0; k < it->columnCount(); ++k) {
            it->setForeground(k, marcas[i] == MarcaPrecio::Mejor ? QColor(0, 160, 0) : QColor(255, 0, 0));
            QFont f = it->font(k);
            f.setBold(marcas[i] == MarcaPrecio::Mejor);
            it->setFont(k, f);
        }
    }
}

QTreeWidgetItem* FrmArtAlta::AddGetPriceListItem(QTreeWidget* lista, const PrecioReferencia& p)
{
    // Giving the tree as parent appends the row and hands over its ownership; clearing the list
    // deletes it.
    auto* it = new QTreeWidgetItem(lista, TextosPrecioReferencia(p));
    it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

// ---------------------------------------------------------------- stored item

void FrmArtAlta::EstadoProductoExistente()
{
    Fondo(LblProceso, Qt::white);
    LblProceso->setText(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
    LblProceso->repaint();
}

// Fills the window from the open recordset in separate steps, and does nothing when there is no
// current row. The order matters: the boxes are loaded first, the sale price then replaces its
// box, the stored amounts are kept before being reformatted, and the margin is worked out from the
// result.
void FrmArtAlta::AsignarDatos()
{
    Estado& e = estado();
    if (!e.mRsArticulo || !e.mRsArticulo->isOpen() || e.mRsArticulo->EOF_())
        return;
    AdoRecordset& rs = *e.mRsArticulo;
    // Runs one step and swallows its failure, so a bad column or a failed query does not stop the
    // steps after it. ProgramaTerminado must pass through, or ending the program would be taken
    // for a failed step.
    auto paso = [](auto&& f) {
        try {
            f();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (...) {
        }
    };
    paso([&] { e.mClasePrecioVenta = ClasePrecioVenta(); });
    e.mModificacion = true;
    paso([&] {
        for (int i = 0; i < kCampos; ++i) {
            // An invalid value leaves the box with the text it had.
            const QVariant v = Columna(rs, QString::fromLatin1(Definicion(i).columna));
            if (v.isValid())
                txtFields[size_t(i)]->setText(Utilidades::ValorCampoTexto(v));
        }
        txtFields[kDescripcion]->setText(Utilidades::ValorCampoTexto(Columna(rs, QStringLiteral("Descripcion"))));
    });
    paso([&] {
        for (QCheckBox* c : ChkFields)
            c->setChecked(Verdadero(Columna(rs, Controles::DataField(c))));
    });
    EstadoProductoExistente();
    e.CodArtNuevo = Texto(kIdArticulo);
    // Must come before the price step, which chooses its source by whether pIdLista is empty.
    paso([&] { e.pIdLista = ListaPrecioGuardado(); });
    paso([&] {
        // Without a list the price comes from the item's own column: class "1" reads "Precio1".
        // With a list that gives no price, the box keeps what the first step loaded.
        const QString columna = QStringLiteral("Precio") + e.mClasePrecioVenta;
        if (!e.pIdLista.isEmpty()) {
            if (const auto precio = PrecioDeLista(e.mClasePrecioVenta, e.pIdLista, Texto(kIdArticulo)))
                txtFields[kPrecio]->setText(*precio);
        } else {
            const QVariant v = Columna(rs, columna);
            if (v.isValid())
                txtFields[kPrecio]->setText(Utilidades::ValorCampoTexto(v));
        }
    });
    // Cost and price with the window's decimals, as the item window shows
    // them; the stored values are kept for a save that leaves them alone.
    paso([&] {
        // guardado takes the box's text before the display form replaces it. If the window shows
        // two decimals, a stored 12.341 is kept as guardado while the box shows 12.34; Toma hands
        // both to ImporteAGrabar.
        for (auto [indice, cargado] : {std::pair{kCosto, &e.mCostoCargado}, std::pair{kPrecio, &e.mPrecioCargado}}) {
            cargado->guardado = Texto(indice);
            cargado->mostrado = ImporteMostrado(cargado->guardado);
            txtFields[size_t(indice)]->setText(cargado->mostrado);
        }
    });
    paso([&] {
        e.mTasaIva = TasaIvaGuardada(Texto(kTasaIVA));
        // The box is rewritten from mTasaIva so that the rate shown and the rate held agree.
        txtFields[kTasaIVA]->setText(Vb::CStr(e.mTasaIva));
    });
    paso([&] {
        // Read after the boxes were reformatted, so these amounts are the ones on screen and not
        // the longer stored ones.
        e.mPrecio = Utilidades::TextoACur(Texto(kPrecio));
        e.mPrecioTecleado = false;
        e.mCosto = Utilidades::TextoACur(Texto(kCosto));
    });
    // The last argument is false because the starting point is the price, not the margin.
    paso([&] { RecalculaPrecio(QStringLiteral("Precio"), Texto(kPrecio), false); });
    paso([&] {
        const QString codigo = Utilidades::ValorCampoTexto(Columna(rs, QStringLiteral("IdArticulo"))).trimmed();
        const QString ruta = Utilidades::ValorCampoTexto(Columna(rs, QStringLiteral("RutaImagen")));
        // another item's display: nothing of the one shown before stays
        imglogo->clear();
        PicLogo->clear();
        // The return below leaves only this step, with both pictures empty. ponerRuta decides
        // whether the chosen file replaces the path loaded from the row.
        const EleccionFoto f = FotoGuardada(ruta, codigo);
        if (f.archivo.isEmpty())
            return;
        AsignarFoto(f.archivo);
        if (f.ponerRuta)
            txtFields[kRutaImagen]->setText(f.archivo);
    });
    paso([&] {
        bool error = false;
        QString mensaje;
        // Comes last because it reuses the status line and may replace the picture set above.
        ObtenerDescMaestra2025(Utilidades::ValorCampoTexto(Columna(rs, QStringLiteral("codigobarra"))).trimmed(), error,
                               mensaje, true);
        // The look-up used the status line while it asked; once answered
        // the line says again that the item is stored (a failed look-up
        // keeps its reason there, below).
        if (!error)
            EstadoProductoExistente();
        else
            LblProceso->setText(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS\n") + LblProceso->text());
    });
}

// elegida is true for a file the operator picked in CmdBuscar1_Click; pictures set by a load or a
// look-up use the default.
bool FrmArtAlta::AsignarFoto(const QString& ruta, bool elegida)
{
    return Foto::AsignarFoto(ruta, imglogo, PicLogo, elegida);
}

// Shows a stored item and then records what was shown, so that AltaArticulos can tell the
// operator's changes from what was loaded. The snapshot has to follow AsignarDatos, VerRelacion
// and the copied descriptions; taken earlier, values filled by the load would look typed.
void FrmArtAlta::MuestraGuardado(const std::shared_ptr<AdoRecordset>& rs)
{
    Estado& e = estado();
    e.mRsArticulo = rs;
    AsignarDatos();
    VerRelacion();
    for (int k = 0; k < 3; ++k)
        TxtDesc[size_t(k)]->setText(lblDesc[size_t(k)]->text());
    e.mAlta = false;
    e.mModificacion = true;
    // AltaArticulos formats the code it finds to the same 25 characters before comparing, so both
    // widths must change together.
    mCodigoCargado = Utilidades::FormateaCodigo(Texto(kIdArticulo).trimmed(), 25);
    mCargada = Toma();
    // A pixmap's key changes with its contents, so an equal key at save time means the picture was
    // not replaced.
    mFotoCargada = imglogo->pixmap().cacheKey();
    // the rows as stored now: what tells another station's changes at F2
    LeeFilasGuardadas(*mCargada, LeeAjustes(e.mDigitosCodigoPesable), mCodigoCargado);
}
