// The demo's sizes and colours and two T-shirts sold in them: the parent
// REMERA-LISA with two red children for men (sizes M and L) and a white
// one for women, suspended; and the item card's FICHA-REMERA.
#include "data/demodatavariantes.h"

#include <QStringList>
#include <utility>

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"

namespace DemoData {

namespace {

QString qDemodatavariantes(const QString& s)
{
    return DB_Dll::Comillas(s);
}

// A catalogue code or a barcode in its stored form.
QString codigo(const QString& c)
{
    return Utilidades::FormateaCodigo(c, 25);
}

}  // namespace

bool cargaVariantes(AdoConnection& cn, QString* error)
{
    QStringList s;
    const char* talles[] = {"S", "M", "L", "XL"};
    for (int i = 0; i < 4; ++i)
        s << QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, DESCRIPCION) "
                            "VALUES (%1, 'DATOS', %2, '', %3)")
                 .arg(qDemodatavariantes(QStringLiteral("TALLE_ART_") + QLatin1String(talles[i])), qDemodatavariantes(QLatin1String(talles[i])),
                      qDemodatavariantes(codigo(QString::number(i + 1))));
    const struct {
        const char* nombre;
        const char* valor;
    } colores[] = {{"BLANCO", "16777215"}, {"NEGRO", "0"}, {"ROJO", "255"}, {"AZUL", "16711680"}};
    for (int i = 0; i < 4; ++i)
        s << QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, DESCRIPCION) "
                            "VALUES (%1, 'DATOS', %2, %3, %4)")
                 .arg(qDemodatavariantes(QStringLiteral("COLOR_ART_") + QLatin1String(colores[i].nombre)),
                      qDemodatavariantes(QLatin1String(colores[i].nombre)), qDemodatavariantes(QLatin1String(colores[i].valor)),
                      qDemodatavariantes(codigo(QString::number(i + 1))));

    // The parent and its children share the item's data; each child has its
    // own code, description, barcode, sex, size and colour.
    const QString columnas = QStringLiteral(
        "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, DescripAbrev, CODIGOBARRA, SexoDefault, TalleDefault, "
        "ColorDefault, Suspendido, IDRUBRO, IDTIPO, IdFamilia, IDUNIDAD, Moneda, COSTO, PRECIO1, PRECIO2, PRECIO3, "
        "PorcSeguro, UTILIDAD, TasaIVA, CuentaProveedor, FhAlta, Usuario) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, "
        "'   1', '   1', '1', '   1', '   1', 1000, 1000, 0, 0, 0, 40, 21, 'PR0001', '2024-01-02 09:00:00.000', "
        "'ADMIN')");
    const struct {
        const char* id;
        const char* descripcion;
        const char* barra;
        const char* sexo;
        const char* talle;
        const char* color;
        int suspendido;
    } articulos[] = {
        {"REMERA-LISA", "REMERA LISA", nullptr, nullptr, nullptr, nullptr, 0},
        {"REMERA-LISA|H|2|3", "REMERA LISA H M ROJO", "7791234000012", "H", "M", "ROJO", 0},
        {"REMERA-LISA|H|3|3", "REMERA LISA H L ROJO", "7791234000029", "H", "L", "ROJO", 0},
        {"REMERA-LISA|M|2|1", "REMERA LISA M M BLANCO", nullptr, "M", "M", "BLANCO", 1},
    };
    const auto texto = [](const char* v) { return v ? qDemodatavariantes(QLatin1String(v)) : QStringLiteral("NULL"); };
    for (const auto& a : articulos)
        s << columnas.arg(qDemodatavariantes(QLatin1String(a.id)), qDemodatavariantes(QLatin1String(a.descripcion)),
                          qDemodatavariantes(QString::fromLatin1(a.descripcion).left(30)),
                          a.barra ? qDemodatavariantes(codigo(QLatin1String(a.barra))) : QStringLiteral("NULL"), texto(a.sexo),
                          texto(a.talle), texto(a.color), QString::number(a.suspendido));
    s << QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, DESCRIPCIONARTICULO, COSTO, "
                        "UTILIDAD, PRECIO1, PRECIO2, PRECIO3) VALUES ('   1', 'V', 'REMERA-LISA', 'LISTA GENERAL', "
                        "'REMERA LISA', 1000, 40, 1400, 1250, 1550)");
    // Stock of the two active children: 5 + 2 of M in depots 1 and 2, 4 of L.
    const struct {
        int secuencia;
        const char* id;
        int cantidad;
        const char* deposito;
    } movimientos[] = {{1, "REMERA-LISA|H|2|3", 5, "   1"}, {2, "REMERA-LISA|H|2|3", 2, "   2"},
                       {3, "REMERA-LISA|H|3|3", 4, "   1"}};
    for (const auto& m : movimientos)
        s << QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, FECHA, "
                            "CANTIDAD, CANTIDADUD, IDUNIDAD, COSTO, IDDEPOSITO, ANULADO) VALUES ('RE', '000100000900', "
                            "0, %1, %2, '2024-01-03 10:00:00.000', %3, %3, '   1', 1000, '%4', 0)")
                 .arg(QString::number(m.secuencia), qDemodatavariantes(QLatin1String(m.id)), QString::number(m.cantidad),
                      QLatin1String(m.deposito));
    // The item card's T-shirt: a parent sold in sizes and colours, with a
    // barcode and an additional one, two variants with barcodes of their
    // own and a row of two parts that is no variant; the sizes and colours the card offers.
    // Its list price is 100 and its class 3 holds 155: in the item
    // window's chain class 3 is an insurance of 155 % on the list price,
    // which the cost 255 takes in; the item card's chain (the list price
    // less its discounts plus the taxes) gives it the cost 100.  Each row
    // only when missing.
    const auto siFalta = [](const QString& tabla, const QString& donde, const QString& columnas,
                            const QString& valores) {
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT * FROM %1 WHERE %4)")
            .arg(tabla, columnas, valores, donde);
    };
    for (const auto& [clave, valor] : {std::pair{"TallesHabilitados", "S,M,L,XL"}, std::pair{"ColoresHabilitados", "AZUL,ROJO"}})
        s << siFalta(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE = ") + qDemodatavariantes(QLatin1String(clave)),
                     QStringLiteral("CLAVE, GRUPO, VALOR, VALORAUX"),
                     qDemodatavariantes(QLatin1String(clave)) + QStringLiteral(", 'DATOS', ") + qDemodatavariantes(QLatin1String(valor)) + QStringLiteral(", ''"));
    const struct {
        const char* id;
        const char* descripcion;
        const char* barra;
        const char* barra1;
        const char* sexo;
        const char* talle;
        const char* color;
    } ficha[] = {
        {"FICHA-REMERA", "REMERA LISA", "7791234000067", "7791234000050", "U", nullptr, nullptr},
        {"FICHA-REMERA|H|2|4", "REMERA LISA H M AZUL", "7791234000036", nullptr, "H", "M", "AZUL"},
        {"FICHA-REMERA|M|2|3", "REMERA LISA M M ROJO", "7791234000043", nullptr, "M", "M", "ROJO"},
        {"FICHA-REMERA|X", "REMERA LISA X", nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& a : ficha)
        s << siFalta(QStringLiteral("V_TARMENO"), QStringLiteral("IDARTICULO = ") + qDemodatavariantes(QLatin1String(a.id)),
                     QStringLiteral("IDARTICULO, DESCRIPCION, CODIGOBARRA, CodigoBarra1, SexoDefault, TalleDefault, "
                                    "ColorDefault, IDRUBRO, IDTIPO, IdFamilia, IDUNIDAD, Moneda, COSTO, PRECIO1, "
                                    "PRECIO3, PorcSeguro, TasaIVA, FhAlta, Usuario"),
                     QStringList{qDemodatavariantes(QLatin1String(a.id)), qDemodatavariantes(QLatin1String(a.descripcion)),
                                 a.barra ? qDemodatavariantes(codigo(QLatin1String(a.barra))) : QStringLiteral("NULL"),
                                 a.barra1 ? qDemodatavariantes(codigo(QLatin1String(a.barra1))) : QStringLiteral("NULL"), texto(a.sexo),
                                 texto(a.talle), texto(a.color),
                                 QStringLiteral("'   1', '   1', '1', '   1', '   1', 255, 100, 155, 155, 21, "
                                                "'2024-01-02 09:00:00.000', 'ADMIN'")}
                         .join(QStringLiteral(", ")));
    try {
        // One script: a statement that fails leaves none of them written.
        cn.Execute(s.join(QStringLiteral(";\n")));
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    return true;
}

}  // namespace DemoData
