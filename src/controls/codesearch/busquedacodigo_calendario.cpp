// The code search box's date mode: the month sheet with its month and year boxes and the day buttons.

#include "controls/codesearch/busquedacodigo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include "controls/codesearch/calendario.h"

namespace {

// Positions and sizes are written in twips and turned into pixels at 15 to one, so a 360-twip day
// cell comes out 24 pixels wide.
constexpr int kTwipsPorPixelCalendario = 15;
int pxCalendario(int twips) { return qRound(double(twips) / kTwipsPorPixelCalendario); }

}  // namespace

// Shows the month sheet in place of the list. The boxes and the sheet are filled only the first
// time; a later call without a whole date in `Buscar` leaves the sheet on the month it last
// showed.
void BusquedaCodigo::CargarCalendario()
{
    mCalendar->show();
    mLst->hide();
    // Ten characters is the length of "dd/mm/yyyy".
    mTxt->setMaxLength(10);
    mTxt->setText(Buscar);
    mTxt->setCursorPosition(mSelStartInicial <= mTxt->text().size() ? mSelStartInicial
                                                                     : int(mTxt->text().size()));
    // Fewer than two entries means the month box was never filled, as CargarMesAno puts twelve in
    // it. It has to run before the indexes below are set, or there would be no entry to select.
    if (mCmbMes->count() < 2) {
        const QDate hoy = QDate::currentDate();
        CargarMesAno();
        ArmarAlmanaque(hoy.month(), hoy.year());
        Seleccionar(IndCaption(QString::number(hoy.day())));
        mCmbMes->setCurrentIndex(hoy.month() - 1);
        mCmbAno->setCurrentText(QString::number(hoy.year()));
    }
    // A date written whole (ten characters, day first) opens its month.
    const QDate fecha = Calendario::fechaDiezCaracteres(Buscar);
    // The date written in the field wins over today's month: "05/03/2024" lays out March 2024,
    // checks the cell captioned "5" and puts the month box on index 2. The sheet is laid out first
    // because IndCaption searches the captions it leaves.
    if (fecha.isValid()) {
        ArmarAlmanaque(fecha.month(), fecha.year());
        mTxt->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
        Seleccionar(IndCaption(QString::number(fecha.day())));
        mCmbMes->setCurrentIndex(fecha.month() - 1);
        mCmbAno->setCurrentText(QString::number(fecha.year()));
    }
    mTxt->setFocus();
}

void BusquedaCodigo::construyeCalendario()
{
    mCalendar->setAutoFillBackground(true);
    QPalette pal = mCalendar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    mCalendar->setPalette(pal);

    mCmbMes = new QComboBox(mCalendar);
    mCmbMes->setObjectName(QStringLiteral("CmbMes"));
    mCmbMes->setGeometry(pxCalendario(120), pxCalendario(240), pxCalendario(1335), pxCalendario(315));
    mCmbAno = new QComboBox(mCalendar);
    mCmbAno->setObjectName(QStringLiteral("CmbAno"));
    mCmbAno->setGeometry(pxCalendario(1680), pxCalendario(240), pxCalendario(975), pxCalendario(315));
    // `activated` fires only when the operator picks an entry, not when code sets the index, so
    // code that moves the boxes must call ArmarAlmanaque itself. The new sheet comes up with no
    // day checked.
    auto alElegirMes = [this](int) {
        ArmarAlmanaque(Calendario::Nromes(mCmbMes->currentText()), mCmbAno->currentText().toInt());
    };
    connect(mCmbMes, &QComboBox::activated, this, alElegirMes);
    connect(mCmbAno, &QComboBox::activated, this, alElegirMes);

    // Sunday comes first, matching the column order of Calendario::armaMes.
    const char* const iniciales[] = {"D", "L", "Ma", "Mi", "J", "V", "S"};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromLatin1(iniciales[i]), mCalendar);
        l->setObjectName(QStringLiteral("LblDesc"));
        l->setProperty("Index", i);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(pxCalendario(120 + 360 * i), pxCalendario(720), pxCalendario(360), pxCalendario(240));
        mLblDesc[i] = l;
    }
    mGrupoDias = new QButtonGroup(this);
    mGrupoDias->setExclusive(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    // Six rows of seven cells, numbered along the rows: button 9 is column 2 of row 1, at 56, 88
    // pixels. The same index serves as its id in the group and its place in the cells of armaMes.
    for (int i = 0; i < 42; ++i) {
        auto* b = new QToolButton(mCalendar);
        b->setObjectName(QStringLiteral("OptDia"));
        b->setProperty("Index", i);
        b->setCheckable(true);
        b->setText(QStringLiteral("."));
        b->setFont(f);
        b->setGeometry(pxCalendario(120 + 360 * (i % 7)), pxCalendario(960 + 360 * (i / 7)), pxCalendario(360), pxCalendario(360));
        b->installEventFilter(this);
        mGrupoDias->addButton(b, i);
        connect(b, &QToolButton::clicked, this, [this, i] { clickDia(i); });
        mOptDia[i] = b;
    }
}

