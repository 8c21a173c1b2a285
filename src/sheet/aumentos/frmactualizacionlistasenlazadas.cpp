#include "sheet/aumentos/frmactualizacionlistasenlazadas.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>

#include "core/modglobal_cfg.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "platform/operador.h"
#include "replication/lote.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "sheet/aumentos/modaplicaraumento.h"
#include "sheet/aumentos/reglasaumento.h"
#include "ui/barraestado.h"
#include "ui/estilos.h"

using namespace Qt::StringLiterals;
using namespace modAplicarAumento;

namespace {

constexpr int kFilas = 10;

QLineEdit* cajaFrmactualizacionlistasenlazadas(QWidget* padre, const QString& nombre, int i, bool lista)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setProperty("Index", i);
    if (lista)
        t->setProperty("Tag", u"V_MA_PRECIOSCAB"_s);
    return t;
}

}  // namespace

frmActualizacionListasEnlazadas::frmActualizacionListasEnlazadas(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmActualizacionListasEnlazadas"_s);
    setWindowTitle(u"Actualización de precio"_s);
    auto* g = new QGridLayout(this);
    Label4 = new QLabel(
        u"Desde aquí podra aplicar un porcentaje de aumento sobre el precio de venta de una lista hacia otra."_s, this);
    Label4->setWordWrap(true);
    Label4->setMinimumHeight(40);
    Label4->setObjectName(u"Label4"_s);
    g->addWidget(Label4, 0, 0, 1, 3);
    Label1 = new QLabel(u"Lista origen"_s, this);
    Label2 = new QLabel(u"Lista destino"_s, this);
    Label3 = new QLabel(u"% aumento"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label2->setObjectName(u"Label2"_s);
    Label3->setObjectName(u"Label3"_s);
    g->addWidget(Label1, 1, 0);
    g->addWidget(Label2, 1, 1);
    g->addWidget(Label3, 1, 2);
    for (int i = 0; i < kFilas; ++i) {
        txtOrigen << cajaFrmactualizacionlistasenlazadas(this, u"txtOrigen"_s, i, true);
        txtDestino << cajaFrmactualizacionlistasenlazadas(this, u"txtDestino"_s, i, true);
        txtPorcentaje << cajaFrmactualizacionlistasenlazadas(this, u"txtPorcentaje"_s, i, false);
        g->addWidget(txtOrigen[i], i + 2, 0);
        g->addWidget(txtDestino[i], i + 2, 1);
        g->addWidget(txtPorcentaje[i], i + 2, 2);
    }
    cmdAplicar = new QPushButton(u"Aplicar"_s, this);
    cmdAplicar->setObjectName(u"cmdAplicar"_s);
    cmdSalir = new QPushButton(u"Salir"_s, this);
    cmdSalir->setObjectName(u"cmdSalir"_s);
    for (QPushButton* b : {cmdAplicar, cmdSalir})
        b->setAutoDefault(false);
    g->addWidget(cmdAplicar, kFilas + 2, 1);
    g->addWidget(cmdSalir, kFilas + 2, 2);
    lblEstado = new QLabel(u"..."_s, this);
    lblEstado->setObjectName(u"lblEstado"_s);
    lblEstado->setAlignment(Qt::AlignCenter);
    QFont f(u"MS Sans Serif"_s);
    f.setPointSizeF(9.75);
    lblEstado->setFont(f);
    // an outcome is read whole: it wraps over up to four lines
    lblEstado->setWordWrap(true);
    lblEstado->setMinimumHeight(4 * QFontMetrics(lblEstado->font()).lineSpacing());
    g->addWidget(lblEstado, kFilas + 3, 0, 1, 3);
    PicMsg = new CuadroImagen(this);
    PicMsg->setObjectName(u"PicMsg"_s);
    PicMsg->setFixedHeight(22);
    PicMsg->hide();
    g->addWidget(PicMsg, kFilas + 4, 0, 1, 3);

    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
    // F5 anywhere: the window sees the keys of its boxes first
    for (QList<QLineEdit*>* a : {&txtOrigen, &txtDestino, &txtPorcentaje})
        for (QLineEdit* t : *a)
            t->installEventFilter(this);

    for (int i = 0; i < kFilas; ++i) {
        const QString v = ModGlobal::Cfg(ClaveEnlace(i)).trimmed();
        if (v.isEmpty())
            continue;
        const Enlace e = LeeEnlace(v);
        txtOrigen[i]->setText(e.origen);
        txtDestino[i]->setText(e.destino);
        txtPorcentaje[i]->setText(e.porcentaje);
    }
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    setFixedSize(sizeHint());
}

bool frmActualizacionListasEnlazadas::eventFilter(QObject* o, QEvent* e)
{
    auto* t = qobject_cast<QLineEdit*>(o);
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        if (fase_ == Fase::Libre)
            CmdConsultar();
        return true;
    }
    // a list box that gets the focus, a click or a key is the one F5 fills
    const bool foco = e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress
                   || e->type() == QEvent::KeyPress;
    if (foco && t && t->property("Tag").isValid())
        recordado_ = t;
    return QDialog::eventFilter(o, e);
}

