// The quick creation window's boxes checked one by one, the look-up of a box's table (F5) and the price kept in step.

#include "quickadd/frmartalta.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/def_qconsulta.h"
#include "lookup/subconsultalike.h"
#include "platform/controles.h"
#include "platform/teclas.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "quickadd/modeloalta.h"

using namespace AltaRapida;

// ---------------------------------------------------------------- validation

void FrmArtAlta::VerRelacion()
{
    // Goes through all the relations, not just the one that changed, so one call brings their
    // labels in line with the codes now in the boxes. The boxes must hold their final codes before
    // the call.
    for (const Relacion& r : Relaciones()) {
        QLabel* l = lblDesc[size_t(r.etiqueta)];
        const QString codigo = txtFields[size_t(r.campo)]->text();
        const QString texto = DescripcionRelacion(r, codigo);
        l->setText(texto);
        if (!codigo.trimmed().isEmpty())
            l->setToolTip(texto);
    }
}

// Keeps the focus in the account box after a good check. The Enter handler then finds it still
// there and moves on to the next control itself.
void FrmArtAlta::EnfocaProveedor()
{
    txtFields[kCuentaProveedor]->setFocus();
}

// Runs the look-up for the box that has the focus. A chosen stored item is shown directly; another
// choice is put in the box and goes through CampoValida, so it obeys the same rules as typed text.
void FrmArtAlta::Consultar()
{
    // Stays at -1 when the focus is on something other than an entry box, and then there is
    // nothing to look up.
    int indice = -1;
    for (int i = 0; i < kCampos; ++i)
        if (txtFields[size_t(i)] == focusWidget())
            indice = i;
    if (indice < 0)
        return;
    // A box without a table (or with a blank one) has no look-up.
    QString tabla = QString::fromLatin1(Definicion(indice).tag).trimmed();
    if (tabla.isEmpty())
        return;
    Estado& e = estado();
    QLineEdit* t = txtFields[size_t(indice)];
    QString elegido;
    try {
        // This table gives back an item's code, while the window finds its items by barcode, so
        // the choice has to be translated through the stored item.
        if (tabla.compare(QLatin1String("V_TARMENO"), Qt::CaseInsensitive) == 0) {
            QString d1, d2, d3;
            ModGlobal::SubConsultaLike(QStringLiteral("V_Tarmeno"), QString(), elegido, false, false, QString(), d1, d2,
                                       d3);
            if (elegido.trimmed().isEmpty())
                return;
            // When no stored item has the code, control falls out of the try block and the choice
            // is handled below like that of another table.
            if (auto rs = ArticuloGuardado(elegido, QStringLiteral("IDARTICULO"))) {
                const QString barra = Utilidades::ValorCampoTexto(Columna(*rs, QStringLiteral("codigobarra")));
                txtFields[kCodigo]->setText(barra);
                MuestraGuardado(rs);
                t->setText(barra.trimmed());
                t->setModified(false);
                return;
            }
        } else {
            QString desc, extra, where;
            Def_QConsulta::QConsulta(tabla, desc, elegido, extra, true, where);
        }
    } catch (const ProgramaTerminado&) {
        // Caught only to be thrown again, so that the end of the program passes through and is not
        // treated as a database error.
        throw;
    } catch (const AdoException& ex) {
        ModGlobal::gDB().TratamientoErrores(ex.number(), ex.description(), QStringLiteral("Consultar"), 18,
                                            QStringLiteral("Consultar"));
        return;
    }
    if (elegido.trimmed().isEmpty())
        return;
    t->setText(elegido.trimmed());
    // As if the operator had typed the code and pressed Enter.
    CampoValida(indice);
    // A rejected value keeps the focus from moving on, so it can be corrected.
    if (!e.mError)
        Controles::AvanzaFoco(Teclas::vbKeyReturn, t);
}

