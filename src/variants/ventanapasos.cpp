// The controls of the first three tabs: the list of each step with its
// heading, the instruction on its pale yellow panel, the size and colour
// editors and the step buttons (created hidden: the tabs move between the
// steps).
#include "variants/frmarttalles.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so the helpers below can create and name a
// control in one expression.
template <typename W>
W* llamado(W* w, const char* nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

QLabel* titulo(QWidget* pagina, const char* nombre, const QString& texto)
{
    auto* l = llamado(new QLabel(texto, pagina), nombre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Word wrap lets a long instruction grow downwards instead of widening the right column. Label7
// and Label8 are created with empty text here.
QLabel* instruccion(QWidget* pagina, const char* nombre, const QString& texto)
{
    auto* l = llamado(new QLabel(texto, pagina), nombre);
    l->setWordWrap(true);
    l->setMargin(8);
    l->setFrameShape(QFrame::Box);
    return l;
}

QListWidget* lista(QWidget* pagina, const char* nombre)
{
    auto* l = llamado(new QListWidget(pagina), nombre);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// The step buttons of one group share an object name and differ by the "Index" property, so a
// search by name alone is ambiguous. A negative indice, as for cmdGenerar, leaves the property
// unset. Auto-default is off so that Enter in a text field does not press a step.
QPushButton* pasoVentanapasos(QWidget* pagina, const char* nombre, const QString& texto, int indice)
{
    auto* b = llamado(new QPushButton(texto, pagina), nombre);
    b->setAutoDefault(false);
    if (indice >= 0)
        b->setProperty("Index", indice);
    b->hide();
    return b;
}

// A step's page: the list on the left, the instruction and what follows
// it on the right, the step buttons at the bottom right.
QVBoxLayout* columnas(QWidget* pagina, QLabel* encabezado, QWidget* list, QLabel* instr,
                      std::initializer_list<QPushButton*> botones, QLayout* sobreLista = nullptr)
{
    // Built on the page, so it becomes the page's layout; the inner layouts have no parent until
    // addLayout adopts them. The stretches 3 and 2 give the list side about 60 percent of the
    // spare width and the instruction side 40.
    auto* h = new QHBoxLayout(pagina);
    auto* izq = new QVBoxLayout();
    izq->addWidget(encabezado);
    if (sobreLista)
        izq->addLayout(sobreLista);
    // The stretch of 1 gives the list the spare height, leaving the heading and the optional row
    // above at their own size.
    izq->addWidget(list, 1);
    h->addLayout(izq, 3);
    auto* der = new QVBoxLayout();
    der->addWidget(instr);
    auto* pie = new QHBoxLayout();
    pie->addStretch();
    for (QPushButton* b : botones)
        pie->addWidget(b);
    // The right column now holds the instruction at 0 and this stretch at 1, with the buttons
    // after it. Callers rely on that: insertWidget(1, ...) puts an editor right below the
    // instruction and pushes the rest down.
    der->addStretch();
    der->addLayout(pie);
    h->addLayout(der, 2);
    return der;
}

}  // namespace

void frmArtTalles::construyeSexos(QWidget* p)
{
    Label6 = titulo(p, "Label6", QStringLiteral("SEXO"));
    LstSexo = lista(p, "LstSexo");
    Label7 = instruccion(p, "Label7", QString());
    // cmdContinuar[i] sits on tab i and cmdVolver[i] on tab i + 1, so the first tab has no way
    // back and the middle one holds cmdVolver[0] and cmdContinuar[1].
    cmdContinuar[0] = pasoVentanapasos(p, "cmdContinuar", QStringLiteral("Siguiente >"), 0);
    columnas(p, Label6, LstSexo, Label7, {cmdContinuar[0]});
}

void frmArtTalles::construyeTalles(QWidget* p)
{
    Label2 = titulo(p, "Label2", QStringLiteral("TALLE"));
    lstTalles = lista(p, "lstTalles");
    Label8 = instruccion(p, "Label8", QString());
    cmdVolver[0] = pasoVentanapasos(p, "cmdVolver", QStringLiteral("< Anterior"), 0);
    cmdContinuar[1] = pasoVentanapasos(p, "cmdContinuar", QStringLiteral("Siguiente >"), 1);
    QVBoxLayout* der = columnas(p, Label2, lstTalles, Label8, {cmdVolver[0], cmdContinuar[1]});

    fraEdicionTalle = llamado(new QWidget(p), "fraEdicionTalle");
    auto* f = new QFormLayout(fraEdicionTalle);
    f->setContentsMargins(0, 8, 0, 0);
    txtNombreTalle = llamado(new QLineEdit(fraEdicionTalle), "txtNombreTalle");
    lblCodTalle = llamado(new QLabel(QStringLiteral("."), fraEdicionTalle), "lblCodTalle");
    f->addRow(QStringLiteral("Nombre :"), txtNombreTalle);
    f->addRow(QStringLiteral("Codigo :"), lblCodTalle);
    // Position 1 is between the instruction and the stretch; appended at the end, the editor would
    // fall below the buttons.
    der->insertWidget(1, fraEdicionTalle);
}

void frmArtTalles::construyeColores(QWidget* p)
{
    Label3 = titulo(p, "Label3", PasosVariantes::kTituloColores);
    lstColores = lista(p, "lstColores");
    Label4 = instruccion(p, "Label4", PasosVariantes::kInstruccionColor);
    cmdVolver[1] = pasoVentanapasos(p, "cmdVolver", QStringLiteral("< Anterior"), 1);
    // The last step generates instead of going on, so it takes the place of a third cmdContinuar
    // and has no index.
    cmdGenerar = pasoVentanapasos(p, "cmdGenerar", QStringLiteral("&Generar"), -1);
    // Created without a parent: columnas places it between the heading and the list, and the
    // page's layout then owns it.
    auto* vista = new QHBoxLayout();
    vista->addWidget(new QLabel(QStringLiteral("Vista :"), p));
    cmbVista = llamado(new QComboBox(p), "cmbVista");
    vista->addWidget(cmbVista);
    vista->addStretch();
    QVBoxLayout* der = columnas(p, Label3, lstColores, Label4, {cmdVolver[1], cmdGenerar}, vista);

    fraEdicionColor = llamado(new QWidget(p), "fraEdicionColor");
    auto* f = new QFormLayout(fraEdicionColor);
    f->setContentsMargins(0, 8, 0, 0);
    txtNombre = llamado(new QLineEdit(fraEdicionColor), "txtNombre");
    txtColor = llamado(new QLineEdit(fraEdicionColor), "txtColor");
    txtColor->setAutoFillBackground(true);
    lblCodColor = llamado(new QLabel(QStringLiteral("."), fraEdicionColor), "lblCodColor");
    f->addRow(QStringLiteral("Nombre :"), txtNombre);
    f->addRow(QStringLiteral("Color :"), txtColor);
    f->addRow(QStringLiteral("Codigo :"), lblCodColor);
    der->insertWidget(1, fraEdicionColor);
}

void frmArtTalles::conectaPasos()
{
    // itemClicked comes from the mouse only: selecting a row from code or with the arrow keys does
    // not call these handlers.
    connect(LstSexo, &QListWidget::itemClicked, this, [this] { LstSexo_Click(); });
    connect(lstTalles, &QListWidget::itemClicked, this, [this] { lstTalles_Click(); });
    connect(lstColores, &QListWidget::itemClicked, this, [this] { lstColores_Click(); });
    // Both arrays have two buttons, already created by the construye methods, which must run
    // first. The index is captured by value, since the lambdas outlive the loop.
    for (int i = 0; i < 2; ++i) {
        connect(cmdContinuar[i], &QPushButton::clicked, this, [this, i] { cmdContinuar_Click(i); });
        connect(cmdVolver[i], &QPushButton::clicked, this, [this, i] { cmdVolver_Click(i); });
    }
    connect(cmdGenerar, &QPushButton::clicked, this, [this] { cmdGenerar_Click(); });
}