void frmActualizacionListasEnlazadas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        if (fase_ == Fase::Libre)
            CmdConsultar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmActualizacionListasEnlazadas::CmdConsultar()
{
    if (!recordado_ || recordado_->property("Tag").toString().compare(u"V_MA_PRECIOSCAB"_s, Qt::CaseInsensitive) != 0)
        return;
    Lib_ClsCons3& c = ModGlobal::gConsulta();
    c.CampoDevuelto = u"idlista"_s;
    QString sql = u"SELECT IDLISTA,NOMBRE FROM V_MA_PRECIOSCAB WHERE TIPOLISTA='V' ORDER BY IDLISTA"_s;
    QString campo, donde;
    c.ConsultaSearch(sql, nullptr, QString(), &campo, &donde, QString(), true, QString());
    const QString v = Utilidades::ValorCampo(c.ValorDevuelto).toString().trimmed();
    recordado_->setText(v);
}

void frmActualizacionListasEnlazadas::cmdAplicar_Click()
{
    if (fase_ != Fase::Libre)
        return;
    struct Fila {
        int i;
        double p;
        QString origen, destino, texto;
    };
    std::vector<Fila> filas;
    for (int i = 0; i < kFilas; ++i) {
        const double p = PorcentajeEnlace(txtPorcentaje[i]->text());
        const QString origen = txtOrigen[i]->text().trimmed(), destino = txtDestino[i]->text().trimmed();
        if (!origen.isEmpty() && !destino.isEmpty() && p != 0)
            filas.push_back({i, p, origen, destino, txtPorcentaje[i]->text().trimmed()});
    }
    if (filas.empty()) {
        estado(u"Finalizado"_s);
        return;
    }
    // one question for the whole run, naming every link and the margin pass
    // that follows it with the rows each changes
    std::vector<EnlaceAplicado> aplicados;
    for (const Fila& f : filas)
        aplicados.push_back({f.origen, f.destino, f.p});
    // The window is busy for the whole run: neither button starts another.
    // Counting reads the whole lists and changes nothing: an Esc then ends
    // the run before its question.  The links and the margin pass hear a
    // cancel until each commits.
    auto fase = [this](Fase f) {
        fase_ = f;
        for (QPushButton* b : {cmdAplicar, cmdSalir})
            b->setEnabled(f == Fase::Libre);
    };
    auto oyeCancelar = [this] {
        QCoreApplication::processEvents();
        return cancelado_;
    };
    cancelado_ = false;
    CancelaAumento(false);
    fase(Fase::Contando);
    AlcanceEnlaces alcance;
    QString noAplicado;
    try {
        estado(u"Contando los precios a modificar..."_s);
        alcance = PreveEnlaces(aplicados, oyeCancelar);
        // an Esc typed during the last read
        oyeCancelar();
    } catch (const AumentoCancelado&) {
        cancelado_ = true;
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        noAplicado = u"No se aplico ningun aumento: "_s + TextoFallo(e);
    }
    if (noAplicado.isEmpty() && !cancelado_) {
        QStringList enlaces;
        for (size_t i = 0; i < filas.size(); ++i)
            enlaces << PreguntaEnlace(filas[i].origen, filas[i].destino, filas[i].p, alcance.enlaces[i]);
        if (operador().msgBox(PreguntaEnlaces(enlaces, alcance.margenes), Msg::Question | Msg::YesNo, u"Atención"_s)
            != Msg::Yes)
            noAplicado = u"No se aplico ningun aumento."_s;
    }
    if (cancelado_)
        noAplicado = u"Cancelado: no se aplico ningun aumento."_s;
    if (!noAplicado.isEmpty()) {
        fase(Fase::Libre);
        CancelaAumento(false);
        estado(noAplicado);
        return;
    }
    fase(Fase::Aplicando);
    gAumentoConfirmado = true;
    int aplicadas = 0;
    QString fin;
    // the links' rows and the pass's margins reach the other databases
    // together, once the run is over
    ModGruposEmp::LoteCorrida lote;
    for (const Fila& f : filas) {
        // a cancel answered after the previous link committed stops here
        if (cancelado_) {
            fin = u"Cancelado: lista "_s + f.origen + u" a lista "_s + f.destino + u"."_s;
            break;
        }
        estado(u"Aplicando lista "_s + f.origen + u" a lista "_s + f.destino + u"..."_s);
        ModGlobal::GrabaCfg(ClaveEnlace(f.i), f.origen + u"|"_s + f.destino + u"|"_s + f.texto,
                            QString(), 0, u"DATOS"_s, true, false);
        double p = f.p;
        QString articulos, origen = f.origen, destino = f.destino;
        const FinAumento r = ProcesoPirncipal(p, articulos, PicMsg, origen, false, destino);
        if (r == FinAumento::Terminado) {
            ++aplicadas;
            continue;
        }
        fin = r == FinAumento::Cancelado ? u"Cancelado: "_s : u"No se aplico: "_s;
        fin += u"lista "_s + f.origen + u" a lista "_s + f.destino + u"."_s;
        break;
    }
    if (aplicadas > 0 && cancelado_) {
        // the pass belongs to the cancelled part of the run: the links
        // already applied keep their prices, and no margin is touched
        fin += fin.isEmpty() ? u"Cancelado: no se recalculo ningun margen."_s : u" No se recalculo ningun margen."_s;
    } else if (aplicadas > 0) {
        try {
            const QString error = CorrigeMargenes([this](const QString& t) { estado(t); }, oyeCancelar);
            if (!error.isEmpty())
                fin += (fin.isEmpty() ? QString() : u" "_s) + u"No se corrigieron los margenes: "_s + error;
        } catch (const AumentoCancelado&) {
            // rolled back: every margin as it was before the pass
            fin += (fin.isEmpty() ? QString() : u" "_s) + u"Cancelado: no se recalculo ningun margen."_s;
        }
    }
    // what follows only sends what the office committed: nothing left to
    // cancel, so Esc asks nothing now
    fase(Fase::Enviando);
    CancelaAumento(false);
    // each link and the pass committed the pieces that carry their rows:
    // what does not reach a point of sale now waits for its next
    // replication
    const bool enviado = lote.Envia([this](const QString& t) { estado(t); });
    if (!enviado && aplicadas > 0 && !fin.isEmpty())
        fin += ConexionPerdida()
                   ? u" Los puntos de venta no se actualizaron: se actualizarán en la próxima replicación."_s
                   : u" Los puntos de venta que no se actualizaron lo harán en la próxima replicación."_s;
    if (fin.isEmpty())
        fin = u"Finalizado"_s;
    else if (aplicadas > 0)
        fin = u"Aplicados "_s + QString::number(aplicadas) + u" de "_s + QString::number(filas.size())
            + u" enlaces: sus precios quedaron grabados. "_s + fin;
    fase(Fase::Libre);
    estado(fin);
}

void frmActualizacionListasEnlazadas::estado(const QString& texto)
{
    lblEstado->setText(texto);
    lblEstado->repaint();
}

void frmActualizacionListasEnlazadas::reject()
{
    // Esc or the close box while a run goes on; the window stays until the
    // run has ended.  While counting nothing has changed yet: the run ends
    // at once.  While the links or the margin pass write, ask, and a Yes
    // rolls back the one being written and stops the rest.  Once everything
    // is committed there is nothing left to cancel.
    switch (fase_) {
    case Fase::Libre:
        QDialog::reject();
        return;
    case Fase::Contando:
        cancelado_ = true;
        return;
    case Fase::Aplicando:
        if (!cancelado_
            && operador().msgBox(u"¿Cancela la actualización de precios en curso?"_s, Msg::Question | Msg::YesNo,
                                 u"Atención"_s)
                   == Msg::Yes
            && fase_ == Fase::Aplicando) {
            cancelado_ = true;
            CancelaAumento();
        }
        return;
    case Fase::Enviando:
        return;
    }
}
