/*
 * Runs look-ups for the whole program and keeps their results in public fields. ConsultaSearch
 * gathers its arguments and the settings into an Entrada, lets ArmaConsulta::arma make the
 * statement and shows it in a list or tree window. The window's results are copied into
 * ValorDevuelto and Valores, and fin then clears the request. A caller therefore sets
 * CampoDevuelto and Checks anew for each search and reads the results before the next one. The
 * option pickers and the text file look-up use the same list window through muestraOpciones, but
 * fill it with fixed texts.
 */
#include "lookup/lib_clscons3.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QPushButton>
#include <memory>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/armaconsulta.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/modeloconsulta.h"
#include "lookup/lib_frmcons3tree.h"
#include "platform/cp1252.h"
#include "platform/operador.h"

namespace {
// Gets the column names of a table by opening a one-row select and reading its field names; the
// row's values aren't used. Any failure, such as a table that can't be opened, gives nullopt,
// which differs from an empty list. ConsultaSearch hands this function to ArmaConsulta as a
// callback.
std::optional<QStringList> columnasDe(const QString& tabla)
{
    try {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(QStringLiteral("select top 1 * from ") + tabla, rs);
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.Fields(i).Name;
        rs.Close();
        return out;
    } catch (...) {
        return std::nullopt;
    }
}
}  // namespace

void Lib_ClsCons3::leeConfiguracion()
{
    if (mConfigLeida)
        return;
    // Set before the reading starts, so the settings are tried once even if some of them can't be
    // read.
    mConfigLeida = true;
    // A setting whose reading throws counts as empty, so that a look-up still opens with the
    // defaults below.
    auto cfg = [](const char* clave) {
        try {
            return ModGlobal::Cfg(QString::fromLatin1(clave));
        } catch (...) {
            return QString();
        }
    };
    MuestraStock = cfg("MostrarStockenConsultas");
    QVariant* niveles[] = {&StkNivel1, &StkNivel2, &StkNivel3, &StkNivel4};
    for (int i = 0; i < 4; ++i) {
        // The names run from Stk_Nivel1 to Stk_Nivel4. The temporary byte array lives until the
        // call ends, so the pointer given to cfg stays valid. An empty setting becomes the number
        // 0.
        const QString t = cfg(QStringLiteral("Stk_Nivel%1").arg(i + 1).toLatin1().constData());
        *niveles[i] = t.isEmpty() ? QVariant(0) : QVariant(t);
    }
    // Any value other than SI, in either case, leaves the LIKE search off, an absent setting
    // included.
    mUsaConsultaLike = cfg("UsaConsultaLike").compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

void Lib_ClsCons3::ConsultaSearch(const QString& sql, const QString& CampoBusqueda, const QString& Where)
{
    // Copies, because the full overload takes references and may write the search column and the
    // where text back; this caller doesn't get those changes. With a null collection,
    // CmpsDevueltos of the service is neither used nor emptied.
    QString s = sql, c = CampoBusqueda, w = Where;
    ConsultaSearch(s, nullptr, QString(), &c, &w);
}

void Lib_ClsCons3::ConsultaSearch(QString& sql, std::optional<QStringList>* CmpsDevueltos, const QString& Clave,
                                  QString* CampoBusqueda, QString* Where, const QString& SentenciaOpcional,
                                  bool TreeView, const QString& ValoresDefault)
{
    leeConfiguracion();
    ArmaConsulta::Entrada e;
    e.sql = sql;
    e.campoBusqueda = CampoBusqueda ? *CampoBusqueda : QString();
    e.where = Where ? *Where : QString();
    e.sentenciaOpcional = SentenciaOpcional;
    // Without this setting the search goes on, with topConsArt as Entrada initialises it.
    try {
        e.topConsArt = ModGlobal::Cfg(QStringLiteral("TopConsArt"));
    } catch (...) {
    }
    e.usarMascaras = gUsarMascarasConsultas;
    e.rutaMascaras = gRutaMascaraConsultas;
    e.columnas = &columnasDe;
    const ArmaConsulta::Resultado r = ArmaConsulta::arma(e);
    // Written back before any window opens, so the caller gets both texts even if the operator
    // cancels.
    if (CampoBusqueda)
        *CampoBusqueda = r.campoBusqueda;
    if (Where)
        *Where = r.where;

    if (r.debeConfigurar) {
        operador().msgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), Msg::Information,
                          QStringLiteral("Aviso al operador"));
        // Ended as a cancel: the caller must not take the last look-up's value.
        ValorDevuelto = QString();
        Valores.reset();
        Checks = false;
        // The parameter hides the member of the same name here; fin compares the two addresses.
        fin(CmpsDevueltos);
        return;
    }
    // The tree takes the statement alone: key, search column, default values and requested columns
    // apply to the list.
    if (TreeView)
        muestraArbol(r.sentencia);
    else
        muestraLista(r.sentencia, CmpsDevueltos, Clave, r.campoBusqueda, ValoresDefault);
    fin(CmpsDevueltos);
}

