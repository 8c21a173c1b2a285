/*
 * Puts the column list of a SeleccionColumnas on a frameless dialog and hands the operator's
 * choice back through the same object, which must outlive the window. The constructor builds the
 * controls, has the object load its list and fills the widget from it. Row i of the widget stands
 * for entry i of the list, so ticks are read back with lee before a move, and the widget is
 * rebuilt with muestra after it. Applying ends the dialog as accepted, closing as rejected.
 */
#include "controls/grid/frmcampos.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "ui/estilos.h"

namespace {
// 15 twips make one pixel at 96 dpi; the division drops the rest, so 3645 gives 243.
int px(int twips) { return twips / 15; }
}  // namespace

FrmCampos::FrmCampos(SeleccionColumnas& sel, QWidget* parent) : QDialog(parent), sel_(sel)
{
    setObjectName(QStringLiteral("FrmCampos"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(px(3645), px(6420));

    auto* titulo = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    titulo->setObjectName(QStringLiteral("Label1"));
    titulo->setGeometry(px(75), px(60), px(3360), px(390));
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setItalic(true);
    titulo->setFont(f);

    auto* cerrar = new QToolButton(this);
    cerrar->setObjectName(QStringLiteral("ImgCancelar"));
    cerrar->setText(QStringLiteral("x"));
    cerrar->setToolTip(QStringLiteral("Cerrar"));
    cerrar->setAutoRaise(true);
    cerrar->setGeometry(px(3210), 0, px(240), px(240));
    connect(cerrar, &QToolButton::clicked, this, &FrmCampos::Cerrar);

    lstLista_ = new QListWidget(this);
    lstLista_->setObjectName(QStringLiteral("LstLista"));
    lstLista_->setGeometry(px(120), px(600), px(3375), px(5295));

    auto* sube = new QToolButton(this);
    sube->setObjectName(QStringLiteral("ImgSube"));
    sube->setArrowType(Qt::UpArrow);
    sube->setGeometry(px(120), px(6000), px(240), px(240));
    connect(sube, &QToolButton::clicked, this, &FrmCampos::Sube);
    auto* baja = new QToolButton(this);
    baja->setObjectName(QStringLiteral("ImgBaja"));
    baja->setArrowType(Qt::DownArrow);
    baja->setGeometry(px(405), px(6000), px(240), px(240));
    connect(baja, &QToolButton::clicked, this, &FrmCampos::Baja);

    auto* todos = new QPushButton(QStringLiteral("Todos"), this);
    todos->setObjectName(QStringLiteral("CmdAll"));
    todos->setGeometry(px(720), px(5940), px(975), px(315));
    connect(todos, &QPushButton::clicked, this, &FrmCampos::Todos);
    auto* aplica = new QPushButton(QStringLiteral("Aplicar"), this);
    aplica->setObjectName(QStringLiteral("CmdAplica"));
    aplica->setGeometry(px(1800), px(5940), px(1575), px(315));
    connect(aplica, &QPushButton::clicked, this, &FrmCampos::Aplicar);

    // the keyboard starts in the list, on its first entry; Enter applies
    // what is ticked
    aplica->setDefault(true);
    todos->setAutoDefault(false);
    // Cargar uses up the column list it reads, so it runs once here, before the first fill of the
    // widget.
    sel_.Cargar();
    muestra(sel_.lista.empty() ? -1 : 0);
    lstLista_->setFocus();
    ModGlobal::AplicaEstiloFormulario(this, true);
}

void FrmCampos::muestra(int seleccion)
{
    lstLista_->clear();
    for (const SeleccionColumnas::Entrada& e : sel_.lista) {
        auto* it = new QListWidgetItem(e.titulo, lstLista_);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(e.marcada ? Qt::Checked : Qt::Unchecked);
    }
    // -1 stands for an empty list and leaves no row current.
    if (seleccion >= 0)
        lstLista_->setCurrentRow(seleccion);
}

void FrmCampos::lee()
{
    for (int i = 0; i < lstLista_->count() && i < int(sel_.lista.size()); ++i)
        sel_.lista[size_t(i)].marcada = lstLista_->item(i)->checkState() == Qt::Checked;
}

void FrmCampos::Aplicar()
{
    // The ticks live only in the widget until lee copies them; applying first would build the
    // lists from old ticks.
    lee();
    sel_.Aplicar();
    accept();
}

void FrmCampos::Todos()
{
    lee();
    sel_.Todos();
    accept();
}

void FrmCampos::Sube()
{
    const int i = lstLista_->currentRow();
    if (i < 0)
        return;
    // muestra clears the widget, so ticks not read back by now would be lost; the index it gets
    // keeps the moved entry current.
    lee();
    muestra(sel_.Sube(i));
}

void FrmCampos::Baja()
{
    const int i = lstLista_->currentRow();
    if (i < 0)
        return;
    lee();
    muestra(sel_.Baja(i));
}

void FrmCampos::Cerrar()
{
    // The ticks are not read back: only the cancel flag tells the owner that the output lists were
    // not rebuilt.
    sel_.Cerrar();
    reject();
}
