#pragma once
// The column chooser of the paged grid: a list of the statement's columns
// with ticks, moved up and down, applied with "Aplicar" or "Todos".

#include <QDialog>

#include "controls/grid/grillalogica.h"

class QListWidget;

class FrmCampos : public QDialog {
    Q_OBJECT
public:
    // Loads the list from `sel` (its inputs); the outputs are written back
    // into `sel` when the window hides.
    explicit FrmCampos(SeleccionColumnas& sel, QWidget* parent = nullptr);

    QListWidget* lista() const { return lstLista_; }
    void Aplicar();
    void Todos();
    void Sube();
    void Baja();
    void Cerrar();

private:
    void muestra(int seleccion);
    void lee();
    SeleccionColumnas& sel_;
    QListWidget* lstLista_ = nullptr;
};
