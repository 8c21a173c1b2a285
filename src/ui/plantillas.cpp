/*
 * Saves, applies, deletes and lists the named snapshots of a window's controls. The four window
 * routines look for the combo box first and do nothing without one; its text names the template,
 * and the suffix built from that name goes to the form-state routines or into the SQL. Saving and
 * deleting end by reading the list again, so the combo shows what the table holds. Each step runs
 * in its own guard, so one that fails does not stop the next.
 */
#include "ui/plantillas.h"

#include <QComboBox>
#include <QWidget>
#include <exception>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "ui/convenciones.h"
#include "ui/estadoformulario.h"

namespace ModGlobal {

namespace {
QComboBox* combo(QWidget* ventana)
{
    for (QWidget* c : Convenciones::Controles(ventana))
        if (c->objectName().compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) == 0)
            if (auto* cb = qobject_cast<QComboBox*>(c))
                return cb;
    return nullptr;
}

void fijaTextoPlantillas(QComboBox* cb, const QString& t)
{
    // A list-only combo can show nothing but its entries: a text that is not among them gives
    // index -1, which leaves it with no selection.
    if (cb->isEditable())
        cb->setEditText(t);
    else
        cb->setCurrentIndex(cb->findText(t));
}

// Runs one step and drops a standard exception from it, so the caller goes on. ProgramaTerminado
// is passed on, and its handler has to stay first so that the general one can never swallow it.
template <class F>
void pasoPlantillas(F&& f)
{
    try {
        f();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
    }
}
}  // namespace

QString SufijoPlantilla(const QString& grupo, const QString& nombre)
{
    return QLatin1Char('@') + grupo + QLatin1Char('@') + nombre.trimmed();
}

// The "!" is escaped too, since the listing declares it as the ESCAPE character. Group "A_1" gives
// "%@A!_1@%", where the underscore matches only itself.
QString PatronPlantillas(const QString& grupo)
{
    QString g;
    for (const QChar c : grupo) {
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
            g += u'!';
        g += c;
    }
    return QStringLiteral("%@") + g + QStringLiteral("@%");
}

void GuardaPlantilla(const QString& grupo, QWidget* ventana)
{
    QComboBox* cb = combo(ventana);
    if (!cb)
        return;
    // Copied before the listing, which clears the combo and leaves it on "General"; the last step
    // puts this name back.
    const QString texto = cb->currentText();
    pasoPlantillas([&] { GrabaUltimosValoresDB(ventana, SufijoPlantilla(grupo, texto), QString(), false); });
    pasoPlantillas([&] { ListaPlantillas(grupo, ventana); });
    pasoPlantillas([&] { fijaTextoPlantillas(cb, texto); });
}

void AplicaPlantilla(const QString& grupo, QWidget* ventana)
{
    if (QComboBox* cb = combo(ventana))
        pasoPlantillas([&] { RecuperaUltimosValoresDB(ventana, SufijoPlantilla(grupo, cb->currentText()), QString()); });
}

void BorraPlantilla(const QString& grupo, QWidget* ventana)
{
    QComboBox* cb = combo(ventana);
    if (!cb)
        return;
    pasoPlantillas([&] {
        gDB().EjecutaConsultaSQL(QStringLiteral("Delete ta_config_form where formulario = ")
                                 + DB_Dll::Comillas(ClaveFormulario(ventana, SufijoPlantilla(grupo, cb->currentText()))));
    });
    pasoPlantillas([&] { ListaPlantillas(grupo, ventana); });
}

void ListaPlantillas(const QString& grupo, QWidget* ventana)
{
    QComboBox* cb = combo(ventana);
    if (!cb)
        return;
    pasoPlantillas([&] { cb->clear(); });
    // Two flags tell a read without rows from a failed read: "General" is added only for the
    // first, and a failed read leaves the list empty.
    bool leido = false;
    bool hayFilas = false;
    pasoPlantillas([&] {
        AdoRecordset rs;
        gDB().AbrirRecordset(QStringLiteral("select formulario from ta_config_form where formulario like ")
                                 + DB_Dll::Comillas(PatronPlantillas(grupo))
                                 + QStringLiteral(" ESCAPE '!' group by formulario"),
                             rs);
        if (!rs.isOpen())
            return;
        leido = true;
        const QString marca = QLatin1Char('@') + grupo + QLatin1Char('@');
        for (; !rs.EOF_(); rs.MoveNext()) {
            hayFilas = true;
            const QString clave = Utilidades::ValorCampo(rs.value(QStringLiteral("Formulario"))).toString().trimmed();
            // What stands before the marker is skipped: with group "G", the key "Form@G@Uno" is
            // listed as "Uno". A key without the marker is left out.
            const int i = clave.indexOf(marca, 0, Qt::CaseInsensitive);
            if (i >= 0)
                cb->addItem(clave.mid(i + marca.size()));
        }
        gDB().CierraRecordset(rs);
    });
    if (leido && !hayFilas)
        pasoPlantillas([&] { cb->addItem(QStringLiteral("General")); });
    pasoPlantillas([&] { fijaTextoPlantillas(cb, QStringLiteral("General")); });
}

}  // namespace ModGlobal
