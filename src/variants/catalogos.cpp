// The size and colour editors of tabs 1 and 2: the colour dialog, a new
// entry or a rename, the deletion, "&Nuevo", and the entries the consult
// panel adds from a typed text.
#include "variants/frmarttalles.h"

#include <QApplication>
#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/modglobal_cfg.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "ui/convenciones.h"
#include "ui/msgboxtemporal.h"
#include "replication/modgruposemp.h"
#include "variants/edicioncatalogo.h"

using EdicionCatalogo::Tipo;

namespace {

const QString kAviso = QStringLiteral("Aviso");
constexpr long kBlancoCatalogos = 16777215;

// With autoDefault on, as Qt sets it for buttons inside a dialog, Enter in a text box could press
// one of these buttons.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    return b;
}

QLabel* estado(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(QStringLiteral("..."), padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

// Returns nothing, which lets the handlers write "return aviso(...)" to show a message and leave
// in one step. The wait of 0 keeps the notice open until its button is pressed.
void aviso(const QString& texto, int estilo = 64, const QString& titulo = kAviso)
{
    MsgBoxTemporal::MensajeTemporal(texto, estilo, titulo, 0);
}

// Repaints at once, so the text is seen even if the handler keeps the event loop waiting.
void dice(QLabel* l, const QString& texto)
{
    l->setText(texto);
    l->repaint();
}

// The colour dialog as a request of the operator service: "EligeColor"
// with the field "color" (red + 256 x green + 65536 x blue) in and out.
long eligeColor(long inicial)
{
    ModalRequest pedido;
    pedido.window = QStringLiteral("EligeColor");
    pedido.fields.insert(QStringLiteral("color"), qlonglong(inicial));
    operador().runModal(pedido, [](ModalRequest& rq) {
        const long actual = long(rq.fields.value(QStringLiteral("color")).toLongLong());
        // A system colour is negative and cannot be the dialog's starting colour, so the dialog
        // opens at 0. The field still holds the negative number, and a cancel gives that back.
        const QColor c = QColorDialog::getColor(Convenciones::ColorVB(actual < 0 ? 0 : actual),
                                                QApplication::activeWindow());
        if (!c.isValid())
            return 0;
        rq.fields.insert(QStringLiteral("color"), qlonglong(Convenciones::aColorVB(c)));
        return 1;
    });
    // A cancelled dialog leaves its colour as it was, which is applied.
    return long(pedido.fields.value(QStringLiteral("color")).toLongLong());
}

// The first selected row, or null when none is selected; callers have to allow for null.
QListWidgetItem* elegida(QListWidget* l)
{
    const QList<QListWidgetItem*> s = l->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

// Decides between a new entry and a rename: a positive number in the label means that an existing
// entry is being edited. "." and "..." do not convert, so they mean a new one. The conversion
// stands on the left of the && because it sets ok, which the right side reads.
bool hayCodigo(const QLabel* l)
{
    bool ok = false;
    return l->text().trimmed().toDouble(&ok) > 0 && ok;
}

}  // namespace

// Adds the buttons and status labels to the two editor frames and connects them. Both frames must
// already have a QFormLayout, since the casts are not checked, and the colour box must be in the
// field cell of row 1.
void frmArtTalles::construyeEditores()
{
    auto* ft = static_cast<QFormLayout*>(fraEdicionTalle->layout());
    auto* bt = new QHBoxLayout();
    CmdNuevo = boton(fraEdicionTalle, "CmdNuevo", QStringLiteral("&Nuevo"));
    cmdNuevoTalle = boton(fraEdicionTalle, "cmdNuevoTalle", QStringLiteral("&Grabar "));
    cmdEliminarTalle = boton(fraEdicionTalle, "cmdEliminarTalle", QStringLiteral("Borrar"));
    for (QPushButton* b : {CmdNuevo, cmdNuevoTalle, cmdEliminarTalle})
        bt->addWidget(b);
    ft->addRow(bt);
    lblEstadoTalle = estado(fraEdicionTalle, "lblEstadoTalle");
    ft->addRow(lblEstadoTalle);

    auto* fc = static_cast<QFormLayout*>(fraEdicionColor->layout());
    // "..." beside the colour box.
    const int fila = 1;
    // The cell has to be emptied first, because QFormLayout does not accept a layout in an
    // occupied one. Deleting the item removes only the layout's wrapper; txtColor itself lives on
    // and moves into the new horizontal layout beside the button.
    QLayoutItem* caja = fc->itemAt(fila, QFormLayout::FieldRole);
    fc->removeItem(caja);
    delete caja;
    auto* hc = new QHBoxLayout();
    hc->addWidget(txtColor, 1);
    cmdSelColor = boton(fraEdicionColor, "cmdSelColor", QStringLiteral("..."));
    cmdSelColor->setFixedWidth(30);
    hc->addWidget(cmdSelColor);
    fc->setLayout(fila, QFormLayout::FieldRole, hc);
    auto* bc = new QHBoxLayout();
    CmdNuevocol = boton(fraEdicionColor, "CmdNuevocol", QStringLiteral("&Nuevo"));
    cmdNuevoColor = boton(fraEdicionColor, "cmdNuevoColor", QStringLiteral("G&rabar"));
    cmdEliminarColor = boton(fraEdicionColor, "cmdEliminarColor", QStringLiteral("Eliminar"));
    for (QPushButton* b : {CmdNuevocol, cmdNuevoColor, cmdEliminarColor})
        bc->addWidget(b);
    fc->addRow(bc);
    lblEstadoColores = estado(fraEdicionColor, "lblEstadoColores");
    fc->addRow(lblEstadoColores);

    connect(cmdSelColor, &QPushButton::clicked, this, [this] { cmdSelColor_Click(); });
    connect(cmdNuevoColor, &QPushButton::clicked, this, [this] { cmdNuevoColor_Click(); });
    connect(cmdNuevoTalle, &QPushButton::clicked, this, [this] { cmdNuevoTalle_Click(); });
    connect(cmdEliminarColor, &QPushButton::clicked, this, [this] { cmdEliminarColor_Click(); });
    connect(cmdEliminarTalle, &QPushButton::clicked, this, [this] { cmdEliminarTalle_Click(); });
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
    connect(CmdNuevocol, &QPushButton::clicked, this, [this] { CmdNuevocol_Click(); });
}

// Keeps the colour box's text and background in step; the save later reads the colour back from
// the text. An empty or non-numeric value shows white, a negative one the window's button colour,
// and other numbers their own colour.
void frmArtTalles::ponColor(const QString& valor)
{
    const QString v = valor.trimmed();
    QPalette p = txtColor->palette();
    bool ok = false;
    const long n = v.toLong(&ok);
    p.setColor(QPalette::Base, !ok ? QColor(Qt::white)
                               : n < 0 ? palette().color(QPalette::Button)
                                       : Convenciones::ColorVB(n));
    txtColor->setPalette(p);
    txtColor->setText(v);
}

// An empty or unreadable box starts the dialog at 0, and a cancel then writes that 0 into the box.
void frmArtTalles::cmdSelColor_Click()
{
    bool ok = false;
    const long actual = txtColor->text().trimmed().toLong(&ok);
    ponColor(QString::number(eligeColor(ok ? actual : 0)));
}

// Creates a colour or renames the selected one, depending on the code label. The checks come
// first, and a refused save leaves the boxes as typed, so the operator can correct them.
void frmArtTalles::cmdNuevoColor_Click()
{
    const QString nombre = txtNombre->text().trimmed();
    if (nombre.isEmpty())
        return aviso(QStringLiteral("Debe informar el nombre del color!"));
    const QString color = txtColor->text().trimmed();
    if (color.isEmpty())
        return aviso(QStringLiteral("Debe informar el color"));
    if (!hayCodigo(lblCodColor)) {
        const QString error = EdicionCatalogo::alta(catalogo_, Tipo::Color, nombre, color);
        if (!error.isEmpty())
            return aviso(error, 16);
        dice(lblEstadoColores, QStringLiteral("Grabado Correctamente."));
        // The new row is coloured by the same rule as colorLista gives the list, so white shows as
        // black. The returned item is used directly, so agregaEntrada must not return null.
        agregaEntrada(lstColores, nombre)->setForeground(CatalogoTallesColores::colorLista(color, palette().color(QPalette::Button)));
        txtNombre->clear();
        ponColor(QString());
        return;
    }
    renombraEntrada(Tipo::Color, lstColores, txtNombre, lblCodColor, color);
}

// Same course as for a colour, without a colour value: a size passes an empty text in its place.
void frmArtTalles::cmdNuevoTalle_Click()
{
    const QString nombre = txtNombreTalle->text().trimmed();
    if (nombre.isEmpty())
        return aviso(QStringLiteral("Debe informar un talle!"));
    if (!hayCodigo(lblCodTalle)) {
        const QString error = EdicionCatalogo::alta(catalogo_, Tipo::Talle, nombre, QString());
        if (!error.isEmpty())
            return aviso(error, 16);
        // A text that is not a number, so the next save counts as a new size again.
        lblCodTalle->setText(QStringLiteral("."));
        dice(lblEstadoTalle, QStringLiteral("Grabado correctamente."));
        agregaEntrada(lstTalles, u' ' + nombre);
        txtNombreTalle->clear();
        return;
    }
    renombraEntrada(Tipo::Talle, lstTalles, txtNombreTalle, lblCodTalle, QString());
}

// Renames the entry whose code is in the label, for sizes and colours alike. The boxes, the label
// and the list row change only after a rename without error; otherwise they stay for another try.
void frmArtTalles::renombraEntrada(Tipo t, QListWidget* lista, QLineEdit* caja, QLabel* codigo,
                                   const QString& color)
{
    QListWidgetItem* it = elegida(lista);
    const QString nombre = caja->text().trimmed();
    // A size made here shows with a leading blank: the children hold the
    // name trimmed.
    const QString viejo = it ? it->text().trimmed() : QString();
    // Not passed to the rename: it is created before it and shown after it, and before the error
    // check, so it is shown for a failed rename too.
    ModGruposEmp::AvisoReplicacion pendientes;
    const QString error = EdicionCatalogo::renombra(catalogo_, t, codigo->text(), nombre, color, viejo);
    muestraPendientes(pendientes);
    // Style 0 is none of the four known styles, so the notice has the general icon.
    if (!error.isEmpty())
        return aviso(error, 0, QStringLiteral("ATENCION"));
    if (it)
        it->setText(nombre);
    caja->clear();
    codigo->setText(QStringLiteral("."));
    caja->setFocus();
}

void frmArtTalles::cmdEliminarColor_Click()
{
    // The colour box is emptied only after a real deletion; a refusal leaves it as it was.
    if (eliminaEntrada(Tipo::Color, lstColores, txtNombre, lblCodColor, lblEstadoColores))
        ponColor(QString());
}

void frmArtTalles::cmdEliminarTalle_Click()
{
    eliminaEntrada(Tipo::Talle, lstTalles, txtNombreTalle, lblCodTalle, lblEstadoTalle);
}

// Deletes the entry named in the box after three checks in order: a name is given, the catalogue
// holds a value for it, and no item uses it. Returns true only when the entry was deleted, which
// the colour handler uses to clear its own box.
bool frmArtTalles::eliminaEntrada(Tipo t, QListWidget* lista, QLineEdit* caja, QLabel* codigo, QLabel* estado)
{
    const bool talle = t == Tipo::Talle;
    const QString nombre = caja->text().trimmed();
    if (nombre.isEmpty()) {
        aviso(talle ? QStringLiteral("No selecciono un talle!") : QStringLiteral("No selecciono un color!"));
        return false;
    }
    // A name that the catalogue does not hold, for instance one typed and never saved, ends here
    // without a message.
    if (ModGlobal::Cfg(EdicionCatalogo::prefijo(t) + nombre).trimmed().isEmpty())
        return false;
    const QString cod = talle ? catalogo_.CodigoTalle(nombre) : catalogo_.CodigoColor(nombre);
    // Use is checked by name and by code. When it could not be read the entry is kept, because the
    // missing answer does not prove that it is free.
    switch (EdicionCatalogo::uso(catalogo_, t, nombre, cod)) {
    case EdicionCatalogo::Uso::NoLeida:
        return false;   // the data layer has said why
    case EdicionCatalogo::Uso::Usada:
        aviso(talle ? QStringLiteral("No puede eliminar el talle ya que hay articulos que lo utilizan!")
                    : QStringLiteral("No puede eliminar el color ya que hay articulos que lo utilizan!"));
        return false;
    case EdicionCatalogo::Uso::Libre:
        break;
    }
    const QString error = EdicionCatalogo::elimina(ModGlobal::gDB(), t, nombre);
    if (!error.isEmpty()) {
        aviso(error, 16);
        return false;
    }
    // Deleting a QListWidgetItem also takes it out of its list; with no row selected this deletes
    // null, which does nothing.
    delete elegida(lista);
    dice(estado, QStringLiteral("Eliminado correctamente."));
    caja->clear();
    // A later save makes a new entry: the deleted code names nothing.
    codigo->setText(QStringLiteral("."));
    return true;
}

// Starts a new size: with "." as the code, the next save creates an entry instead of renaming the
// one shown before.
void frmArtTalles::CmdNuevo_Click()
{
    txtNombreTalle->clear();
    lblCodTalle->setText(QStringLiteral("."));
}

void frmArtTalles::CmdNuevocol_Click()
{
    txtNombre->clear();
    ponColor(QString());
    // Without this the next save would still carry the old code and rename that colour.
    lblCodColor->setText(QStringLiteral("."));
}

// Returns the letter whether the entry is new or was already listed; a row is added only for a new
// one. The letter goes into the row's user data, which is what tildaSexo compares when it ticks an
// entry.
QString frmArtTalles::altaSexo(const QString& texto)
{
    const ListaSexos::AltaSexo a = ListaSexos::altaSexo(entradasSexo(), texto);
    if (a.nueva)
        agregaEntrada(LstSexo, a.texto)->setData(Qt::UserRole, a.letra);
    return a.letra;
}

// Returns the catalogue name for a typed text, creating the entry when needed. An error is shown
// and gives an empty text, so callers have to treat empty as "nothing added".
QString frmArtTalles::altaCatalogo(const QString& prefijo, const QString& texto)
{
    QString error;
    bool creada = false;
    const QString r = EdicionCatalogo::altaCatalogo(catalogo_, prefijo, texto, &error, &creada);
    if (!error.isEmpty()) {
        aviso(error, 16);
        return QString();
    }
    // An entry that already existed adds no row, which avoids a duplicate in the list. The size
    // prefix selects the size list and any other prefix the colour list, where the new row is
    // drawn in black.
    if (creada) {
        QListWidget* lista = prefijo == EdicionCatalogo::prefijo(Tipo::Talle) ? lstTalles : lstColores;
        QListWidgetItem* it = agregaEntrada(lista, r);
        if (lista == lstColores)
            it->setForeground(QColor(Qt::black));
    }
    return r;
}
