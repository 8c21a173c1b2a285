#pragma once
// The search boxes and lists that closed list look-up windows leave for the next ones.

class ModeloConsulta;
class QComboBox;
class QObject;
class QTableView;
class QWidget;

namespace ReservaConsulta {

// The window's list: one of a closed window, or a new one.
void tomaLista(QWidget* ventana, QTableView** vista, ModeloConsulta** modelo);
// Hands the list back for the next window (or leaves it to its own window when enough are kept).
void devuelveLista(QTableView* v, ModeloConsulta* m, QObject* ventana);
// A search box of a closed window, or a new one.
QComboBox* tomaBuscador(QWidget* padre);
// Hands the box back empty for the next window.
void devuelveBuscador(QComboBox* cb, QObject* ventana);
// Deletes every kept box and list.
void vaciaReserva();

}  // namespace ReservaConsulta
