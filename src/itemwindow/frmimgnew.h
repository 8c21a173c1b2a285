#pragma once
// "Ver imagen": a window that shows one picture file fitted into itself
// (centred, never enlarged), refitted when it is resized.

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;

class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget* parent = nullptr);

    QString pImagen;   // the picture file, set before Form_Load

    // Loads pImagen; false (and an empty window) when it is no picture.
    bool Form_Load();
    const QImage& imagen() const { return imagen_; }
    QLabel* lienzo() const { return lienzo_; }

    // Shows a picture file modally through the operator service.
    static void Muestra(const QString& ruta, QWidget* padre);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Dibuja();
    QLabel* lienzo_ = nullptr;
    QImage imagen_;
};
