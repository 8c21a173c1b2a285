/*
 * Saves the state of a window's controls as rows of TA_CONFIG_FORM and puts it back later. Saving
 * walks the controls, turns them into rows, and builds one DELETE followed by batched INSERTs
 * under a window key and a user key. Restoring reads the rows with one query into a map and looks
 * up the properties of each control there, then places the window. Both directions depend on the
 * same kind, name, data field and property for a value, so a change to one side needs the matching
 * change in the other.
 */
#include "ui/estadoformulario.h"
#include "data/transaccion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>
#include <QPointer>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/modglobal_error.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "ui/barraestado.h"
#include "ui/convenciones.h"

namespace ModGlobal {

namespace {
using Convenciones::DataField;
using Convenciones::EsArrayDeControles;
using Convenciones::Indice;

// The column order must match the tuples built in SentenciasGrabado, which are appended right
// after VALUES.
const QString kInsert = QStringLiteral(
    "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES ");

bool igualEstadoformulario(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
QString a50(const QString& t) { return Utilidades::AlineaIzquierda(t, 50); }

// Widgets that are none of the three Qt editors can still count as a TextBox by declaring that
// kind; their text is taken from the property "Text". fijaTexto writes by the same cases.
QString textoDe(const QWidget* c)
{
    if (auto* e = qobject_cast<const QLineEdit*>(c))
        return e->text();
    if (auto* e = qobject_cast<const QTextEdit*>(c))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(c))
        return e->toPlainText();
    return c->property("Text").toString();
}

void fijaTexto(QWidget* c, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(c))
        e->setText(t);
    else if (auto* e = qobject_cast<QTextEdit*>(c))
        e->setPlainText(t);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(c))
        e->setPlainText(t);
    else
        c->setProperty("Text", t);
}

// The suite's check-box values: 0 clear, 1 checked, 2 grayed.
int valorCheck(const QCheckBox* c)
{
    switch (c->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}
// Inverse of valorCheck; a number other than 1 or 2 clears the box.
Qt::CheckState estadoCheck(int v) { return v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked; }

// Booleans are written "True"/"False" and read back leniently.
bool leeBooleano(const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("VERDADERO") || t == QLatin1String("SI")
        || t == QLatin1String("S") || t == QLatin1String("YES"))
        return true;
    // Other texts count as numbers, so "1" and "-1" are true and "0" is false.
    return Vb::Val(t) != 0;
}

// Header texts of a list view's columns; empty without visible headers.
QStringList encabezados(const QTreeView* v)
{
    // The list is indexed by logical column, not by the place where the user dragged it. An empty
    // list also stops the callers' loops, so such a view neither saves nor restores columns.
    QStringList out;
    if (!v->model() || v->header()->isHidden())
        return out;
    for (int i = 0; i < v->header()->count(); ++i)
        out << v->model()->headerData(i, Qt::Horizontal).toString();
    return out;
}

// Element 0 of the Txtfields array is left out of the saved rows when its data field is Codigo or
// Cuenta or begins with ID, whatever the case of ID. Other elements of the array are saved
// normally.
bool txtfieldsExcluido(const QWidget* c)
{
    if (!igualEstadoformulario(c->objectName(), "Txtfields") || Indice(c) != 0)
        return false;
    const QString df = DataField(c);
    return Utilidades::EstaEnLista(df, {QStringLiteral("Codigo"), QStringLiteral("Cuenta")})
        || df.left(2).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
}

// Builds the look-up key used both when the map is filled and when it is searched. Trimming and
// upper case make both sides agree: "TextBox", "Txtfields", "Nombre " and "Text" give
// "TEXTBOX|TXTFIELDS|NOMBRE|TEXT".
QString claveMapa(const QString& tipo, const QString& nombre, const QString& df, const QString& prop)
{
    return tipo.trimmed().toUpper() + QLatin1Char('|') + nombre.trimmed().toUpper() + QLatin1Char('|')
        + df.trimmed().toUpper() + QLatin1Char('|') + prop.trimmed().toUpper();
}

