#pragma once
// What the price recalculation of the item window reads and writes: the
// text boxes by their bound column (DataField, any letter case), the check
// boxes' values and the net-price caption.  The item window implements it
// over its controls; CamposMapa keeps the values in memory.

#include <QHash>
#include <QString>

class CamposArticulo {
public:
    virtual ~CamposArticulo() = default;
    // Text of the box bound to `campo`; "" when no box is bound to it.
    virtual QString texto(const QString& campo) const = 0;
    // Writes the box bound to `campo`; nothing when there is none.
    virtual void escribe(const QString& campo, const QString& texto) = 0;
    // Value of the check box bound to `campo` (1 ticked); 0 when none.
    virtual int valorCheck(const QString& campo) const = 0;
    virtual QString precioNeto() const = 0;
    virtual void setPrecioNeto(const QString& texto) = 0;
};

class CamposMapa final : public CamposArticulo {
public:
    QString texto(const QString& campo) const override { return textos_.value(campo.toUpper()); }
    void escribe(const QString& campo, const QString& texto) override { textos_.insert(campo.toUpper(), texto); }
    int valorCheck(const QString& campo) const override { return checks_.value(campo.toUpper()); }
    void marca(const QString& campo, int valor) { checks_.insert(campo.toUpper(), valor); }
    QString precioNeto() const override { return neto_; }
    void setPrecioNeto(const QString& texto) override { neto_ = texto; }
    // How many writes reached the boxes (tests).
    const QHash<QString, QString>& textos() const { return textos_; }

private:
    QHash<QString, QString> textos_;
    QHash<QString, int> checks_;
    QString neto_;
};
