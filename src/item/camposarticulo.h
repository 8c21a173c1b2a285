#pragma once
// What the item window's rules read and write: the boxes and check boxes
// by their bound column (DataField, any letter case), their enabled and
// visible state, the named labels, the grids by name and the unbound
// controls by object name.  The item window implements it once over its
// controls; CamposMapa keeps the values in memory for the item card, the
// spreadsheet editor and the tests.

#include <QHash>
#include <QSet>
#include <QString>
#include <map>
#include <memory>

#include "platform/grilla.h"

class CamposArticulo {
public:
    virtual ~CamposArticulo() = default;
    // Text of the box bound to `campo`; "" when no box is bound to it.
    virtual QString texto(const QString& campo) const = 0;
    // Writes the box bound to `campo`; nothing when there is none.
    virtual void escribe(const QString& campo, const QString& texto) = 0;
    // Value of the check box bound to `campo` (1 ticked); 0 when none.
    virtual int valorCheck(const QString& campo) const = 0;
    virtual void escribeCheck(const QString& campo, int valor) = 0;
    // Whether a field exists, is enabled, is visible (its own flag: a
    // window driven hidden still has visible fields); enabling it.
    virtual bool existe(const QString& campo) const = 0;
    virtual bool habilitado(const QString& campo) const = 0;
    virtual bool visible(const QString& campo) const = 0;
    virtual void habilita(const QString& campo, bool habilitar) = 0;
    // Named labels: "PrecioNeto", "LblArt", "LblPrecioInsert", "LblDescFlete".
    virtual QString etiqueta(const QString& nombre) const = 0;
    virtual void escribeEtiqueta(const QString& nombre, const QString& texto) = 0;
    // A grid by its name ("MSFlexGrid6"); nullptr when there is none.
    virtual GrillaTexto* grilla(const QString& nombre) = 0;
    // Controls bound to no column, by object name ("ChkLimpiar" gives "1"
    // when ticked, a combo box its text); "" when there is none.
    virtual QString textoControl(const QString& nombre) const = 0;
    virtual void escribeControl(const QString& nombre, const QString& texto) = 0;

    QString precioNeto() const { return etiqueta(QStringLiteral("PrecioNeto")); }
    void setPrecioNeto(const QString& t) { escribeEtiqueta(QStringLiteral("PrecioNeto"), t); }
};

// Every field exists, enabled and visible until told otherwise.
class CamposMapa final : public CamposArticulo {
public:
    QString texto(const QString& campo) const override { return textos_.value(campo.toUpper()); }
    void escribe(const QString& campo, const QString& texto) override { textos_.insert(campo.toUpper(), texto); }
    int valorCheck(const QString& campo) const override { return checks_.value(campo.toUpper()); }
    void escribeCheck(const QString& campo, int valor) override { checks_.insert(campo.toUpper(), valor); }
    void marca(const QString& campo, int valor) { escribeCheck(campo, valor); }
    bool existe(const QString& campo) const override { return !ausentes_.contains(campo.toUpper()); }
    bool habilitado(const QString& campo) const override { return !deshabilitados_.contains(campo.toUpper()); }
    bool visible(const QString& campo) const override { return !ocultos_.contains(campo.toUpper()); }
    void habilita(const QString& campo, bool h) override
    {
        if (h)
            deshabilitados_.remove(campo.toUpper());
        else
            deshabilitados_.insert(campo.toUpper());
    }
    void oculta(const QString& campo, bool o = true)
    {
        if (o)
            ocultos_.insert(campo.toUpper());
        else
            ocultos_.remove(campo.toUpper());
    }
    void quita(const QString& campo) { ausentes_.insert(campo.toUpper()); }
    QString etiqueta(const QString& nombre) const override { return etiquetas_.value(nombre.toUpper()); }
    void escribeEtiqueta(const QString& nombre, const QString& t) override { etiquetas_.insert(nombre.toUpper(), t); }
    GrillaTexto* grilla(const QString& nombre) override
    {
        const auto it = grillas_.find(nombre.toUpper());
        return it == grillas_.end() ? nullptr : it->second.get();
    }
    GrillaMemoria& agregaGrilla(const QString& nombre, int filas, int columnas)
    {
        auto g = std::make_shared<GrillaMemoria>(filas, columnas, 1);
        GrillaMemoria& r = *g;
        grillas_[nombre.toUpper()] = std::move(g);
        return r;
    }
    QString textoControl(const QString& nombre) const override { return controles_.value(nombre.toUpper()); }
    void escribeControl(const QString& nombre, const QString& t) override { controles_.insert(nombre.toUpper(), t); }
    // What the boxes hold (tests).
    const QHash<QString, QString>& textos() const { return textos_; }

private:
    QHash<QString, QString> textos_;
    QHash<QString, int> checks_;
    QSet<QString> deshabilitados_, ocultos_, ausentes_;
    QHash<QString, QString> etiquetas_;
    QHash<QString, QString> controles_;
    // A copy of the map shares its grids.
    std::map<QString, std::shared_ptr<GrillaMemoria>> grillas_;
};
