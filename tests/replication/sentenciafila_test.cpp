// The statements of row replication, built from the local row and the
// target's row without any server.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "data/ado.h"
#include "replication/sentenciafila.h"

namespace {

using ModGruposEmp::Columna;
using ModGruposEmp::Fila;
using ModGruposEmp::SentenciasFila;

// A default-constructed QVariant is invalid and reports isNull(), so it stands for a database NULL
// in the rows below, distinct from an empty string or a zero.
const QVariant kNulo;

// Keys and values pair up by position, and the values come in as finished SQL literals, quotes and
// padding included. An empty or missing value drops its key: with "" in second place, TipoLista
// vanishes while IDLISTA and IDARTICULO stay.
TEST(SentenciasFila, ConditionFromTheCallersConditionAndTheGivenKeys)
{
    const QStringList claves = {"IDLISTA", "TipoLista", "IDARTICULO"};
    struct Caso {
        const char* condicion;
        QStringList valores;
        const char* esperado;
    };
    // The caller's text may come with or without its own WHERE, in either case and followed by a
    // space or a tab; the result has exactly one. Parentheses appear only when key terms are
    // added, so that an OR in the caller's text could not bind past the AND.
    const Caso casos[] = {
        {"", {"'   1'", "", "'  12'"}, " WHERE IDLISTA = '   1' AND IDARTICULO = '  12'"},
        {" IDARTICULO = 'X'", {}, " WHERE IDARTICULO = 'X'"},
        {" where IDARTICULO = 'X'", {"'   1'"}, " WHERE (IDARTICULO = 'X') AND IDLISTA = '   1'"},
        {"WHERE\tIDARTICULO = 'X'", {}, " WHERE IDARTICULO = 'X'"},
        // "WHERE " inside a code is part of the value, never the keyword
        {" IDARTICULO = 'SOMEWHERE 1' AND IDLISTA = '   1'", {},
         " WHERE IDARTICULO = 'SOMEWHERE 1' AND IDLISTA = '   1'"},
        {" WHEREVER = 1", {}, " WHERE WHEREVER = 1"},
        {"", {"", "", ""}, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SentenciasFila::Condicion(c.condicion, claves, c.valores), QString(c.esperado)) << c.condicion;
    // The condition is appended as it stands, so it has to bring its own leading space and WHERE.
    EXPECT_EQ(SentenciasFila::Delete("V_MA_PRECIOS", " WHERE IDLISTA = '   1'"), "DELETE V_MA_PRECIOS WHERE IDLISTA = '   1'");
}

TEST(SentenciasFila, InsertCarriesTheTargetsColumnsWithExactLiterals)
{
    // Argentine Spanish writes a decimal comma. A literal formatted with the default locale would
    // read 1234,5, which a VALUES list takes as two values.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // Each entry is name, ADO type and value. The type decides the literal: COSTO is held as text
    // but goes out unquoted because it is Currency, while IDLISTA keeps its quotes and leading
    // blanks.
    const Fila local = {
        {"ID", AdoType::Integer, 7},
        {"IDLISTA", AdoType::Char, "   1"},
        {"NOMBRE", AdoType::VarChar, "O'HIGGINS"},
        {"IMAGE", AdoType::VarChar, "foto.jpg"},
        {"COSTO", AdoType::Currency, "1234.5"},
        {"CantidadOf2", AdoType::Double, 0.25},
        {"CONIVA", AdoType::Boolean, true},
        {"Exento", AdoType::Boolean, kNulo},
        {"FhOfertaDesde", AdoType::DBTimeStamp, QDateTime(QDate(2024, 3, 5), QTime(10, 0))},
        {"FhOfertaHasta", AdoType::DBTimeStamp, kNulo},
    };
    // Columns of the target: IMAGE and a column the local row lacks are left out.
    const QStringList columnas = {"IDLISTA", "NOMBRE", "IMAGE", "COSTO", "CantidadOf2", "CONIVA", "Exento",
                                  "FhOfertaDesde", "FhOfertaHasta", "SOLO_DESTINO"};
    // Order and spelling follow the target's column list. IMAGE is on both sides and still
    // missing, so it is excluded by name, whereas SOLO_DESTINO drops out for want of a local
    // value.
    EXPECT_EQ(SentenciasFila::Insert("V_MA_PRECIOS", columnas, local),
              "INSERT INTO V_MA_PRECIOS(IDLISTA,NOMBRE,COSTO,CantidadOf2,CONIVA,Exento,FhOfertaDesde,FhOfertaHasta)  "
              "VALUES ('   1','O''HIGGINS',1234.5,0.25,1,NULL,'2024-03-05T10:00:00.000',NULL)");
    // With no column in common the result is an empty string, not an INSERT with empty lists.
    EXPECT_EQ(SentenciasFila::Insert("V_MA_PRECIOS", {"OTRA"}, local), "");
}

// Values are compared according to the column's type, not as raw text: 12.5 equals "12.5000" and
// true equals 1, so neither is sent, while text differing only in case is.
TEST(SentenciasFila, UpdateSendsExactlyTheDifferingColumns)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    struct Caso {
        const char* nombre;
        int tipo;
        QVariant destino;
        QVariant local;
        const char* cambio;   // "" nothing to send
    };
    const QDateTime dia(QDate(2024, 3, 5), QTime(0, 0));
    const Caso casos[] = {
        {"NOMBRE", AdoType::VarChar, "ACEITE", "ACEITE", ""},
        {"NOMBRE", AdoType::VarChar, "aceite", "ACEITE", "NOMBRE='ACEITE'"},          // case only
        {"NOMBRE", AdoType::VarChar, "OHIGGINS", "O'HIGGINS", "NOMBRE='O''HIGGINS'"},
        {"NOMBRE", AdoType::VarChar, "", kNulo, "NOMBRE=NULL"},                     // Null is not ""
        {"NOMBRE", AdoType::VarChar, kNulo, "", "NOMBRE=''"},
        {"NOMBRE", AdoType::VarChar, kNulo, kNulo, ""},
        {"COSTO", AdoType::Currency, "0", kNulo, "COSTO=NULL"},                     // nor 0
        {"COSTO", AdoType::Currency, "1234", "1234.5", "COSTO=1234.5"},             // "." under es_AR
        {"COSTO", AdoType::Currency, 12.5, "12.5000", ""},
        {"CantidadOf2", AdoType::Double, 1.0, 1.5, "CantidadOf2=1.5"},
        {"CONIVA", AdoType::Boolean, false, true, "CONIVA=1"},
        {"CONIVA", AdoType::Boolean, true, 1, ""},
        {"FhOfertaDesde", AdoType::DBTimeStamp, dia.addDays(1), dia, "FhOfertaDesde='2024-03-05T00:00:00.000'"},
        {"ID", AdoType::Integer, 1, 2, ""},                                          // never sent
        {"image", AdoType::VarChar, "a", "b", ""},
        {"Observaciones", AdoType::LongVarChar, "a", "b", ""},
        {"DESCRIPCIONADICIONAL", AdoType::VarChar, "a", "b", ""},
    };
    for (const Caso& c : casos) {
        const Fila destino = {{c.nombre, c.tipo, c.destino}};
        const Fila local = {{c.nombre, c.tipo, c.local}};
        // An empty cambio expects an empty string, meaning there is no statement to run; QString
        // equality treats null and empty alike.
        const QString esperado = *c.cambio ? QString("UPDATE V_MA_PRECIOS SET ") + c.cambio + " WHERE X = 1" : QString();
        EXPECT_EQ(SentenciasFila::Update("V_MA_PRECIOS", destino, local, " WHERE X = 1"), esperado)
            << c.nombre << " " << c.cambio;
    }
    // Several changes, named as the target spells them; a target column the
    // local row lacks is left alone.
    const Fila destino = {{"nombre", AdoType::VarChar, "A"}, {"SOLO_DESTINO", AdoType::VarChar, "x"},
                          {"Costo", AdoType::Currency, "1"}};
    const Fila local = {{"NOMBRE", AdoType::VarChar, "B"}, {"COSTO", AdoType::Currency, "2"}};
    // Names match regardless of case, and the separator's blanks are part of the exact comparison.
    // The empty condition leaves an UPDATE without WHERE, which would touch every row of T if it
    // were run; here it is only compared.
    EXPECT_EQ(SentenciasFila::Update("T", destino, local, ""), "UPDATE T SET nombre='B'  , Costo=2");
}

}  // namespace
