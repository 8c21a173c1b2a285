// The item window's nested sub-tabs: the general data, the cost frame of "Precios" and "Mas Datos".
#include "itemwindow/frmtarmenosuper.h"

#include "itemwindow/layout_controles.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "item/entradaarticulo.h"
#include "item/tablacampos.h"
#include "platform/teclas.h"
#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;
using namespace Disposicion;
using TablaCampos::Campo;
using TablaCampos::Region;

// Builds the three pages of SSTab2, one block per page, and adds each page once its grid is
// filled. Most boxes, labels and check boxes already exist in member arrays: a page takes them
// over with setParent and then gives them a cell, while the combos, buttons, frames and some
// labels are created here. So SSTab2 and those arrays must be filled before the call, as their
// pointers are used without a null check. Positions rest on index tables, where an index picks the
// control and its place in the table picks the row or column.
void FrmTarmenoSuper::ArmaSubTabs()
{
    // Puts a label in column c, its box in c + 1 and its description in c + 2. The label and the
    // description may be null, the box may not. With f = 1 and c = 1 the three land in row 1,
    // columns 1, 2 and 3.
    auto fila = [](QGridLayout* g, int f, int c, QWidget* et, QWidget* caja, QWidget* desc = nullptr) {
        if (et)
            g->addWidget(et, f, c);
        g->addWidget(caja, f, c + 1);
        if (desc)
            g->addWidget(desc, f, c + 2);
    };
    // The new parent owns the control from here on and deletes it with itself. Adopting gives no
    // position: a control listed here also needs a cell in a layout, or it stays wherever its own
    // geometry puts it.
    auto adopta = [](QWidget* padre, std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws)
            w->setParent(padre);
    };

    // 0 "&Datos Generales": the general-data frame.
    auto* s0 = new QWidget;
    {
        auto* g = new QGridLayout(s0);
        g->setVerticalSpacing(1);
        g->setContentsMargins(3, 3, 3, 3);
        lbRubro = etiqueta(s0, u"Rubro"_s);
        nombra(lbRubro, u"lbRubro"_s);
        adopta(s0, {txtFields[3], txtFields[4], txtFields[6], txtFields[7], txtFields[23], txtFields[33],
                    txtFields[5], txtFields[15], txtFields[28], txtFields[53], txtFields[42], txtFields[43],
                    txtFields[63], txtFields[66], lblDesc[0], lblDesc[1], lblDesc[2], lblDesc[3], lblDesc[7],
                    lblLabels[3], lblLabels[5], lblLabels[6], lblLabels[8], lblLabels[11], lblLabels[14],
                    lblLabels[19], lblLabels[23], lblLabels[24], lblLabels[25], lblLabels[26], lblLabels[27],
                    lblLabels[33]});
        // The cap keeps this box from making grid row 5 taller than its neighbours; it is the
        // first of the long rows placed below.
        txtFields[33]->setMaximumHeight(40);
        // The coded boxes are as wide as a code; their descriptions reach
        // into the column the check boxes take further down, so that a
        // supplier's or a family's name shows whole.
        const std::pair<QLabel*, std::pair<QLineEdit*, QLabel*>> codificadas[] = {
            {lbRubro, {txtFields[3], lblDesc[1]}},       {lblLabels[3], {txtFields[4], lblDesc[0]}},
            {lblLabels[11], {txtFields[6], lblDesc[3]}}, {lblLabels[8], {txtFields[7], lblDesc[2]}},
            {lblLabels[14], {txtFields[23], lblDesc[7]}}};
        // Rows 0 to 4, in the order of the table. The description spans columns 2 and 3, and the
        // box stops at seven digits plus 10 pixels: where a "0" is 8 pixels wide, that is 66.
        for (int f = 0; f < int(std::size(codificadas)); ++f) {
            const auto& [et, par] = codificadas[f];
            g->addWidget(et, f, 0);
            g->addWidget(par.first, f, 1);
            g->addWidget(par.second, f, 2, 1, 2);
            par.first->setMaximumWidth(par.first->fontMetrics().horizontalAdvance(u'0') * 7 + 10);
        }
        const std::pair<QLabel*, QLineEdit*> largas[] = {{lblLabels[23], txtFields[33]}, {lblLabels[19], txtFields[28]},
                                                          {lblLabels[24], txtFields[53]}, {lblLabels[27], txtFields[63]},
                                                          {lblLabels[33], txtFields[66]}};
        // These continue at row 5, right under the five coded rows, and end at row 9. The box
        // spans columns 1 and 2 only, because column 3 belongs to the check boxes from row 5 down.
        for (int f = 0; f < int(std::size(largas)); ++f) {
            g->addWidget(largas[f].first, 5 + f, 0);
            g->addWidget(largas[f].second, 5 + f, 1, 1, 2);
        }
        // Reorder levels, weight, volume and shelf life at the right end of
        // the coded rows, as wide as their numbers.
        const std::pair<QLabel*, QLineEdit*> niveles[] = {{lblLabels[5], txtFields[5]}, {lblLabels[6], txtFields[15]},
                                                          {lblLabels[25], txtFields[42]}, {lblLabels[26], txtFields[43]}};
        // Uses columns 4 and 5 of rows 0 to 3, clear of the descriptions that end in column 3. Row
        // 4 is left for the shelf life.
        for (int f = 0; f < int(std::size(niveles)); ++f) {
            fila(g, f, 4, niveles[f].first, niveles[f].second);
            niveles[f].second->setMaximumWidth(niveles[f].second->fontMetrics().horizontalAdvance(u'0') * 9 + 10);
        }
        auto* checks = new QGridLayout;
        // Counts the check boxes placed, apart from i, so that skipping one leaves no hole in the
        // two columns. ChkFields[4] comes fourth, with n = 3, and goes to row 1, column 1.
        int n = 0;
        for (int i = 0; i < 12; ++i) {
            // This one belongs to the cost frame and is placed there, beside the currency.
            if (i == 3)
                continue;
            ChkFields[i]->setParent(s0);
            checks->addWidget(ChkFields[i], n / 2, n % 2);
            ++n;
        }
        // Eleven check boxes in pairs need six rows, so the block covers grid rows 5 to 10 and
        // columns 3 to 5. A longer set would need a larger span, and row 11 is taken by the
        // buttons.
        g->addLayout(checks, 5, 3, 6, 3);
        TxtDiasCaducidad = new QLineEdit(s0);
        nombra(TxtDiasCaducidad, u"TxtDiasCaducidad"_s);
        TxtDiasCaducidad->setToolTip(EntradaArticulo::kAyudaDiasCaducidad);
        // Copies the limit that the loop over `niveles` has just set on txtFields[5], so it must
        // come after that loop; earlier it would read Qt's default, which is no limit at all.
        TxtDiasCaducidad->setMaximumWidth(txtFields[5]->maximumWidth());
        fila(g, 4, 4, etiqueta(s0, u"Días caducidad"_s), TxtDiasCaducidad);
        FrmTalleColorSexo = new QFrame(s0);
        nombra(FrmTalleColorSexo, u"FrmTalleColorSexo"_s);
        auto* tc = new QHBoxLayout(FrmTalleColorSexo);
        dpdTalle = new QComboBox(FrmTalleColorSexo);
        nombra(dpdTalle, u"dpdTalle"_s);
        dpdSexo = new QComboBox(FrmTalleColorSexo);
        nombra(dpdSexo, u"dpdSexo"_s);
        dpdColor = new QComboBox(FrmTalleColorSexo);
        nombra(dpdColor, u"dpdColor"_s);
        // Index in Label5 and caption, matched by position with `combos` below: entry 1 is
        // Label5[3], "Sexo", beside dpdSexo. Label5[0] and Label5[1] are created with the third
        // page.
        const std::pair<int, const char*> nombres[] = {{5, "Talle"}, {3, "Sexo"}, {4, "Color"}};
        QComboBox* combos[] = {dpdTalle, dpdSexo, dpdColor};
        for (int i = 0; i < 3; ++i) {
            Label5[nombres[i].first] = etiqueta(FrmTalleColorSexo, QString::fromLatin1(nombres[i].second));
            nombra(Label5[nombres[i].first], u"Label5"_s, nombres[i].first);
            tc->addWidget(Label5[nombres[i].first]);
            tc->addWidget(combos[i]);
        }
        // Row 10 is the last one beside the check boxes, so the frame must stop at column 2.
        g->addWidget(FrmTalleColorSexo, 10, 0, 1, 3);
        auto* bs = new QHBoxLayout;
        // Creates, names and records a button in `botones`. It is bound to this page as parent,
        // which is why cmdDV, inside a frame of the third page, repeats these steps by hand.
        auto boton = [this, s0](const QString& nombre, const QString& texto) {
            auto* b = new QPushButton(texto, s0);
            nombra(b, nombre);
            botones.push_back(b);
            return b;
        };
        CmdArtSimilares = boton(u"CmdArtSimilares"_s, u"Art Similares"_s);
        CmdAumentoGlobal = boton(u"CmdAumentoGlobal"_s, u"Aumento &Global"_s);
        CmdAumentoGlobal->setEnabled(false);
        CmdUnidadesDeMedida = boton(u"CmdUnidadesDeMedida"_s, u"Unid. de &Medida"_s);
        bs->addWidget(CmdArtSimilares);
        bs->addWidget(CmdAumentoGlobal);
        bs->addWidget(CmdUnidadesDeMedida);
        bs->addStretch();
        g->addLayout(bs, 11, 0, 1, 6);
        // Spare width goes to the descriptions in column 2 and to column 5, not to the captions
        // and code boxes.
        g->setColumnStretch(2, 1);
        g->setColumnStretch(5, 1);
    }
    // The tab widget takes ownership of the page. Its index is the order of the addTab calls, so a
    // page added before this one would renumber the rest.
    SSTab2->addTab(s0, u"&Datos Generales"_s);

    // 1 "&Precios ": the cost frame.
    auto* s1 = new QWidget;
    {
        // The frame fills the sub-tab; the draft mark sits over its top
        // right corner and the draft summary over its lower right part.
        auto* v = new QGridLayout(s1);
        v->setContentsMargins(2, 2, 2, 2);
        FrmCosto = new QFrame(s1);
        nombra(FrmCosto, u"FrmCosto"_s);
        // The draft panel and the draft mark go into this same cell further down. Among siblings
        // Qt draws the later created on top, so the frame has to be created before them or it
        // would cover them.
        v->addWidget(FrmCosto, 0, 0);
        adopta(FrmCosto, {lblLabels[0], lblLabels[1], lblLabels[4], lblLabels[7], lblLabels[12], lblLabels[13],
                          lblLabels[21], lblLabels[28], lblLabels[29]});
        // The binding table decides which boxes move into the frame, but their cells are written
        // out by index below. A row newly given this region also needs a cell there, or its box
        // stays out of the layout.
        for (const Campo& c : TablaCampos::txtFields())
            if (c.region == Region::Costo)
                txtFields[c.indice]->setParent(FrmCosto);
        ChkFields[3]->setParent(FrmCosto);
        // The two do not stand together: lblClase[0] heads the last box of the dates line and
        // lblClase[1] the first amount of the freight line.
        for (int i = 0; i < 2; ++i) {
            lblClase[i] = etiqueta(FrmCosto, i == 0 ? u"P.L. Proveed."_s : u"Importe Flete"_s);
            nombra(lblClase[i], u"lblClase"_s, i);
        }
        // This heading and the next three have no member pointing to them. The frame owns them,
        // and afterwards they can be found by object name.
        auto* ultimoCosto = etiqueta(FrmCosto, u" Ultima  Act. de Costo"_s);
        nombra(ultimoCosto, u"lblUltimoCosto"_s);
        auto* bonificacion = etiqueta(FrmCosto, u"Bonificacion %."_s);
        nombra(bonificacion, u"lblBonificacion"_s);
        auto* codFlete = etiqueta(FrmCosto, u"Cod."_s);
        nombra(codFlete, u"lblCodFlete"_s);
        auto* flete = etiqueta(FrmCosto, u"Flete"_s);
        nombra(flete, u"lblFlete"_s);
        PrecioNeto = etiqueta(FrmCosto, u"0.00"_s);
        nombra(PrecioNeto, u"PrecioNeto"_s);
        PrecioNeto->setFrameShape(QFrame::Panel);
        PrecioNeto->setFrameShadow(QFrame::Sunken);
        PrecioNeto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LblDescuentos = etiqueta(FrmCosto, u"Descuentos %."_s);
        nombra(LblDescuentos, u"LblDescuentos"_s);
        LblRecargos = etiqueta(FrmCosto, u"            Recargos    %."_s);
        nombra(LblRecargos, u"LblRecargos"_s);
        LblCalculoInsumos = etiqueta(FrmCosto, u"..."_s);
        nombra(LblCalculoInsumos, u"LblCalculoInsumos"_s);
        LblCalculoInsumos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The tariff's description and the calculation: a long one ends in
        // "..." and shows whole as its tip.
        LblDescFlete = new EtiquetaDescripcion(FrmCosto);
        nombra(LblDescFlete, u"LblDescFlete"_s);
        LblDescFlete->setFrameShape(QFrame::Panel);
        LblDescFlete->setFrameShadow(QFrame::Sunken);
        // A plain QLabel asks for at least the width of its text, so a long description would
        // widen the column and never be elided. Ignored drops that demand, and the label takes the
        // width its column gives.
        LblDescFlete->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        CmbMoneda = new QComboBox(FrmCosto);
        nombra(CmbMoneda, u"CmbMoneda"_s);
        CmbMoneda->setToolTip(u"Imprime equivalencia en la moneda seleccionada"_s);
        ChkIVA0 = new QCheckBox(u"IVA 0 CONS Final"_s, FrmCosto);
        nombra(ChkIVA0, u"ChkIVA0"_s);
        // An explicit hide outlasts the showing of the frame, and a hidden control takes no room
        // in its grid. Its cell on the currency line closes up until it is shown.
        ChkIVA0->hide();

        // Line by line, each heading over the boxes it names.
        auto* v2 = new QVBoxLayout(FrmCosto);
        v2->setContentsMargins(2, 1, 2, 1);
        v2->setSpacing(2);
        // Each line gets a grid of its own, so column widths and stretches in one line do not
        // disturb another. The grid joins the frame's layout before it is filled, so the controls
        // added to it get FrmCosto as parent.
        const auto linea = [v2] {
            auto* g = new QGridLayout;
            g->setHorizontalSpacing(4);
            g->setVerticalSpacing(0);
            v2->addLayout(g);
            return g;
        };

        // Identification: code and barcode on the left; description, unit
        // with presentation and brand on the right, the supplies note last.
        // Descriptions give way to the frame: a long one ends in "...".
        {
            QGridLayout* g = linea();
            g->setHorizontalSpacing(14);
            for (int i : {0, 1, 2, 3, 4}) {
                // Labels 0 and 1 show their text whole and set the width of column 0; 2, 3 and 4
                // are elided to what remains.
                LblDesc1[i] = i >= 2 ? new EtiquetaDescripcion(FrmCosto) : etiqueta(FrmCosto, QString());
                nombra(LblDesc1[i], u"LblDesc1"_s, i);
                if (i >= 2)
                    LblDesc1[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            }
            g->addWidget(LblDesc1[0], 0, 0);
            g->addWidget(LblDesc1[1], 1, 0);
            g->addWidget(LblDesc1[2], 0, 1, 1, 3);
            g->addWidget(LblDesc1[3], 1, 1);
            g->addWidget(LblDesc1[4], 1, 2);
            g->addWidget(LblCalculoInsumos, 1, 3);
            // (room for the draft mark at the right)
            g->addItem(new QSpacerItem(FrmCosto->fontMetrics().horizontalAdvance(u"(!)"_s) + 14, 0,
                                       QSizePolicy::Fixed, QSizePolicy::Minimum),
                       0, 4);
            // Columns 1 and 2 hold the labels that ask for no width, so they share what the others
            // leave about 2 to 1: of 300 pixels, some 200 and 100.
            g->setColumnStretch(1, 2);
            g->setColumnStretch(2, 1);
        }
        // Dates and VAT: the last cost update, the dated discounts with
        // their dates, the VAT rate and the supplier's list price.
        {
            QGridLayout* g = linea();
            g->addWidget(ultimoCosto, 0, 0);
            g->addWidget(bonificacion, 0, 1, 1, 3);
            g->addWidget(lblLabels[0], 0, 4, 1, 2);
            g->addWidget(lblLabels[4], 0, 6);
            g->addWidget(lblClase[0], 0, 7);
            // The position in this list is the column, and the headings above are spread to match:
            // 54 alone, 32, 31 and 30 under the discount heading, 44 and 48 under lblLabels[0],
            // then 18 and 10. Moving an index without its heading puts a box under the wrong
            // caption.
            const int cajas[] = {54, 32, 31, 30, 44, 48, 18, 10};
            for (int i = 0; i < 8; ++i)
                g->addWidget(txtFields[cajas[i]], 1, i);
            // The minimum holds even when the stretches would give less, so a full date of ten
            // characters stays readable in a narrow window.
            for (int i : {44, 48, 54})
                txtFields[i]->setMinimumWidth(txtFields[i]->fontMetrics().horizontalAdvance(u"00/00/0000"_s) + 10);
            g->setColumnStretch(0, 3);
            for (int c = 1; c <= 3; ++c)
                g->setColumnStretch(c, 2);
            g->setColumnStretch(4, 3);
            g->setColumnStretch(5, 3);
            g->setColumnStretch(6, 2);
            g->setColumnStretch(7, 3);
        }
        // Discounts: the supplier's three and three more, the surcharges,
        // the internal taxes and the supplier's net price.
        {
            QGridLayout* g = linea();
            g->setHorizontalSpacing(6);
            g->addWidget(LblDescuentos, 0, 0, 1, 6);
            g->addWidget(LblRecargos, 0, 6, 1, 3);
            g->addWidget(lblLabels[13], 0, 9);
            g->addWidget(lblLabels[28], 0, 10);
            // The first six stand under LblDescuentos, 50 to 52 under LblRecargos and 9 under
            // lblLabels[13]; PrecioNeto follows in column 10. The loop count is written by hand,
            // so a box added here also changes it, the heading spans and the columns after it.
            const int cajas[] = {45, 46, 47, 17, 14, 13, 50, 51, 52, 9};
            for (int i = 0; i < 10; ++i)
                g->addWidget(txtFields[cajas[i]], 1, i);
            g->addWidget(PrecioNeto, 1, 10);
            for (int c = 0; c < 9; ++c)
                g->setColumnStretch(c, 2);
            g->setColumnStretch(9, 3);
            g->setColumnStretch(10, 3);
        }
        // Freight, insurance and cost.
        {
            QGridLayout* g = linea();
            g->addWidget(codFlete, 0, 0);
            g->addWidget(flete, 0, 1);
            g->addWidget(lblClase[1], 0, 2);
            g->addWidget(lblLabels[29], 0, 3, 1, 2);
            g->addWidget(lblLabels[12], 0, 5);
            g->addWidget(txtFields[12], 1, 0);
            g->addWidget(LblDescFlete, 1, 1);
            // Starts at column 2, after the tariff code and its description. Boxes 49 and 55 share
            // the heading that spans columns 3 and 4, and box 8 ends in column 5 under
            // lblLabels[12].
            const int cajas[] = {11, 49, 55, 8};
            for (int i = 0; i < 4; ++i)
                g->addWidget(txtFields[cajas[i]], 1, 2 + i);
            txtFields[12]->setMinimumWidth(txtFields[12]->fontMetrics().horizontalAdvance(u"00000"_s) + 10);
            g->setColumnStretch(0, 1);
            // The description has no width of its own to ask for, so its column gets the largest
            // share.
            g->setColumnStretch(1, 5);
            for (int c = 2; c <= 5; ++c)
                g->setColumnStretch(c, 2);
        }
        // Notes and currency, with the VAT exemption.
        {
            QGridLayout* g = linea();
            g->addWidget(lblLabels[7], 0, 0);
            g->addWidget(lblLabels[21], 0, 1);
            g->addWidget(txtFields[20], 1, 0);
            g->addWidget(CmbMoneda, 1, 1);
            g->addWidget(ChkFields[3], 1, 2);
            g->addWidget(ChkIVA0, 1, 3);
            g->setColumnStretch(0, 3);
            g->setColumnStretch(1, 1);
        }
        // The stock that an offer may sell, under its note in a smaller
        // print (two lines where one does not hold it).
        {
            QGridLayout* g = linea();
            // Works on a copy, since a widget's font changes only through setFont. A 10-point font
            // becomes 8 points.
            QFont chica = lblLabels[1]->font();
            chica.setPointSizeF(chica.pointSizeF() * 0.8);
            lblLabels[1]->setFont(chica);
            // Records the factor applied to the font just above; the two figures have to change
            // together.
            lblLabels[1]->setProperty("escalaLetra", 0.8);
            g->addWidget(lblLabels[1], 0, 0, 1, 2);
            g->addWidget(txtFields[65], 1, 0);
            // The note spans both columns, while the box keeps only the first, about a fifth of
            // the width: 100 pixels of 500.
            g->setColumnStretch(0, 1);
            g->setColumnStretch(1, 4);
        }
        // Takes the spare height, so the lines stay packed at the top instead of spreading over
        // the frame.
        v2->addStretch(1);
        // Given no cell in the layout and hidden from the start; whatever shows it must also place
        // it.
        FrmCompulsa = new QFrame(s1);
        nombra(FrmCompulsa, u"FrmCompulsa"_s);
        FrmCompulsa->hide();
        txtToolsTips = new QPlainTextEdit(s1);
        nombra(txtToolsTips, u"txtToolsTips"_s);
        txtToolsTips->setReadOnly(true);
        txtToolsTips->setStyleSheet(u"background-color: rgb(255, 255, 225);"_s);
        // In pixels this is 360 by 110, from 5400 / 15 and 1650 / 15. With the size fixed, the
        // alignment given to the layout only chooses the corner.
        txtToolsTips->setFixedSize(px(5400), px(1650));
        txtToolsTips->hide();
        v->addWidget(txtToolsTips, 0, 0, Qt::AlignRight | Qt::AlignBottom);
        ImgToolTips = new QToolButton(s1);
        ImgToolTips->setText(u"(!)"_s);
        nombra(ImgToolTips, u"ImgToolTips"_s);
        ImgToolTips->hide();
        // Created last of the three that share the cell, so the mark stays above both the frame
        // and the panel.
        v->addWidget(ImgToolTips, 0, 0, Qt::AlignRight | Qt::AlignTop);
    }
    SSTab2->addTab(s1, u"&Precios "_s);

    // 2 "&Mas Datos": barcodes, accounts, units, custom fields.
    auto* s2 = new QWidget;
    {
        auto* g = new QGridLayout(s2);
        g->setVerticalSpacing(1);
        g->setContentsMargins(3, 3, 3, 3);
        auto* barras = new QFrame(s2);
        barras->setObjectName(u"FrmCodigosBarra"_s);
        barras->setFrameShape(QFrame::StyledPanel);
        auto* b = new QGridLayout(barras);
        b->setVerticalSpacing(1);
        adopta(barras, {txtFields[2], txtFields[26], lblLabels[2], lblLabels[17], lblLabels[22], lblDesc[4],
                        lblDesc[11], lblDesc[12], lblDesc[13]});
        fila(b, 0, 0, lblLabels[2], txtFields[2]);
        // Sits in column 2, right of the box it goes with, and is recorded in `botones` like the
        // buttons of the first page.
        cmdDV = new QPushButton(u"DV"_s, barras);
        nombra(cmdDV, u"cmdDV"_s);
        botones.push_back(cmdDV);
        b->addWidget(cmdDV, 0, 2);
        fila(b, 1, 0, lblLabels[17], txtFields[26]);
        // The EAN and DUN-14 boxes show their digits whole.
        for (QLineEdit* e : {txtFields[2], txtFields[26]})
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(u"00000000000000"_s) + 12);
        b->addWidget(lblLabels[22], 2, 0, 1, 4);
        // Each row gives two box indexes and the index of its description; the coefficient box
        // follows the row number. The last row breaks the sequence: boxes 40 and 41 go with
        // lblDesc[4] and txtCoefEAN[3], in grid row 6.
        const int pares[4][3] = {{34, 35, 11}, {36, 37, 12}, {38, 39, 13}, {40, 41, 4}};
        for (int i = 0; i < 4; ++i) {
            txtFields[pares[i][0]]->setParent(barras);
            txtFields[pares[i][1]]->setParent(barras);
            txtCoefEAN[i]->setParent(barras);
            b->addWidget(txtFields[pares[i][0]], 3 + i, 0, 1, 2);
            b->addWidget(txtFields[pares[i][1]], 3 + i, 2);
            b->addWidget(lblDesc[pares[i][2]], 3 + i, 3);
            b->addWidget(txtCoefEAN[i], 3 + i, 4);
        }
        // Spans rows 0 to 7 of column 0, so the account and unit rows beside it keep their own
        // heights and the grid can start at row 8.
        g->addWidget(barras, 0, 0, 8, 1);
        for (int i = 0; i < 2; ++i) {
            Label5[i] = etiqueta(s2, i == 0 ? u"Imputación Contable"_s : u"Unidades de Medida"_s);
            nombra(Label5[i], u"Label5"_s, i);
        }
        adopta(s2, {txtFields[21], txtFields[22], txtFields[24], txtFields[25], txtFields[27], lblLabels[9],
                    lblLabels[10], lblLabels[15], lblLabels[16], lblLabels[18], lblDesc[5], lblDesc[6], lblDesc[8],
                    lblDesc[9], lblDesc[10]});
        g->addWidget(Label5[0], 0, 1, 1, 3);
        fila(g, 1, 1, lblLabels[9], txtFields[21], lblDesc[5]);
        fila(g, 2, 1, lblLabels[10], txtFields[22], lblDesc[6]);
        g->addWidget(Label5[1], 3, 1, 1, 3);
        // Label, box and description of each unit row. They are listed because the numbers do not
        // run on evenly: after 15 and 16 the label is 18, and after 24 and 25 the box is 27.
        const int unidades[3][3] = {{15, 24, 8}, {16, 25, 9}, {18, 27, 10}};
        for (int i = 0; i < 3; ++i) {
            fila(g, 4 + i, 1, lblLabels[unidades[i][0]], txtFields[unidades[i][1]], lblDesc[unidades[i][2]]);
            TxtCoeficiente[i]->setParent(s2);
            g->addWidget(TxtCoeficiente[i], 4 + i, 4);
        }
        MSFlexGrid5 = new FlexGrid(s2);
        nombra(MSFlexGrid5, u"MSFlexGrid5"_s);
        // The cell editor is a child of the grid and in no layout, so it can be moved freely over
        // the cells. Its position counts from the grid's corner, and it is deleted with the grid.
        txtEdit = new QLineEdit(MSFlexGrid5);
        nombra(txtEdit, u"txtEdit"_s);
        txtEdit->hide();
        Teclas::marcaEditorCelda(txtEdit);
        g->addWidget(MSFlexGrid5, 8, 0, 1, 5);
        // Only this row stretches, so extra height goes to the grid and the rows above stay
        // compact.
        g->setRowStretch(8, 1);
    }
    SSTab2->addTab(s2, u"&Mas Datos"_s);
}
