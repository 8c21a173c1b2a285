// The card's save on the item save core: the prices by percentage over
// cost, the item with its satellite rows in one transaction repeated at
// the points of sale, its deletion (a suspension for an item with stock
// movements), and the picture stored or removed with the save.
#include "itemcard/frmtarmeno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <array>

#include "core/modglobal_cfg.h"
#include "data/modglobal_db.h"
#include "itemcard/bajavariantes.h"
#include "itemcard/documentosrelacionados.h"
#include "itemwindow/camposventana.h"
#include "itemwindow/imagengrabacion.h"
#include "itemwindow/nuevalistacompras.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "pricing/articulos_precios.h"
#include "replication/modgruposemp.h"
#include "ui/barraestado.h"

using namespace Qt::StringLiterals;

// "Respetar porcentajes": the policy of the class mark-ups goes into an
// empty policy box; a policy not stored yet is created by the save's own
// transaction (`previas`).  False when no policy code could be had.
bool frmTarmeno::RespetaPorcentaje(QStringList& previas, std::function<bool()>* ocupada)
{
    if (ChkRespetaPorcentaje->checkState() != Qt::Checked)
        return true;
    QLineEdit* caja = Txt(u"PoliticaPrecios"_s);
    if (!caja || !caja->text().trimmed().isEmpty())
        return true;
    Currency p[8];
    for (int i = 0; i < 8; ++i)
        if (QLineEdit* t = Txt(u"Utl_P%1"_s.arg(i + 1)))
            p[i] = Utilidades::TextoACur(t->text());
    const Articulos::PoliticaPorcentajes politica = Articulos::PreparaPoliticaPrecios(p);
    if (politica.codigo.isEmpty())
        return false;
    caja->setText(politica.codigo);
    if (!politica.alta.isEmpty()) {
        previas << politica.alta;
        // another station may store the same policy before this save commits
        if (ocupada) {
            std::array<Currency, 8> valores;
            std::copy(std::begin(p), std::end(p), valores.begin());
            *ocupada = [codigo = politica.codigo, valores] {
                Currency v[8];
                std::copy(valores.begin(), valores.end(), std::begin(v));
                return Articulos::PoliticaOcupada(codigo, v);
            };
        }
    }
    return true;
}

// The choice of the box, written once the save has committed, and only
// when it differs from the setting (a missing setting reads as "NO").
void frmTarmeno::GrabaRespetaPorcentaje()
{
    const bool si = ChkRespetaPorcentaje->checkState() == Qt::Checked;
    const bool guardado = ModGlobal::Cfg(u"RespetaPorcentaje"_s).trimmed().compare(u"SI"_s, Qt::CaseInsensitive) == 0;
    if (si != guardado)
        ModGlobal::GrabaCfg(u"RespetaPorcentaje"_s, si ? u"SI"_s : u"NO"_s);
}

QStringList frmTarmeno::SentenciasDocumentos()
{
    // Nothing taken for the item (a list not read), or the list as stored:
    // the rows stay.
    const DocumentosRelacionados documentos(mDocumentos);
    const QString codigo = txtFields[0]->text();
    if (documentos.SinDocumentos() || mBaja)
        return {};
    std::vector<DocumentoRelacionado> guardados{DocumentoRelacionado{}};
    DocumentosRelacionados(guardados).Lee(ModGlobal::gDB(), codigo.trimmed());
    const auto textos = [](const DocumentosRelacionados& d) {
        QStringList r;
        for (const DocumentosRelacionados::Documento& x : d.Documentos())
            r << x.ruta + u'\n' + x.observaciones;
        return r;
    };
    if (textos(documentos) == textos(DocumentosRelacionados(guardados)))
        return {};
    return documentos.Sentencias(codigo);
}

void frmTarmeno::GrabarArticulo()
{
    // A new price policy the save creates may be stored by another station
    // first (one code for one set of values): the save then looks it up
    // again and takes its code, a few times at most.
    for (int intento = 0; intento < 3; ++intento)
        if (!GrabarArticuloUnaVez())
            return;
    mError = true;
    operador().msgBox(u"No se pudo grabar la nueva política de precios: otra estación la está creando. "
                      u"Intente nuevamente."_s,
                      Msg::OkOnly | Msg::Exclamation, u"Aviso al operador"_s);
}

bool frmTarmeno::GrabarArticuloUnaVez()
{
    GrabacionArticulo::Entrada entrada;
    // The policy box as the clerk left it: a code RespetaPorcentaje puts in
    // it names a policy that only a committed save stores.
    QLineEdit* cajaPolitica = Txt(u"PoliticaPrecios"_s);
    const QString politicaAntes = cajaPolitica ? cajaPolitica->text() : QString();
    if (!mBaja && !RespetaPorcentaje(entrada.previas, &entrada.politicaOcupada)) {
        mError = true;
        return false;
    }
    // The list views loaded for the item saved go with it.
    ListasPrecios::Filas compras, ventas;
    if (mListasCargadas && mListasDe.compare(Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25),
                                             Qt::CaseInsensitive) == 0) {
        compras = FilasLista(LvwCompras);
        ventas = FilasLista(LvwVentas);
        entrada.compras = &compras;
        entrada.ventas = &ventas;
        entrada.ventasMostradas = &mVentasMostradas;
        entrada.ventasCargadas = &mVentasCargadas;
    }
    entrada.documentos = SentenciasDocumentos();
    entrada.mostrado = mMostrado.hay && mModificacion ? &mMostrado : nullptr;
    entrada.monedaVisible = !CmbMoneda->isHidden();
    entrada.moneda = codigoMoneda();
    entrada.usuario = ModGlobal::gUsuarioLogeado;
    // The picture goes with the save only when the operator changed it: a
    // chosen one is stored, a blank path removes the item's pictures.
    const QString origen = Txt(u"RutaImagen"_s) ? Txt(u"RutaImagen"_s)->text().remove(u'"').trimmed() : QString();
    ImagenGrabacion imagen(mRutaImagenes, txtFields[0]->text());
    if (mImagenModificada && !mBaja && !pBorrador) {
        if (origen.isEmpty())
            imagen.QuitaAlGrabar();
        else if (imagen.Prepara(origen))
            entrada.rutaImagenGuardada = imagen.rutaGuardada();
    }
    const bool baja = mBaja;
    // The variants go with their parent's deletion.
    if (baja && !mAlta && !mModificacion)
        entrada.conLaBaja = BajaVariantes::Sentencias(ModGlobal::gDB(), txtFields[0]->text(), &entrada.hijosConLaBaja);
    ModGruposEmp::AvisoReplicacion aviso;
    const GrabacionArticulo::Resultado r = GrabacionArticulo::Graba(campos(), *this, entrada);
    if (r.ejecutada)
        aviso.MuestraEn(sbStatusBar);
    // A deleted item's pictures go with it: a later item given the same
    // code must not find them as its own.
    if (r.borrado)
        imagen.QuitaAlGrabar();
    imagen.TrasGrabar(r.ejecutada);
    if (r.ejecutada && !pBorrador)
        mImagenModificada = false;
    if (r.ejecutada && !baja)
        GrabaRespetaPorcentaje();
    else if (!r.ejecutada && cajaPolitica)
        cajaPolitica->setText(politicaAntes);
    if (r.politicaTomada) {
        // nothing was told or kept: the next attempt starts as this one did
        mBaja = baja;
        return true;
    }
    // "Crear" of "Nueva Lista de Compras": its row once the item is stored.
    NuevaListaCompras::TrasGrabar(*this, r.ejecutada, baja, txtFields[0]->text(), sbStatusBar);
    return false;
}
