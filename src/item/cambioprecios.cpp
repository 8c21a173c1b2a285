#include "item/cambioprecios.h"

#include <QDateTime>
#include <algorithm>
#include <array>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "item/camposarticulo.h"
#include "platform/utilidades.h"
#include "pricing/grilla.h"

using namespace Qt::StringLiterals;

namespace CambioPrecios {

bool Difiere(const QString& pantalla, const QVariant& guardado, Clase clase)
{
    if (clase == Clase::Numero)
        return Utilidades::TextoACur(pantalla) != Utilidades::ValorACur(guardado);
    if (clase == Clase::Fecha) {
        // A blank box and a null column are one empty date.
        QDateTime antes = guardado.isNull() ? QDateTime() : guardado.toDateTime();
        if (!antes.isValid() && guardado.typeId() == QMetaType::QString)
            antes = QDateTime::fromString(guardado.toString().left(19).replace(u' ', u'T'), Qt::ISODate);
        const QDateTime ahora = ModGlobal::LeeFechaRegional(pantalla.trimmed());
        if (!antes.isValid() || !ahora.isValid())
            return antes.isValid() != ahora.isValid();
        return antes.date() != ahora.date();
    }
    // Dates as the screen shows them, any other value as its text.
    return pantalla.compare(DB_Dll::ValorCampo(guardado), Qt::CaseInsensitive) != 0;
}

bool CambioArticulo(AdoRecordset& registro, const CamposArticulo& campos)
{
    struct Campo {
        const char16_t* caja;
        const char16_t* columna;
        Clase clase;
    };
    static const std::array<Campo, 7> kOtros{{
        {u"dto6", u"Dto6", Clase::Numero},
        {u"dto7", u"Dto7", Clase::Numero},
        {u"dto8", u"Dto8", Clase::Numero},
        {u"dto9", u"Dto9", Clase::Numero},
        {u"PorcSeguro", u"PorcSeguro", Clase::Numero},
        {u"FhDtoDesde", u"FhDtoDesde", Clase::Fecha},
        {u"FhDtoHasta", u"FhDtoHasta", Clase::Fecha},
    }};
    static const std::array<Campo, 21> kCampos{{
        {u"costo", u"Costo", Clase::Numero},
        {u"precio1", u"precio1", Clase::Numero},
        {u"precio2", u"precio2", Clase::Numero},
        {u"precio3", u"precio3", Clase::Numero},
        {u"precio4", u"precio4", Clase::Numero},
        {u"precio5", u"precio5", Clase::Numero},
        {u"precio6", u"precio6", Clase::Numero},
        {u"precio7", u"precio7", Clase::Numero},
        {u"precio8", u"precio8", Clase::Numero},
        {u"politicaprecios", u"PoliticaPrecios", Clase::Texto},
        {u"utilidad", u"Utilidad", Clase::Numero},
        {u"dto1", u"Dto1", Clase::Numero},
        {u"dto2", u"Dto2", Clase::Numero},
        {u"dto3", u"Dto3", Clase::Numero},
        {u"dto4", u"Dto4", Clase::Numero},
        {u"dto5", u"Dto5", Clase::Numero},
        {u"rec1", u"Rec1", Clase::Numero},
        {u"rec2", u"Rec2", Clase::Numero},
        {u"rec3", u"Rec3", Clase::Numero},
        {u"Impuestos", u"Impuestos", Clase::Numero},
        {u"TasaIva", u"TasaIVA", Clase::Numero},
    }};
    for (const Campo& c : kCampos) {
        const QVariant guardado = registro.Fields(QString::fromUtf16(c.columna)).Value();
        if (guardado.isNull() || !guardado.isValid())
            continue;
        if (Difiere(campos.texto(QString::fromUtf16(c.caja)), guardado, c.clase))
            return true;
    }
    // The other inputs of the cost chain, where the window has their box:
    // a null amount reads as 0 and a null date as none, so that a discount
    // or a date typed over an empty column is a change.
    for (const Campo& c : kOtros) {
        const QString caja = QString::fromUtf16(c.caja);
        if (campos.existe(caja) && Difiere(campos.texto(caja), registro.Fields(QString::fromUtf16(c.columna)).Value(),
                                           c.clase))
            return true;
    }
    return false;
}

namespace {

struct Celda {
    int columna;
    QString campo;
    Clase clase;
};

// The cells of a sale-price grid row and their columns: the sale class is
// named as configured, the other three trimmed.  The lists of one group
// have no offer-quantity columns: their rows hold the VAT flag, the row
// kind and the ID from the tenth column on.
std::vector<Celda> CeldasFila(const ClasesVenta& clases, bool unGrupo)
{
    std::vector<Celda> celdas{
        {3, u"precio"_s + clases.venta, Clase::Numero},
        {4, u"precio"_s + clases.compulsa.trimmed(), Clase::Numero},
        {5, u"precio"_s + clases.sugerido.trimmed(), Clase::Numero},
        {6, u"precio"_s + clases.oferta.trimmed(), Clase::Numero},
        {7, u"FhOfertaDesde"_s, Clase::Texto},
        {8, u"FhOfertaHasta"_s, Clase::Texto},
        {9, u"CantidadOf2"_s, Clase::Numero},
        {10, u"precio9"_s, Clase::Numero},
        {11, u"CantidadOf3"_s, Clase::Numero},
        {12, u"precio10"_s, Clase::Numero},
    };
    if (unGrupo)
        celdas.resize(6);
    return celdas;
}

}  // namespace

bool CambioFila(AdoRecordset& registro, const GrillaTexto& ventas, int fila, const ClasesVenta& clases,
                bool unGrupo)
{
    for (const Celda& c : CeldasFila(clases, unGrupo)) {
        const QVariant guardado = Utilidades::ValorCampo(registro.Fields(c.campo).Value());
        if (Difiere(ventas.TextMatrix(fila, c.columna), guardado, c.clase))
            return true;
    }
    return false;
}

std::vector<std::pair<int, QString>> CeldasCambiadas(AdoRecordset& registro, const GrillaTexto& ventas, int fila,
                                                     const ClasesVenta& clases, bool unGrupo,
                                                     const QHash<QString, QString>* comoSeMostro)
{
    std::vector<std::pair<int, QString>> out;
    for (const Celda& c : CeldasFila(clases, unGrupo)) {
        const QString texto = ventas.TextMatrix(fila, c.columna);
        if (comoSeMostro) {
            const auto antes = comoSeMostro->constFind(ventas.TextMatrix(0, c.columna).trimmed().toUpper());
            if (antes != comoSeMostro->constEnd() && *antes == texto)
                continue;
        }
        const QVariant guardado = Utilidades::ValorCampo(registro.Fields(c.campo).Value());
        bool difiere = Difiere(texto, guardado, c.clase);
        if (difiere && c.clase == Clase::Numero && !texto.trimmed().isEmpty()) {
            // An amount shown rounded is the stored one at its decimals.
            const int coma = int(texto.trimmed().lastIndexOf(u','));
            const int decimales = coma < 0 ? 0 : int(texto.trimmed().size()) - coma - 1;
            difiere = Utilidades::TextoACur(texto) != Utilidades::ValorACur(guardado).round(std::min(decimales, 4));
        }
        if (difiere)
            out.emplace_back(c.columna, c.campo.toUpper());
    }
    return out;
}

}  // namespace CambioPrecios
