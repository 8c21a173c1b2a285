// Bound controls of a window: finding them by column, emptying them,
// preparing them for a table, typing rules and the focus after an advance
// key.  Offscreen widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTextEdit>
#include <QWidget>

#include "platform/controles.h"

namespace {

// Builds a box as an element of a control array: the elements share an object name and differ by
// index, and the column is a separate binding. The parent owns the box, so tests never delete it.
QLineEdit* caja(QWidget* padre, int index, const char* campo, const char* nombre = "txtFields")
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    Controles::setIndex(e, index);
    Controles::setDataField(e, QString::fromLatin1(campo));
    return e;
}

TEST(Controles, ArrayAndIndexByColumn)
{
    QWidget w;
    auto* marco = new QWidget(&w);
    // Created out of index order, one inside a frame, and a duplicate
    // binding: the first element in index order wins.
    caja(&w, 5, "Costo");
    caja(marco, 0, "IdArticulo");
    caja(&w, 3, "COSTO");
    caja(&w, 1, "Descripcion");
    // Same column and index but another object name, so it stays out of the txtFields array and
    // the size below is 4, not 5.
    caja(&w, 0, "IdArticulo", "otraCosa");
    // The search goes down into nested widgets, and the result is sorted by index: 0, 1, 3, 5.
    // Positions and indexes therefore differ; arr[3] holds index 5.
    const QList<QWidget*> arr = Controles::Array(&w, QStringLiteral("txtFields"));
    ASSERT_EQ(arr.size(), 4);
    EXPECT_EQ(Controles::Index(arr[0]), 0);
    EXPECT_EQ(Controles::Index(arr[3]), 5);
    // The result is the control's own index, not its place in the list: the COSTO box is at
    // position 2 and has index 3. It wins over the Costo box with index 5 although that one was
    // created first.
    EXPECT_EQ(Controles::IndiceControl(QStringLiteral("costo"), arr), 3);
    EXPECT_EQ(Controles::IndiceControl(QStringLiteral("IDARTICULO"), arr), 0);
    EXPECT_EQ(Controles::IndiceControl(QStringLiteral("Precio1"), arr), -1);
    EXPECT_EQ(Controles::ControlDe(QStringLiteral("descripcion"), arr), arr[1]);
    EXPECT_EQ(Controles::Index(&w), -1);
}

TEST(Controles, LimpiaControlesEmptiesBoundControlsAndRunsTheirHandlers)
{
    QWidget w;
    auto* codigo = caja(&w, 0, "IdArticulo");
    auto* desc = caja(&w, 1, "Descripcion");
    auto* libre = new QLineEdit(&w);   // bound to nothing
    auto* notas = new QTextEdit(&w);
    Controles::setDataField(notas, QStringLiteral("Notas"));
    auto* chk = new QCheckBox(&w);
    Controles::setDataField(chk, QStringLiteral("Suspendido"));
    auto* combo = new QComboBox(&w);
    combo->addItems({QStringLiteral("PES"), QStringLiteral("USD")});
    Controles::setDataField(combo, QStringLiteral("IdMoneda"));

    const auto llena = [&] {
        codigo->setText(QStringLiteral("1001"));
        desc->setText(QStringLiteral("Yerba"));
        libre->setText(QStringLiteral("queda"));
        notas->setPlainText(QStringLiteral("nota"));
        chk->setChecked(true);
        combo->setCurrentIndex(1);
    };
    llena();
    // The spies are attached after filling, so they count only the signals that the clearing
    // causes.
    QSignalSpy cambios(desc, &QLineEdit::textChanged);
    QSignalSpy clicks(chk, &QCheckBox::toggled);
    Controles::LimpiaControles(&w);
    EXPECT_EQ(codigo->text(), QString());
    EXPECT_EQ(desc->text(), QString());
    EXPECT_EQ(libre->text(), QStringLiteral("queda"));
    EXPECT_EQ(notas->toPlainText(), QString());
    EXPECT_FALSE(chk->isChecked());
    // An emptied combo has no selection at all; index 0 would mean PES.
    EXPECT_EQ(combo->currentIndex(), -1);
    // Exactly one signal each: clearing must not block signals, as the handlers depend on them,
    // nor change a control twice.
    EXPECT_EQ(cambios.count(), 1);
    EXPECT_EQ(clicks.count(), 1);

    // Mode 1 keeps the code just typed.
    llena();
    Controles::LimpiaControles(&w, 1);
    EXPECT_EQ(codigo->text(), QStringLiteral("1001"));
    EXPECT_EQ(desc->text(), QString());
    EXPECT_FALSE(chk->isChecked());
}