// Checks one box and leaves the outcome in mError, which the callers read. A case that refuses the
// value fills rechazo, and the message is shown once, at the end. While mGrabando is set, the
// cost, price and margin cases do not recompute anything.
void FrmArtAlta::CampoValida(int indice)
{
    Estado& e = estado();
    e.mError = false;
    QLineEdit* t = txtFields[size_t(indice)];
    // Cleared before anything else: a message shown during the check takes the focus, and the
    // editingFinished that follows would otherwise start the same check again.
    t->setModified(false);
    // A copy, which is why the barcode can be put back after the window has been cleared below.
    const QString texto = t->text();
    QString rechazo;
    try {
        switch (indice) {
        case kCodigo: {
            if (texto.trimmed().isEmpty()) {
                e.mAlta = true;
                e.mModificacion = false;
            } else {
                if (auto rs = ArticuloGuardado(texto, QStringLiteral("codigobarra"))) {
                    MuestraGuardado(rs);
                } else {
                    // A new barcode while a stored item is shown starts from
                    // an empty window: that item's code, supplier's code,
                    // picture and prices belong to it, never to the new one
                    // (after a save the window keeps only what "Mantener
                    // valores al grabar" keeps).
                    if (e.mModificacion) {
                        Controles::LimpiaControles(this);
                        for (QLabel* l : lblDesc)
                            l->clear();
                        Inicializa();
                        imglogo->clear();
                        txtFields[kCodigo]->setText(texto);
                    }
                    bool error = false;
                    QString mensaje;
                    // Emptied before the call because the product look-up may fill it; a
                    // description left from an earlier barcode would otherwise be taken for this
                    // one.
                    e.pDescription.clear();
                    QString desc = ObtenerDescMaestra(texto, error, mensaje);
                    // A barcode the master base holds without description was
                    // filled by the product look-up: its description counts.
                    if (desc.isEmpty())
                        desc = e.pDescription;
                    // With a description found, or with values not being kept, the box is
                    // overwritten, even with an empty text. Otherwise the kept description stays,
                    // only the item's code is cleared, and the operator is asked to complete it.
                    if (!ChkLimpiar->isChecked() || !desc.isEmpty()) {
                        txtFields[kDescripcion]->setText(desc);
                    } else {
                        txtFields[kIdArticulo]->clear();
                        operador().msgBox(QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"),
                                          Msg::Information, QStringLiteral("Atenciòn"));
                    }
                    e.mAlta = true;
                    e.mModificacion = false;
                }
            }
            // No picture yet: the picture server's, when asked for.
            if (PicLogo->pixmap().isNull() && ChkBuscarImagen->isChecked())
                DescargarImagen();
            txtFields[kPrecio]->setFocus();
            break;
        }
        case kUtl_P1:
            // A typed margin makes the price a computed one again.
            if (!e.mGrabando && Utilidades::TextoACur(texto) != e.mUtilidad)
                e.mPrecioTecleado = false;
            if (!e.mGrabando)
                RecalculaPrecio(QString::fromLatin1(Definicion(indice).columna), Vb::CStr(Utilidades::TextoACur(texto)),
                                true);
            break;
        case kTasaIVA:
            rechazo = ValidaTasaIva(texto);
            break;
        case kCosto:
        case kPrecio: {
            // An over-long text is told; the price is recomputed all the same.
            rechazo = ValidaLargo(indice, texto);
            if (e.mGrabando)
                break;
            const Currency v = Utilidades::TextoACur(texto);
            // A reference to the stored amount, so one piece of code serves both boxes. If mCosto
            // is 100 and 120 is typed, the price is recomputed and mCosto becomes 120; checking
            // the box again then finds no change.
            Currency& previo = indice == kCosto ? e.mCosto : e.mPrecio;
            // Must come before the recalculation, which reads mPrecioTecleado from the state.
            if (v != previo && indice == kPrecio)
                e.mPrecioTecleado = true;
            if (v != previo)
                RecalculaPrecio(QString::fromLatin1(Definicion(indice).columna), texto, false);
            previo = v;
            break;
        }
        case kIdUnidad:
        case kIdTipo:
        case kIdRubro: {
            // The same number picks the relation, the label and the description box, so it has to
            // agree with the order of Relaciones() and of the boxes built in Construye.
            const int k = indice == kIdRubro ? 0 : indice == kIdTipo ? 1 : 2;
            // An unknown code is not an error: mError stays false and the focus goes to the
            // description, which also stops the Enter handler from advancing.
            if (const auto d = DescripcionDeCodigo(Relaciones()[size_t(k)], texto)) {
                lblDesc[size_t(k)]->setText(*d);
                TxtDesc[size_t(k)]->setText(*d);
            } else {
                // The description typed there becomes a new code at the save.
                TxtDesc[size_t(k)]->setFocus();
            }
            // A result without a value leaves the check box as it was.
            if (indice == kIdRubro)
                if (const auto pesable = RubroPesable(texto))
                    ChkFields[1]->setChecked(*pesable);
            break;
        }
        case kCuentaProveedor: {
            const QString c = texto.trimmed();
            if (c.isEmpty())
                break;
            const CuentaLeida cuenta = LeeCuenta(c);
            if (!cuenta.existe) {
                rechazo = QStringLiteral("El Codigo Ingresado es inexistente!!!");
                break;
            }
            // The box takes the code as the account holds it, even if the account is then refused.
            // VerRelacion reads the box again, so this has to come first.
            t->setText(cuenta.codigo);
            if (!cuenta.esProveedor) {
                rechazo = QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor ");
                break;
            }
            VerRelacion();
            t->setText(cuenta.codigo);
            EnfocaProveedor();
            break;
        }
        case kCodigoArtProveedor: {
            const QString c = texto.trimmed();
            if (c.isEmpty())
                break;
            // Only a notice: rechazo stays empty and the value is accepted. It is not shown while
            // a stored item is being modified.
            if (CodigoProveedorUsado(txtFields[kCuentaProveedor]->text(), c) && !e.mModificacion)
                operador().msgBox(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\n"
                                                 "Es solo un aviso, puede continuar"),
                                  Msg::Information, QStringLiteral("Atencion"));
            break;
        }
        default:
            break;
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const AdoException& ex) {
        // A failed read rejects the value (it was not checked).
        e.mError = true;
        ModGlobal::gDB().TratamientoErrores(ex.number(), ex.description(), QStringLiteral("CAMPO_VALIDA"), 18,
                                            QStringLiteral("CAMPO_VALIDA"));
        return;
    }
    // mError is set before the message opens, so code that runs while it is on screen already sees
    // the rejection.
    if (!rechazo.isEmpty()) {
        e.mError = true;
        operador().msgBox(rechazo, Msg::Critical, QStringLiteral("Aviso al operador..."));
    }
}

// Gathers the amounts from the boxes, lets AplicaRecalculo work out the result and writes back
// what changed. The boxes must already hold the new text; campo says which column started the
// change, and porUtilidad that it was the margin.
void FrmArtAlta::RecalculaPrecio(const QString& campo, const QString&, bool porUtilidad)
{
    Valores v;
    v.costo = Texto(kCosto);
    v.precio = Texto(kPrecio);
    v.tasa = Texto(kTasaIVA);
    v.margen = Texto(kUtl_P1);
    v.exento = ChkFields[0]->isChecked();
    v.conIva = estado().mMaestroArticuloConIva;
    v.precioTecleado = estado().mPrecioTecleado;
    const Recalculo r = AplicaRecalculo(campo, porUtilidad, v);
    // setText leaves the box unmodified, so a computed price or margin is not checked as a typed
    // one when the focus passes through it.
    if (r.cambiaPrecio)
        txtFields[kPrecio]->setText(r.textoPrecio);
    if (r.cambiaMargen)
        txtFields[kUtl_P1]->setText(r.textoMargen);
}
