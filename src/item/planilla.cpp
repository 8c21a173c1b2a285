/*
 * Runs statements through the shared DB_Dll connection and turns the answer into what the widgets
 * need: a filled item model for the sheet viewer, or column descriptions for the bound boxes.
 * PreparaControlesTabla leads through ColumnasTabla to ColumnasDe, which maps each field's ADO
 * type code to one of four column kinds. ModeloConsulta reaches the viewer through a function that
 * instalaFuenteVisor registers.
 */
#include "item/planilla.h"

#include <QStandardItemModel>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "platform/visor.h"

namespace Planilla {

std::unique_ptr<QAbstractItemModel> ModeloConsulta(const QString& sql)
{
    auto modelo = std::make_unique<QStandardItemModel>();
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    QString sentencia = sql;
    db.AbrirRecordset(sentencia, rs);
    if (!rs.isOpen())
        return modelo;
    const int columnas = rs.fieldCount();
    QStringList titulos;
    for (int c = 0; c < columnas; ++c)
        titulos << rs.Fields(c).Name;
    modelo->setColumnCount(columnas);
    modelo->setHorizontalHeaderLabels(titulos);
    int fila = 0;
    // Setting the size before the loop spares the model growing row by row; the model then owns
    // each item handed to setItem.
    modelo->setRowCount(int(rs.RecordCount()));
    for (; !rs.EOF_(); rs.MoveNext(), ++fila)
        for (int c = 0; c < columnas; ++c)
            modelo->setItem(fila, c, new QStandardItem(Utilidades::ValorCampoTexto(rs.value(c))));
    db.CierraRecordset(rs);
    return modelo;
}

void instalaFuenteVisor()
{
    // A source already registered is kept, so repeated calls change nothing; the viewer's second
    // argument is ignored.
    if (!Visor::fuenteVisor())
        Visor::fuenteVisor() = [](const QString& sql, const QString&) { return ModeloConsulta(sql); };
}

namespace {
Controles::TipoColumna tipoDe(int ado)
{
    using T = Controles::TipoColumna;
    switch (ado) {
    case AdoType::SmallInt:
    case AdoType::Integer:
    case AdoType::TinyInt:
    case AdoType::UnsignedTinyInt:
    case AdoType::BigInt:
    case AdoType::Boolean:
        return T::Entero;
    case AdoType::Single:
    case AdoType::Double:
    case AdoType::Currency:
    case AdoType::Decimal:
    case AdoType::Numeric:
        return T::Decimal;
    case AdoType::Date:
    case AdoType::DBDate:
    case AdoType::DBTimeStamp:
        return T::Fecha;
    default:
        return T::Texto;
    }
}
bool esTexto(int ado)
{
    // Only these types pass their DefinedSize on as a length; ColumnasDe gives 0 for the others.
    return ado == AdoType::Char || ado == AdoType::WChar || ado == AdoType::VarChar || ado == AdoType::VarWChar
        || ado == AdoType::BSTR;
}
}  // namespace

QList<Controles::Columna> ColumnasDe(AdoRecordset& rs)
{
    QList<Controles::Columna> out;
    if (!rs.isOpen())
        return out;
    for (int c = 0; c < rs.fieldCount(); ++c) {
        const AdoField& f = rs.Fields(c);
        out << Controles::Columna{f.Name, tipoDe(f.Type), esTexto(f.Type) ? f.DefinedSize : 0};
    }
    return out;
}

QList<Controles::Columna> ColumnasTabla(const QString& tabla)
{
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    // Only the fields are read, never the row, so an empty table still yields its columns.
    QString sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + tabla;
    db.AbrirRecordset(sentencia, rs);
    QList<Controles::Columna> out = ColumnasDe(rs);
    db.CierraRecordset(rs);
    return out;
}

void PreparaControlesTabla(const QList<QWidget*>& array, const QString& tabla)
{
    Controles::PreparaControles(array, ColumnasTabla(tabla));
}

}  // namespace Planilla
