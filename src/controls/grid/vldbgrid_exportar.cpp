// The paged grid's spreadsheet export: the program's own or the common one, with its progress.

#include "controls/grid/vldbgrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>

#include "controls/grid/exportaciongrilla.h"
#include "controls/grid/vldbgrid_comun.h"
#include "core/modglobal_cfg.h"
#include "platform/programa.h"
#include "ui/barraestado.h"

using namespace VlDbGridComun;

// --- export ------------------------------------------------------------------

void VlDbGrid::ExportarExcel()
{
    // The last load's statement carries its search filter but no page cut, so the export covers
    // more than the page on screen. Before a load it is empty and the grid's own statement is
    // used.
    QString st = mSentenciaActual_.isEmpty() ? s_.sql : mSentenciaActual_;
    const QString propio = ModGlobal::Cfg(QStringLiteral("EXPORTAEXCELGRILLA")).trimmed();
    bool conPropio = false;
    for (const QString& n : propio.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (n.trimmed().compare(Programa::nombreEjecutable(), CI) == 0)
            conPropio = true;
    if (conPropio)
        ExportarExcelPorRsOSCX(st, true, QString(), QString(), QString());
    else
        ModExportarExcel::ExportarExcelPorRS(st, true, QString(), QString(), QString(), nullptr, 0, QString());
}

void VlDbGrid::ExportarExcelPorRsOSCX(QString& sql, bool Preview, const QString& ElTitulo, const QString& ElTitulo1,
                                      const QString& ElNombre, const QString& CamposTotaliza)
{
    QElapsedTimer reloj;
    ExportacionGrilla::Avance avance;
    // Starts the clock that the other two callbacks read, so it has to run before them: elapsed()
    // on a timer never started is undefined.
    avance.inicio = [this, &reloj] {
        cmdCancel_->show();
        pbar_->hide();
        picMsg_->show();
        reloj.start();
    };
    // the progress and the window events at most every 50 ms: a repaint per
    // cell would cost more than the cell
    double ultimo = -1;
    // The first call draws whatever the clock says, since ultimo is still -1, and so does a call
    // made once cancelling is asked. This callback only reads the clock; cancelado restarts it.
    avance.progreso = [this, &reloj, &ultimo](double p, const QString& t) {
        if (ultimo >= 0 && reloj.elapsed() < 50 && !mCancelarCarga_)
            return;
        ultimo = p;
        ProgressBar(picMsg_, p, 255, t);
    };
    // The export holds the window's thread, so a click on the cancel button is delivered only when
    // events are run here.
    avance.cancelado = [this, &reloj] {
        if (reloj.elapsed() >= 50) {
            QCoreApplication::processEvents();
            reloj.restart();
        }
        return mCancelarCarga_;
    };
    // The callbacks hold reloj and ultimo by reference, so they must not be kept beyond this call.
    const auto r = ExportacionGrilla::Exporta(baseDatos(), sql, Preview, ElTitulo, ElTitulo1, ElNombre,
                                              CamposTotaliza, avance, nullptr,
                                              [this](const QString& n) { return s_.Titulo(n); });
    // a cancelled export leaves its last state in sight
    if (r != ExportacionGrilla::Resultado::Cancelada)
        picMsg_->hide();
    cmdCancel_->hide();
    // Left set, the flag would make the next CargarPaginas return before reading anything.
    mCancelarCarga_ = false;
}

void VlDbGrid::ProgressBar(CuadroImagen* picture, double porcentaje, long color, const QString& texto)
{
    if (picture && picture->width() > 0 && picture->height() > 0)
        ModGlobal::DibujaProgreso(picture, porcentaje, color, texto);
}