TEST(Controles, PreparedBoxesTakeTheirColumnsLengthAndTypingRule)
{
    // The decimal separator comes from the default locale, which is shared by the whole process,
    // so the test sets it before checking any key.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    QWidget w;
    auto* desc = caja(&w, 1, "Descripcion");
    auto* costo = caja(&w, 2, "COSTO");
    auto* dias = caja(&w, 3, "DiasCaducidad");
    auto* fecha = caja(&w, 4, "FhUltimoCosto");
    auto* otra = caja(&w, 5, "NoEsColumna");
    // A length of its own shows that a box whose column is not in the list is left as it was.
    otra->setMaxLength(7);
    // Columns are matched to boxes without regard to case, as with DESCRIPCION and Descripcion.
    // The number is the maximum length of a text column; the other types pass 0.
    Controles::PreparaControles(Controles::Array(&w, QStringLiteral("txtFields")),
                                {{QStringLiteral("DESCRIPCION"), Controles::TipoColumna::Texto, 60},
                                 {QStringLiteral("Costo"), Controles::TipoColumna::Decimal, 0},
                                 {QStringLiteral("DiasCaducidad"), Controles::TipoColumna::Entero, 0},
                                 {QStringLiteral("FhUltimoCosto"), Controles::TipoColumna::Fecha, 0}});
    EXPECT_EQ(desc->maxLength(), 60);
    EXPECT_EQ(otra->maxLength(), 7);
    EXPECT_EQ(Controles::Tipo(otra), Controles::TipoColumna::Texto);

    EXPECT_EQ(Controles::SeparadorDecimal(), QStringLiteral(","));
    // Each case gives the text already in the box, the key typed and the key that results, where 0
    // means the key is dropped. In costo a '.' becomes ',' under this locale, but a second
    // separator after "1,5" gives 0; in dias, a whole number, '.' is dropped at once. Backspace
    // (8) passes.
    struct Caso {
        QLineEdit* caja;
        const char* texto;
        int tecla;
        int esperado;
    } casos[] = {
        {desc, "", 'x', 'x'},    {desc, "", '.', '.'},     {costo, "", '5', '5'},   {costo, "", '.', ','},
        {costo, "1,5", ',', 0},  {costo, "", 'a', 0},      {costo, "", '-', '-'},   {costo, "1", 8, 8},
        {dias, "", '.', 0},      {dias, "", '9', '9'},     {fecha, "", '/', '/'},   {fecha, "", 'x', 0},
        {otra, "", 'x', 'x'},
    };
    for (const Caso& k : casos) {
        // The text is set first because the answer depends on it: a separator is accepted only
        // while the box has none.
        k.caja->setText(QString::fromLatin1(k.texto));
        EXPECT_EQ(Controles::FiltraTecla(k.caja, k.tecla), k.esperado)
            << Controles::DataField(k.caja).toStdString() << " " << k.tecla;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Controles::SeparadorDecimal(), QStringLiteral("."));
    costo->clear();
    // The separator is looked up at each key, not stored when the boxes were prepared, so the same
    // box now turns ',' into '.'.
    EXPECT_EQ(Controles::FiltraTecla(costo, ','), '.');
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
}

TEST(Controles, AdvanceKeysMoveToTheNextFocusableField)
{
    EXPECT_TRUE(Controles::EsTeclaDeAvance(13));
    EXPECT_TRUE(Controles::EsTeclaDeAvance(9));
    EXPECT_FALSE(Controles::EsTeclaDeAvance(27));
    EXPECT_FALSE(Controles::EsTeclaDeAvance(40));

    QWidget w;
    auto* a = caja(&w, 0, "A");
    auto* deshabilitada = caja(&w, 1, "B");
    auto* oculta = caja(&w, 2, "C");
    auto* d = caja(&w, 3, "D");
    deshabilitada->setEnabled(false);
    oculta->hide();
    w.show();
    // hasFocus() is true only in the active window, so the window is shown and activated and its
    // events are processed before any focus is checked.
    QApplication::setActiveWindow(&w);
    a->setFocus();
    QApplication::processEvents();
    // From a the focus must pass over the disabled box and the hidden one and land on d.
    Controles::AvanzaFoco(13, a);
    EXPECT_TRUE(d->hasFocus());
    Controles::AvanzaFoco(27, d);   // not an advance key
    EXPECT_TRUE(d->hasFocus());
    Controles::AvanzaFoco(9);       // from the focused widget, wrapping round
    EXPECT_TRUE(a->hasFocus());
}

}  // namespace