// The rows of one control, in the order they are written.
void filasControl(QWidget* c, bool grabaListas, std::vector<RegistroConfigForm>& out)
{
    const QString tipo = Convenciones::TipoVB(c);
    const QString nombre = c->objectName();
    auto fila = [&](const QString& prop, const QString& df, const QString& valor) {
        out.push_back({tipo, nombre, prop, df, valor});
    };
    // Upper case is for the comparisons only; the rows carry the kind as TipoVB spelled it.
    const QString t = tipo.toUpper();
    if (t == QLatin1String("TEXTBOX")) {
        if (!txtfieldsExcluido(c))
            fila(QStringLiteral("Text"), DataField(c), textoDe(c));
    } else if (t == QLatin1String("CHECKBOX")) {
        // Array elements share one name, so the data field column holds the index to tell them
        // apart: element 2 is stored under "2". The restore must choose the field in the same way.
        if (auto* cb = qobject_cast<QCheckBox*>(c))
            fila(QStringLiteral("Value"), EsArrayDeControles(c) ? QString::number(Indice(c)) : DataField(c),
                 QString::number(valorCheck(cb)));
    } else if (t == QLatin1String("OPTIONBUTTON")) {
        // Outside an array the button's own name stands in for the data field, unlike a check box,
        // which uses its DataField.
        if (auto* rb = qobject_cast<QRadioButton*>(c))
            fila(QStringLiteral("Value"), EsArrayDeControles(c) ? QString::number(Indice(c)) : nombre,
                 rb->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    } else if (t == QLatin1String("COMBOBOX")) {
        if (auto* cb = qobject_cast<QComboBox*>(c))
            fila(QStringLiteral("ListIndex"), DataField(c), QString::number(cb->currentIndex()));
    } else if (t == QLatin1String("LISTBOX")) {
        auto* lb = qobject_cast<QListWidget*>(c);
        // Each item gives two rows, text and then selection, so three items give six rows. A list
        // view that is no QListWidget gives none.
        if (grabaListas && lb)
            for (int i = 0; i < lb->count(); ++i) {
                fila(QStringLiteral("List"), DataField(c), lb->item(i)->text());
                fila(QStringLiteral("Selected"), DataField(c),
                     lb->item(i)->isSelected() ? QStringLiteral("True") : QStringLiteral("False"));
            }
    } else if (t == QLatin1String("LISTVIEW")) {
        if (auto* v = qobject_cast<QTreeView*>(c)) {
            // Columns are identified by header text, so a saved width follows its column even if
            // the logical order changes. Widths are stored in twips: 100 pixels become 1500.
            const QStringList cab = encabezados(v);
            for (int i = 0; i < cab.size(); ++i)
                fila(QStringLiteral("ColWidth"), cab[i], QString::number(Convenciones::aTwips(v->columnWidth(i))));
            for (int i = 0; i < cab.size(); ++i)
                fila(QStringLiteral("ColPosition"), cab[i], QString::number(v->header()->visualIndex(i)));
        }
    } else if (t == QLatin1String("VLDBGRID")) {
        if (auto* g = dynamic_cast<RejillaDatos*>(c)) {
            fila(QStringLiteral("PageSize"), QString(), g->PageSize());
            fila(QStringLiteral("CamposSel"), QString(), g->CamposSel());
            // Grid widths share one key with an empty data field, so the row order alone tells
            // which column a width belongs to. The last column is written as 0: widths 120, 80 and
            // 60 are stored as "120", "80", "0".
            const int n = g->Columnas();
            for (int i = 0; i < n; ++i)
                fila(QStringLiteral("ColWidth"), QString(),
                     i == n - 1 ? QStringLiteral("0") : QString::number(g->AnchoColumna(i)));
        }
    }
}

QRect pantalla(const QWidget* v)
{
    // Falls back to the primary screen, and to 1024 x 768 when there is no screen at all.
    QScreen* s = v->screen() ? v->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

bool bordeFijo(const QWidget* v)
{
    // Equal minimum and maximum sizes mean the user can't resize the window; the listed
    // BorderStyle values are treated alike. For these windows the stored width and height are
    // ignored on restore.
    return v->minimumSize() == v->maximumSize() || v->property("BorderStyle").toInt() == 1
        || v->property("BorderStyle").toInt() == 3 || v->property("BorderStyle").toInt() == 4;
}
}  // namespace

QString ClaveFormulario(const QWidget* ventana, const QString& otrosParametros)
{
    // The extra parameters are part of the key, so one window can hold several separate sets of
    // values. A null window leaves just the parameters.
    return Utilidades::AlineaIzquierda((ventana ? ventana->objectName() : QString()) + otrosParametros, 100);
}

QString UsuarioFormulario(const QString& otrosParametros)
{
    // An @ in the parameters replaces the logged-in user with an empty one, so that set is shared
    // between users.
    return a50(otrosParametros.contains(QLatin1Char('@')) ? QString() : gUsuarioLogeado);
}

std::vector<RegistroConfigForm> FilasFormulario(QWidget* ventana, const QString& otrosParametros,
                                                const QString& onlyObjectName, bool grabaListas)
{
    std::vector<RegistroConfigForm> todas;
    if (!ventana)
        return todas;
    for (QWidget* c : Convenciones::Controles(ventana)) {
        // A control that throws is passed over, and the rows collected so far, including those it
        // had already added, are kept.
        try {
            filasControl(c, grabaListas, todas);
        } catch (const std::exception&) {
        }
    }
    // Only the plain set carries the window's place. These rows use the window's name as both kind
    // and name, which is how the restore looks them up.
    if (otrosParametros.isEmpty()) {
        const QString n = ventana->objectName();
        // For a top-level window pos() includes the frame while the geometry's size does not. This
        // pairs with move and resize in the restore; mixing them would shift the window by its
        // frame at each save and load.
        const QRect g = ventana->geometry();
        const QPoint p = ventana->pos();
        todas.push_back({n, n, QStringLiteral("Top"), QString(), QString::number(Convenciones::aTwips(p.y()))});
        todas.push_back({n, n, QStringLiteral("Left"), QString(), QString::number(Convenciones::aTwips(p.x()))});
        todas.push_back({n, n, QStringLiteral("Width"), QString(), QString::number(Convenciones::aTwips(g.width()))});
        todas.push_back({n, n, QStringLiteral("Height"), QString(), QString::number(Convenciones::aTwips(g.height()))});
    }
    if (onlyObjectName.isEmpty())
        return todas;
    // The filter accepts a kind as well as a name, ignoring case: "TextBox" keeps the rows of the
    // text boxes. The window's own rows pass through it too.
    std::vector<RegistroConfigForm> out;
    for (auto& f : todas)
        if (f.TipoObjeto.compare(onlyObjectName, Qt::CaseInsensitive) == 0
            || f.Nombre.compare(onlyObjectName, Qt::CaseInsensitive) == 0)
            out.push_back(std::move(f));
    return out;
}

// Returns the statements in the order they must run: the DELETE comes first, since after the
// INSERTs it would remove the new rows as well.
QStringList SentenciasGrabado(QWidget* ventana, const QString& otrosParametros, const QString& onlyObjectName,
                              bool grabaListas)
{
    const QString clave = ClaveFormulario(ventana, otrosParametros);
    const QString usuario = UsuarioFormulario(otrosParametros);
    QStringList out;
    QString borra = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ") + DB_Dll::Comillas(clave)
        + QStringLiteral(" AND USUARIO= ") + DB_Dll::Comillas(usuario);
    if (!onlyObjectName.isEmpty())
        borra += QStringLiteral(" and Nombre = ") + DB_Dll::Comillas(a50(onlyObjectName));
    // Added even when no rows follow, so saving a window with nothing to store still clears its
    // earlier values.
    out << borra;

    QStringList tuplas;
    // Key and user are the same in each tuple, so this part is built once, before the loop.
    const QString inicio = QLatin1Char('(') + DB_Dll::Comillas(clave) + QLatin1Char(',') + DB_Dll::Comillas(usuario)
        + QLatin1Char(',');
    for (const auto& f : FilasFormulario(ventana, otrosParametros, onlyObjectName, grabaListas)) {
        // The descriptive columns go through a50, but the value is passed on at its full length.
        tuplas << inicio + DB_Dll::Comillas(a50(f.TipoObjeto)) + QLatin1Char(',') + DB_Dll::Comillas(a50(f.Nombre))
                + QLatin1Char(',') + DB_Dll::Comillas(a50(f.Propiedad)) + QLatin1Char(',')
                + DB_Dll::Comillas(a50(f.DataField)) + QLatin1Char(',') + DB_Dll::Comillas(f.Valor) + QLatin1Char(')');
        // Closes a batch when it is full. With 2 * kFilasPorInsert + 5 rows there are two full
        // INSERTs, and the last 5 rows are left for the statement after the loop.
        if (tuplas.size() == kFilasPorInsert) {
            out << kInsert + tuplas.join(QLatin1Char(','));
            tuplas.clear();
        }
    }
    // Without this test, a row count of zero or an exact multiple of the batch size would produce
    // an INSERT with no tuples.
    if (!tuplas.isEmpty())
        out << kInsert + tuplas.join(QLatin1Char(','));
    return out;
}

void GrabaUltimosValoresDB(QWidget* ventana, const QString& otrosParametros, const QString& onlyObjectName,
                           bool grabaListas)
{
    if (!ventana)
        return;
    QStringList sentencias;
    try {
        sentencias = SentenciasGrabado(ventana, otrosParametros, onlyObjectName, grabaListas);
    } catch (const std::exception&) {
        // The statements are complete before the database is touched, so a failure while building
        // them leaves the stored values as they were.
        return;
    }
    EjecutaTodoONada(gDB(), sentencias, false);
}

// Works in three stages: colours, then control values, then window place. Values without a stored
// row stay as they are, and a failing control does not stop the others.
void RecuperaUltimosValoresDB(QWidget* ventana, const QString& otrosParametros, const QString& onlyObjectName)
{
    if (!ventana)
        return;
    const float inicio = 0;
    const QString nombreVentana = ventana->objectName();
    RegistraPerf(QStringLiteral("RecuperaUltimosValoresDB inicio"), inicio,
                 QStringLiteral("Form=") + nombreVentana + QStringLiteral(" OtrosParametros=") + otrosParametros
                     + QStringLiteral(" OnlyObjectName=") + onlyObjectName);
    RecuperaColorDB(ventana, otrosParametros);
    RegistraPerf(QStringLiteral("RecuperaUltimosValoresDB despues RecuperaColorDB"), inicio,
                 QStringLiteral("Form=") + nombreVentana);

    int controles = 0, consultas = 0, valores = 0, errores = 0, filas = 0;
    QHash<QString, QStringList> mapa;
    try {
        AdoRecordset rs;
        // One query fetches the whole set, so the look-ups below cost no further trips to the
        // database. ORDER BY ID matters for rows sharing a key, because grid widths are matched to
        // columns by position.
        gDB().AbrirRecordset(QStringLiteral("SELECT TIPOOBJETO, NOMBRE, DATAFIELD, PROPIEDAD, VALOR FROM TA_CONFIG_FORM "
                                            "with(nolock) WHERE FORMULARIO = ")
                                 + DB_Dll::Comillas(ClaveFormulario(ventana, otrosParametros))
                                 + QStringLiteral(" AND USUARIO = ") + DB_Dll::Comillas(UsuarioFormulario(otrosParametros))
                                 + QStringLiteral(" ORDER BY ID"),
                             rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            auto campo = [&](const char* n) { return Utilidades::ValorCampo(rs.value(QLatin1String(n))).toString(); };
            // Rows with equal keys are collected into a list in reading order. Single-value
            // properties use its first entry; grid widths use the whole list.
            mapa[claveMapa(campo("TIPOOBJETO"), campo("NOMBRE"), campo("DATAFIELD"), campo("PROPIEDAD"))]
                << campo("VALOR");
            ++filas;
        }
        gDB().CierraRecordset(rs);
    } catch (const std::exception&) {
        // Nothing read: the controls keep their values; the window is still placed.
    }

    // Setting values can fire signals, and the grid branch runs events; either may destroy the
    // window. This pointer then turns null, and the code stops before touching it again.
    QPointer<QWidget> vigente(ventana);
    // Searches the preloaded map and counts the attempt. On a miss the output list is left
    // untouched and may still hold an earlier result, so it may be read only after a true return.
    auto busca = [&](const QString& tipo, const QString& nombre, const QString& df, const char* prop,
                     QStringList* valoresOut) {
        ++consultas;
        const auto it = mapa.constFind(claveMapa(tipo, nombre, df, QLatin1String(prop)));
        if (it == mapa.constEnd() || it->isEmpty())
            return false;
        ++valores;
        *valoresOut = *it;
        return true;
    };

    for (QWidget* c : Convenciones::Controles(ventana)) {
        if (!vigente)
            return;
        const QString tipo = Convenciones::TipoVB(c);
        const QString t = tipo.toUpper();
        const QString nombre = c->objectName();
        // Here the filter compares the name only, and it does not affect the placing of the window
        // further down.
        if (!onlyObjectName.isEmpty() && nombre.compare(onlyObjectName, Qt::CaseInsensitive) != 0)
            continue;
        ++controles;
        // Declared outside the try so that the handler can report which property was being
        // restored.
        QString propiedad;
        try {
            QStringList v;
            if (t == QLatin1String("TEXTBOX")) {
                propiedad = QStringLiteral("Text");
                if (busca(tipo, nombre, DataField(c), "TEXT", &v))
                    fijaTexto(c, v.first().trimmed());
            } else if (t == QLatin1String("CHECKBOX")) {
                propiedad = QStringLiteral("Value");
                const QString df = EsArrayDeControles(c) ? QString::number(Indice(c)) : DataField(c);
                // The cast is tested before the look-up, so a widget that merely declares this
                // kind is skipped and not counted as a query.
                if (auto* cb = qobject_cast<QCheckBox*>(c); cb && busca(tipo, nombre, df, "VALUE", &v))
                    cb->setCheckState(estadoCheck(int(Vb::Val(v.first()))));
            } else if (t == QLatin1String("OPTIONBUTTON")) {
                propiedad = QStringLiteral("Value");
                const QString df = EsArrayDeControles(c) ? QString::number(Indice(c)) : nombre;
                if (auto* rb = qobject_cast<QRadioButton*>(c); rb && busca(tipo, nombre, df, "VALUE", &v))
                    rb->setChecked(leeBooleano(v.first()));
            } else if (t == QLatin1String("COMBOBOX")) {
                propiedad = QStringLiteral("ListIndex");
                auto* cb = qobject_cast<QComboBox*>(c);
                if (cb && !igualEstadoformulario(nombre, "CboPlantilla") && busca(tipo, nombre, DataField(c), "LISTINDEX", &v)) {
                    const int pos = int(Vb::Val(v.first()));
                    // A stored 0 or -1 leaves the current choice alone. For a combo with 5
                    // entries, 1 to 4 are applied, and 5 or more throws to the handler below,
                    // which logs it and moves on to the next control.
                    if (pos > 0) {
                        if (pos >= cb->count())
                            throw std::out_of_range("ListIndex fuera de la lista");
                        cb->setCurrentIndex(pos);
                    }
                }
            } else if (t == QLatin1String("LISTVIEW")) {
                auto* lv = qobject_cast<QTreeView*>(c);
                // List views with the property "CheckBoxes" set keep both their widths and their
                // column order.
                if (lv && !c->property("CheckBoxes").toBool()) {
                    const QStringList cab = encabezados(lv);
                    propiedad = QStringLiteral("ColWidth");
                    for (int i = 0; i < cab.size(); ++i)
                        if (busca(tipo, nombre, cab[i], "COLWIDTH", &v))
                            lv->setColumnWidth(i, Convenciones::aPixeles(Vb::Val(v.first())));
                    // Positions by target order, so that each move keeps the earlier ones.
                    propiedad = QStringLiteral("ColPosition");
                    // Pairs of target position and logical column; sorting them puts the leftmost
                    // target first.
                    std::vector<std::pair<int, int>> destino;
                    for (int i = 0; i < cab.size(); ++i)
                        if (busca(tipo, nombre, cab[i], "COLPOSITION", &v))
                            destino.emplace_back(int(Vb::Val(v.first())), i);
                    std::sort(destino.begin(), destino.end());
                    // The visual index is read again for each move because earlier moves shift the
                    // columns. With order A B C and targets B=0, C=1, A=2, moving B gives B A C,
                    // moving C gives B C A, and A is already in place. Targets outside the columns
                    // are skipped.
                    for (const auto& [pos, logico] : destino)
                        if (pos >= 0 && pos < cab.size())
                            lv->header()->moveSection(lv->header()->visualIndex(logico), pos);
                }
            } else if (t == QLatin1String("VLDBGRID")) {
                if (auto* g = dynamic_cast<RejillaDatos*>(c)) {
                    propiedad = QStringLiteral("PageSize");
                    if (busca(tipo, nombre, QString(), "PAGESIZE", &v))
                        g->FijaPageSize(v.first().trimmed());
                    propiedad = QStringLiteral("CamposSel");
                    if (busca(tipo, nombre, QString(), "CAMPOSSEL", &v))
                        g->FijaCamposSel(v.first().trimmed());
                    propiedad = QStringLiteral("ColWidth");
                    if (busca(tipo, nombre, QString(), "COLWIDTH", &v)) {
                        // The k-th stored width belongs to column k, as filasControl wrote them.
                        for (int k = 0; k < v.size(); ++k) {
                            QCoreApplication::processEvents();
                            // The events just run may have closed the window and taken the grid
                            // with it, so this test must come before g is used.
                            if (!vigente)
                                return;
                            g->FijaAnchoColumna(k, int(Vb::Val(v[k])));
                        }
                        // The last column ends at 0 whatever was stored for it; with three widths
                        // that is column 2. The list can't be empty here, since busca returns
                        // false for an empty one.
                        g->FijaAnchoColumna(int(v.size()) - 1, 0);
                    }
                }
            }
        } catch (const std::exception& e) {
            ++errores;
            RegistraPerf(QStringLiteral("RecuperaUltimosValoresDB error control"), inicio,
                         QStringLiteral("Err=5 ") + QString::fromUtf8(e.what()) + QStringLiteral(" Control=") + nombre
                             + QStringLiteral(" Propiedad=") + propiedad);
        }
    }
    // Covers the last control, whose signals may have destroyed the window after the check at the
    // top of the loop.
    if (!vigente)
        return;

    // Same condition as in FilasFormulario, which writes place and size only for the plain set.
    if (otrosParametros.isEmpty()) {
        const QString n = nombreVentana;
        QStringList v;
        const QRect scr = pantalla(ventana);
        QRect g = ventana->geometry();
        QPoint p = ventana->pos();
        // Twips of the stored rows.
        double top = Convenciones::aTwips(p.y()), left = Convenciones::aTwips(p.x());
        // The present place and size are the defaults, so a missing row keeps that one value. The
        // limits below apply to defaults and stored values alike.
        double ancho = Convenciones::aTwips(g.width()), alto = Convenciones::aTwips(g.height());
        if (busca(n, n, QString(), "TOP", &v))
            top = Vb::Val(v.first());
        if (busca(n, n, QString(), "LEFT", &v))
            left = Vb::Val(v.first());
        if (!bordeFijo(ventana)) {
            if (busca(n, n, QString(), "WIDTH", &v))
                ancho = Vb::Val(v.first());
            if (busca(n, n, QString(), "HEIGHT", &v))
                alto = Vb::Val(v.first());
        }
        const double anchoPantalla = Convenciones::aTwips(scr.width());
        const double altoPantalla = Convenciones::aTwips(scr.height());
        // A position off the screen goes back to 0, not to the nearest edge. On a screen 1920
        // pixels wide the limit is 28800 twips, so a stored left of 30000 becomes 0.
        if (left < 0 || left > anchoPantalla)
            left = 0;
        if (top < 0 || top > altoPantalla)
            top = 0;
        if (ancho > anchoPantalla)
            ancho = anchoPantalla;
        // The minimum is applied after the screen limit and therefore wins if the two conflict. It
        // is compared in twips, like the other values here.
        if (ancho < kMinimoVentana)
            ancho = kMinimoVentana;
        if (alto < kMinimoVentana)
            alto = kMinimoVentana;
        // Conversion to pixels drops the fraction: 1499 twips give 99 pixels.
        ventana->move(Convenciones::aPixeles(left), Convenciones::aPixeles(top));
        ventana->resize(Convenciones::aPixeles(ancho), Convenciones::aPixeles(alto));
    }
    // Consultas counts look-ups in the map, not database queries, and Valores counts those that
    // found something. This record is missing when the window was destroyed on the way.
    RegistraPerf(QStringLiteral("RecuperaUltimosValoresDB fin"), inicio,
                 QStringLiteral("Form=%1 Controles=%2 Consultas=%3 Valores=%4 Errores=%5 FilasPrecargadas=%6")
                     .arg(nombreVentana)
                     .arg(controles)
                     .arg(consultas)
                     .arg(valores)
                     .arg(errores)
                     .arg(filas));
}

}  // namespace ModGlobal