// Shows the list window and takes its results over. The window is owned here until its fields have
// been copied, as it holds the results after closing.
void Lib_ClsCons3::muestraLista(const QString& sentencia, std::optional<QStringList>* cmps, const QString& clave,
                                const QString& campoBusqueda, const QString& valoresDefault)
{
    auto w = std::make_unique<Lib_FrmCons3>();
    w->StkNivel1 = StkNivel1;
    w->StkNivel2 = StkNivel2;
    w->StkNivel3 = StkNivel3;
    w->StkNivel4 = StkNivel4;
    w->MuestraStock = MuestraStock;
    w->CfgUsaConsultaLIKE = mUsaConsultaLike;
    // The window may do its own ordering only when the statement brings none.
    w->OrdenarPorLwv = !sentencia.contains(QStringLiteral("ORDER BY"), Qt::CaseInsensitive);
    w->FiltroInicial = clave;
    w->CampoBusqueda = campoBusqueda;
    w->sql = sentencia;
    // Taken from the main connection at the first list look-up and kept from then on, unless it
    // was already set.
    if (gConnString.isEmpty())
        gConnString = ModGlobal::gDB().gConnString;
    w->gConnString = gConnString;
    w->CampoDevuelto = CampoDevuelto;
    w->CheckBoxes = Checks;
    w->UsaCantidades = UsaCantidades;
    w->ValoresDefault = valoresDefault;
    // Old results are dropped before the window opens, so they can't be read as those of this
    // look-up.
    Valores.reset();
    Cantidades.reset();
    w->Valores.reset();
    w->Cantidades.reset();
    // The window works on a copy: Cancelar resets its CmpsDevueltos without touching the caller's
    // collection.
    w->CmpsDevueltos = cmps ? *cmps : std::nullopt;
    // Must follow the assignments above, since the load works from the window's fields.
    w->Form_Load();

    ModalRequest req;
    req.window = QStringLiteral("Lib_FrmCons3");
    req.fields.insert(QStringLiteral("ventana"), QVariant::fromValue<QObject*>(w.get()));
    req.fields.insert(QStringLiteral("sql"), sentencia);
    Lib_FrmCons3* p = w.get();
    // The operator service gets the window's pointer in the request and a callback that runs it; w
    // keeps the ownership throughout.
    operador().runModal(req, [p](ModalRequest&) { return p->exec(); });

    // Check marks are asked for one look-up at a time, so the next one starts without them.
    Checks = false;
    Valores = w->Valores;
    Cantidades = w->Cantidades;
    // A window closed without a value leaves an invalid variant; callers get an empty string
    // instead.
    ValorDevuelto = w->ValorDevuelto.isValid() ? w->ValorDevuelto : QVariant(QString());
    w->CampoDevuelto.clear();
}

// Same course as muestraLista with fewer inputs: no requested columns, quantities or stock
// settings are passed to the tree.
void Lib_ClsCons3::muestraArbol(const QString& sentencia)
{
    auto w = std::make_unique<Lib_FrmCons3Tree>();
    w->sql = sentencia;
    w->CampoDevuelto = CampoDevuelto;
    w->CheckBoxes = Checks;
    Valores.reset();
    w->Form_Load();

    ModalRequest req;
    req.window = QStringLiteral("Lib_FrmCons3Tree");
    req.fields.insert(QStringLiteral("ventana"), QVariant::fromValue<QObject*>(w.get()));
    req.fields.insert(QStringLiteral("sql"), sentencia);
    Lib_FrmCons3Tree* p = w.get();
    operador().runModal(req, [p](ModalRequest&) { return p->exec(); });

    ValorDevuelto = w->ValorDevuelto.isValid() ? w->ValorDevuelto : QVariant(QString());
    Valores = w->Valores;
    Checks = false;
}

// Ends a look-up, cancelled or not, by clearing the request so that the next one doesn't inherit
// its columns. A foreign collection is reset to no list at all.
void Lib_ClsCons3::fin(std::optional<QStringList>* cmps)
{
    CampoDevuelto.clear();
    if (cmps) {
        if (cmps == &CmpsDevueltos)
            CmpsDevueltos = QStringList();   // the service keeps its collection, empty
        else
            cmps->reset();
    }
}

namespace {
// Unwraps options passed as one nested list. A QStringList is converted item by item, and anything
// else, an empty list included, is returned as it came.
QVariantList listaOpciones(const QVariantList& opc)
{
    if (!opc.isEmpty()) {
        const QVariant& v = opc.first();
        if (v.typeId() == QMetaType::QVariantList)
            return v.toList();
        if (v.typeId() == QMetaType::QStringList) {
            QVariantList l;
            for (const QString& t : v.toStringList())
                l << t;
            return l;
        }
    }
    return opc;
}
}  // namespace