// Both boxes are emptied first, so a repeated call doubles nothing. Month m sits at index m - 1,
// which the callers rely on when they set the index directly.
void BusquedaCodigo::CargarMesAno()
{
    mCmbMes->clear();
    for (int m = 1; m <= 12; ++m)
        mCmbMes->addItem(Calendario::NombreMes(m));
    mCmbAno->clear();
    for (int a = 1930; a <= 2049; ++a)
        mCmbAno->addItem(QString::number(a));
    const QDate hoy = QDate::currentDate();
    mCmbMes->setCurrentIndex(hoy.month() - 1);
    mCmbAno->setCurrentText(QString::number(hoy.year()));
}

void BusquedaCodigo::ArmarAlmanaque(int mes, int ano)
{
    // A month that is not valid, such as the 0 Nromes gives for an unknown name, yields 42
    // disabled "." cells.
    const auto celdas = Calendario::armaMes(mes, ano);
    // An exclusive group cannot be left without a pressed button.
    mGrupoDias->setExclusive(false);
    for (int i = 0; i < 42; ++i) {
        QToolButton* b = mOptDia[i];
        b->setText(celdas[i].caption);
        b->setEnabled(celdas[i].habilitada);
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, celdas[i].color);
        // A disabled button is drawn from the Disabled group of the palette, so the cell's colour
        // must be there as well.
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, celdas[i].color);
        b->setPalette(pal);
        mClickDiaHabilitado = false;
        b->setChecked(false);
    }
    mGrupoDias->setExclusive(true);
    mClickDiaHabilitado = true;
}

// `dia` is a cell index from 0 to 41, not a day of the month; callers get it from IndCaption. In
// March 2024, which starts on a Friday, day 5 is cell 9. An index out of range checks nothing,
// though the "." cells are still painted black.
void BusquedaCodigo::Seleccionar(int dia)
{
    for (QToolButton* b : mOptDia) {
        if (b->text() == QLatin1String(".")) {
            QPalette pal = b->palette();
            pal.setColor(QPalette::ButtonText, Qt::black);
            pal.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
            b->setPalette(pal);
        }
    }
    if (dia < 0 || dia >= 42)
        return;
    mClickDiaHabilitado = false;
    mOptDia[dia]->setChecked(true);
    mClickDiaHabilitado = true;
}

int BusquedaCodigo::IndCaption(const QString& caption) const
{
    // Day numbers occur once in a sheet, so the first match is the day. A caption that is not
    // there gives 0, the same answer as a match in the first cell.
    for (int i = 0; i < 42; ++i)
        if (mOptDia[i]->text().compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

void BusquedaCodigo::clickDia(int i)
{
    // The flag is down while ArmarAlmanaque and Seleccionar change the checked state themselves,
    // so that those changes never write a date into the text.
    if (!mClickDiaHabilitado)
        return;
    const QString caption = mOptDia[i]->text();
    mTxt->setText(Calendario::textoDia(caption, mCmbMes->currentText(), mCmbAno->currentText()));
    Seleccionar(IndCaption(caption));
}

// Writes the day as clickDia does, but then goes on to ObtieneCodigo instead of only checking the
// cell.
void BusquedaCodigo::reportaDia(int i)
{
    mTxt->setText(Calendario::textoDia(mOptDia[i]->text(), mCmbMes->currentText(), mCmbAno->currentText()));
    ObtieneCodigo(false);
}
