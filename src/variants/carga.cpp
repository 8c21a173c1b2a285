// Opening the window and its load: lists, grid, parent, web flag, the
// stored children and the tab to start on.
#include "variants/frmarttalles.h"

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QTabWidget>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"

void frmArtTalles::Abre(QWidget* owner, const QString& codigo, const QString& descripcion)
{
    // An item shown but not saved (a new one) has no children to keep.
    if (!CatalogoTallesColores().buscaArticulo(codigo)) {
        operador().msgBox(QStringLiteral("Debe grabar el articulo para poder ingresar al detalle."),
                          int(Msg::OkOnly) | int(Msg::Information), QStringLiteral("Aviso"));
        return;
    }
    frmArtTalles w(owner);
    w.pLados = CatalogoTallesColores::usaLados();
    w.pCodArtPadre = codigo;
    w.pDescPadre = descripcion;
    w.Muestra();
}

void frmArtTalles::Form_Load()
{
    cargaLabels();
    cmbVista->blockSignals(true);
    cmbVista->clear();
    cmbVista->addItem(QStringLiteral("Lista"));
    cmbVista->addItem(QStringLiteral("Detalle"));
    cmbVista->blockSignals(false);
    mTipoListaColores = ModGlobal::Cfg(QStringLiteral("TIPO_LISTA_COLORES"));
    mSaltarClickTab = false;
    KeyPreview = true;
    frmConsultar->hide();
    muestraReparacion();

    cargaSexos();
    cargaTalles();
    cargaColores();
    InicializaGrid();
    mGrillaModificada = false;

    cargaArticuloPadre();
    configuraSolapas();
    muestraDatosPadre();
    cargaMostrarWeb();

    // The stored children, as the database returns them.  A suspended
    // child is neither listed nor ticked.
    const FilasVariantes::Contexto c = contexto();
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_TARMENO WHERE ") + armaFiltroHijos(), rs);
    bool leidos = false;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        leidos = true;
        const FilasVariantes::DatosHijo d = FilasVariantes::DatosHijo::de(rs);
        if (d.estaSuspendido())
            continue;
        const QString sexo = FilasVariantes::leerSexo(d);
        if (!sexo.isEmpty())
            tildaSexo(sexo);
        const int fila = FilasVariantes::agregaHijo(*MSFlexGrid1, d, c, catalogo_);
        // Ticked by the codes the child's code holds (what a generation
        // suspends by), their catalogue names; by its stored names only
        // when its code holds none.
        const auto nombre = [&](const QString& porCodigo, int col) {
            return porCodigo.trimmed().isEmpty() ? MSFlexGrid1->TextMatrix(fila, col) : porCodigo;
        };
        tildaEntrada(lstTalles, nombre(catalogo_.obtenerTalle(d.idArticulo), FilasVariantes::kColTalle));
        tildaEntrada(lstColores, nombre(catalogo_.obtenerColor(d.idArticulo), FilasVariantes::kColColor));
        pintaFila(fila);
    }
    mCargados.clear();
    GrabacionVariantes::recuerdaGrilla(mCargados, catalogo_, *MSFlexGrid1, c);

    if (usaProcedencia() || leidos) {
        SSTab1->setCurrentIndex(3);
    } else {
        if (tildados(LstSexo, false).isEmpty() && LstSexo->count() > 2)
            LstSexo->item(2)->setCheckState(Qt::Checked);
        SSTab1->setCurrentIndex(1);
    }

    // The stored view, shown as it is: only the operator's change of
    // "Vista" stores it.
    const int vista = mTipoListaColores.trimmed() == QLatin1String("1") ? 1 : 0;
    cmbVista->blockSignals(true);
    cmbVista->setCurrentIndex(vista);
    cmbVista->blockSignals(false);
    aplicaVistaColores();
    pintaFilas();
}

void frmArtTalles::Form_Unload() {}

void frmArtTalles::tildaSexo(const QString& codigo)
{
    for (int i = 0; i < LstSexo->count(); ++i) {
        QListWidgetItem* it = LstSexo->item(i);
        if (it->data(Qt::UserRole).toString().trimmed().compare(codigo, Qt::CaseInsensitive) == 0) {
            it->setCheckState(Qt::Checked);
            return;
        }
    }
}

void frmArtTalles::tildaEntrada(QListWidget* lista, const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return;
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* it = lista->item(i);
        if (it->text().trimmed().compare(t, Qt::CaseInsensitive) == 0) {
            it->setCheckState(Qt::Checked);
            return;
        }
    }
}