// Shows fixed rows in the list window: it loads with an empty statement, then the model receives
// the texts. valor and valores may be null when the caller doesn't want that result.
void Lib_ClsCons3::muestraOpciones(const QString& titulo, const std::vector<Opcion>& filas, bool conMarcas,
                                   QVariant* valor, std::optional<QVariantList>* valores)
{
    auto w = std::make_unique<Lib_FrmCons3>();
    w->sql = QString();
    w->Form_Load();
    w->setWindowTitle(titulo);
    // With this button hidden, the window's resizeEvent lays out two buttons instead of three.
    w->CmdNueva()->hide();
    w->OrdenarPorLwv = true;
    w->gConnString = QString();
    // Aceptar finds the value by column name, so the title doubles as the column asked for. In a
    // list without marks a blank title would return no value.
    w->CampoDevuelto = titulo;
    w->CheckBoxes = conMarcas;
    ModeloConsulta* m = w->modelo();
    QStringList textos;
    std::vector<Qt::CheckState> marcas;
    int largo = int(titulo.size());
    for (const Opcion& o : filas) {
        textos << o.texto;
        marcas.push_back(o.marcada ? Qt::Checked : Qt::Unchecked);
        largo = std::max(largo, o.largo);
    }
    m->cargaTextos(titulo, textos);
    m->setMarcable(conMarcas);
    if (conMarcas)
        m->setMarcas(marcas);
    // Eight pixels for each character of the longest text or the title: 20 characters give 20 *
    // 120 / 15 = 160. The screen width caps it, and the resize below keeps it at 1 or more.
    int ancho = largo * 120 / 15;
    if (QScreen* s = QGuiApplication::primaryScreen())
        ancho = std::min(ancho, s->availableGeometry().width());
    w->resize(std::max(ancho, 1), w->height());
    w->ListView1()->setColumnWidth(0, w->ListView1()->viewport()->width());

    ModalRequest req;
    req.window = QStringLiteral("Lib_FrmCons3");
    req.fields.insert(QStringLiteral("ventana"), QVariant::fromValue<QObject*>(w.get()));
    Lib_FrmCons3* p = w.get();
    operador().runModal(req, [p](ModalRequest&) { return p->exec(); });
    if (valor)
        *valor = w->ValorDevuelto;
    if (valores)
        *valores = w->Valores;
}

// The option "1Rojo" becomes a checked row "Rojo". Any other first character leaves the row
// unchecked and is cut off as well. The function's own result is always empty: the answer is in
// Valores.
QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const QVariant&, const QVariantList& Opc)
{
    std::vector<Opcion> filas;
    for (const QVariant& v : listaOpciones(Opc)) {
        const QString t = v.toString();
        filas.push_back({t.mid(1), t.startsWith(u'1'), int(t.size())});
    }
    muestraOpciones(Titulo, filas, true, nullptr, &Valores);
    return QString();
}

// Returns the chosen text, or an empty string when nothing was chosen. The value goes through a
// local variable, so ValorDevuelto and Valores of the service keep their contents. Two equal
// options can't be told apart in the result.
QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QVariantList& Opc)
{
    std::vector<Opcion> filas;
    for (const QVariant& v : listaOpciones(Opc)) {
        const QString t = v.toString();
        filas.push_back({t, false, int(t.size())});
    }
    QVariant valor;
    muestraOpciones(Titulo, filas, false, &valor, nullptr);
    return valor.toString();
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QVariant&)
{
    QFile f(QueArchivo);
    // A folder fails the isFile test, so it gets the same message as an absent file.
    if (!QFileInfo(QueArchivo).isFile() || !f.open(QIODevice::ReadOnly)) {
        operador().msgBox(QStringLiteral("No existe el archivo ") + QueArchivo +
                              QStringLiteral(" que desea consultar consulta "),
                          Msg::OkOnly);
        return QString();
    }
    const QByteArray datos = f.readAll();
    // readAll returns what it could read even after an error, so the error state is checked before
    // any row is made.
    if (f.error() != QFileDevice::NoError) {
        operador().msgBox(QStringLiteral("No existe el archivo ") + QueArchivo +
                              QStringLiteral(" que desea consultar consulta "),
                          Msg::OkOnly);
        return QString();
    }
    // Lines end at CR or CR LF; every line is one row, the empty ones too.
    std::vector<Opcion> filas;
    int i = 0;
    const int n = int(datos.size());
    while (i < n) {
        // With no further CR the rest of the data is the last line. "A\r\nB" gives the rows A and
        // B; "A\r\n" gives just A, as the loop ends right behind the line break.
        int j = datos.indexOf('\r', i);
        if (j < 0)
            j = n;
        const QString linea = Cp1252::decode(datos.mid(i, j - i));
        filas.push_back({linea, false, int(linea.size())});
        i = j + 1;
        if (i < n && datos[i] == '\n')
            ++i;
    }
    QVariant valor;
    muestraOpciones(Titulo, filas, false, &valor, nullptr);
    return valor.toString();
}
