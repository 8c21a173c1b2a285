// The tab "Datos" of the card: the related documents of the item (the
// working list DocumentosRelacionados, drawn in ListView1 with each file's
// icon, and its four commands on TbarDoc) over the price history grid.
#include "itemcard/frmtarmeno.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "data/modglobal_db.h"
#include "data/transaccion.h"
#include "itemcard/documentosrelacionados.h"
#include "itemwindow/layout_controles.h"
#include "platform/dialogo.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/sistema.h"

using namespace Qt::StringLiterals;

namespace {
// Title shared by the message boxes of TbarDoc_ButtonClick.
const QString kAviso = u"Aviso al operador"_s;
}

// Builds the page from top to bottom: title with toolbar, document list, history label, price
// grid. Each widget is created with p as its parent, so Qt deletes it with the page.
void frmTarmeno::ArmaDatos(QWidget* p)
{
    auto* v = new QVBoxLayout(p);
    v->setSpacing(2);
    auto* cabeza = new QHBoxLayout;
    auto* titulo = new QLabel(u"    Documentos relacionados"_s, p);
    Disposicion::nombra(titulo, u"LblInsumos"_s, 3);
    cabeza->addWidget(titulo, 1);
    TbarDoc = new QToolBar(p);
    Disposicion::nombra(TbarDoc, u"TbarDoc"_s);
    // The order is a contract: a button's position, counted from 1, is the number that
    // TbarDoc_ButtonClick switches on. Moving or inserting an entry means renumbering the cases
    // there.
    const std::pair<QStyle::StandardPixmap, QString> botones[] = {
        {QStyle::SP_FileDialogNewFolder, u"Agregar Documento"_s},
        {QStyle::SP_TrashIcon, u"Eliminar Documento"_s},
        {QStyle::SP_MediaPlay, u"Ejecutar Documento"_s},
        {QStyle::SP_FileDialogDetailedView, u"Agregar Observaciones"_s}};
    int indice = 1;
    for (const auto& [imagen, tip] : botones) {
        QAction* a = TbarDoc->addAction(style()->standardIcon(imagen), QString());
        a->setToolTip(tip);
        // The number is captured by value, since indice goes on changing and ends with this
        // function. The third button, for example, keeps 3 and so opens the document.
        connect(a, &QAction::triggered, this, [this, i = indice] { TbarDoc_ButtonClick(i); });
        ++indice;
    }
    cabeza->addWidget(TbarDoc);
    v->addLayout(cabeza);
    ListView1 = new QTreeWidget(p);
    Disposicion::nombra(ListView1, u"ListView1"_s);
    ListView1->setHeaderLabels({u"Ruta"_s, u"Observaciones"_s});
    ListView1->setRootIsDecorated(false);
    ListView1->header()->resizeSection(0, Disposicion::px(5000));
    v->addWidget(ListView1, 1);
    auto* historial = new QLabel(u"Historial Cambios de Precios"_s, p);
    Disposicion::nombra(historial, u"lblHistorial"_s);
    v->addWidget(historial);
    MSFlexGrid1 = new FlexGrid(p);
    Disposicion::nombra(MSFlexGrid1, u"MSFlexGrid1"_s);
    v->addWidget(MSFlexGrid1, 1);
    CmdPreciosHis = new QPushButton(u"Cargar historial de precios >>>"_s, p);
    Disposicion::nombra(CmdPreciosHis, u"CmdPreciosHis"_s);
    CmdPreciosHis->hide();
    connect(CmdPreciosHis, &QPushButton::clicked, this, [this] { CmdPreciosHis_Click(); });
}

// Redraws ListView1 from the working list, which is what the commands change. The stored rows are
// read only when that list is empty and the code box is not blank, so additions and remarks not
// saved yet survive a redraw.
void frmTarmeno::CargarComprobantesRelacionados()
{
    DocumentosRelacionados documentos(mDocumentos);
    // This deletes the tree items, so a QTreeWidgetItem pointer taken before the call is dangling
    // after it.
    ListView1->clear();
    const QString codigo = txtFields[0]->text().trimmed();
    if (documentos.SinDocumentos() && !codigo.isEmpty()) {
        try {
            documentos.Lee(ModGlobal::gDB(), codigo);
        } catch (const std::exception&) {
            // the data layer has reported it; nothing is listed
        }
    }
    // A file no longer there is still listed (the type's icon), so that it
    // can be removed rather than saved again unseen.
    const QFileIconProvider iconos;
    for (const DocumentosRelacionados::Documento& d : documentos.Documentos()) {
        // Column 0 must hold the path exactly as the list has it: Eliminar and Agregar
        // Observaciones pass that text back to find the document.
        auto* e = new QTreeWidgetItem(ListView1, {d.ruta, d.observaciones});
        e->setIcon(0, iconos.icon(QFileInfo(d.ruta)));
    }
}

// Runs the command of one toolbar button, from 1 to 4. Adding, removing and commenting work on the
// list over mDocumentos and then redraw; the stored rows change with the card's save, through
// SentenciasDocumentos.
void frmTarmeno::TbarDoc_ButtonClick(int Index)
{
    DocumentosRelacionados documentos(mDocumentos);
    // Null when the list has no current row; the cases that need a row check it first.
    QTreeWidgetItem* elegido = ListView1->currentItem();
    switch (Index) {
    case 1: {
        Dialogo d;
        d.Filtro = u"Todos los archivos|*.*"_s;
        d.Titulo = u"Buscar Archivos"_s;
        d.MuestraAbrir();
        // A cancelled dialog never reaches Agrega. Of its outcomes only Larga, a path too long to
        // store, is told to the operator.
        if (!d.Cancelado
            && documentos.Agrega(d.NombreArchivo) == DocumentosRelacionados::Alta::Larga)
            operador().msgBox(u"La ruta del archivo supera los %1 caracteres y no puede guardarse:\n"_s.arg(
                                  DocumentosRelacionados::kLargoRuta)
                                  + d.NombreArchivo,
                              Msg::Exclamation, kAviso);
        CargarComprobantesRelacionados();
        break;
    }
    case 2:
        if (elegido)
            documentos.Quita(elegido->text(0));
        // elegido is not to be used after this redraw, which deletes it.
        CargarComprobantesRelacionados();
        break;
    case 3: {
        if (!elegido)
            return;
        QString ruta = elegido->text(0).trimmed();
        if (const QUrl u(ruta); u.isLocalFile())
            ruta = u.toLocalFile();
        // A document is opened with its program; a program itself is
        // never started from here.
        if (!Sistema::ResuelvePrograma(ruta).isEmpty())
            operador().msgBox(u"El documento es un programa y no se ejecuta desde la ficha:\n"_s + ruta,
                              Msg::Exclamation, kAviso);
        else if (!Sistema::Ejecuta(u"open"_s, ruta))
            operador().msgBox(u"No se pudo abrir el documento:\n"_s + ruta, Msg::Exclamation, kAviso);
        break;
    }
    case 4: {
        if (!elegido)
            return;
        const std::optional<QString> texto = operador().inputBox(
            u"Ingrese los comentarios que desee hacer acerca del archivo relacionado"_s, u"Comentarios"_s);
        // A missing value leaves the remarks alone, while an empty text is still handed to
        // Comenta. The list is redrawn only when Comenta returns true.
        if (texto && documentos.Comenta(elegido->text(0), *texto))
            CargarComprobantesRelacionados();
        break;
    }
    default:
        break;
    }
}
