#pragma once
// "Ver imagen": a window that shows one picture file fitted into itself
// (centred, never enlarged), refitted whenever it is resized.

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;

class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget* parent = nullptr);

    QString pImagen;   // the picture as stored in the item (relative or absolute)

    // Loads pImagen: a file that is missing or no picture goes to the error
    // dialog (retry, ignore, or leave) and leaves the window empty.  False
    // when no picture was loaded.
    bool Form_Load();
    const QImage& imagen() const { return imagen_; }
    QLabel* lienzo() const { return lienzo_; }

    // Shows a picture file modally through the operator service.
    static void Muestra(const QString& ruta, QWidget* padre);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Dibuja();
    QLabel* lienzo_ = nullptr;
    QImage imagen_;
    bool activada_ = false;
};
