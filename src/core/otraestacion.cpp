#include "core/otraestacion.h"

#include "platform/operador.h"

using namespace Qt::StringLiterals;

namespace OtraEstacion {

namespace {
const QString kTitulo = u"Aviso al operador"_s;
}

QString MensajeInexistente(const QString& codigo)
{
    return u"El articulo "_s + codigo.trimmed() + u" ya no existe: fue borrado en otra estacion. No se grabaron sus cambios."_s;
}

bool AvisaInexistente(const QString& codigo, bool ofreceLimpiar)
{
    if (!ofreceLimpiar) {
        operador().msgBox(MensajeInexistente(codigo), Msg::OkOnly | Msg::Exclamation, kTitulo);
        return false;
    }
    return operador().msgBox(MensajeInexistente(codigo) + u"\r\n¿Desea limpiar la ventana?"_s,
                             Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, kTitulo)
           == Msg::Yes;
}

bool ConfirmaSobreOtraEstacion(const QString& codigo)
{
    return operador().msgBox(u"El articulo "_s + codigo.trimmed()
                                 + u" fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la "
                                   u"otra estacion?"_s,
                             Msg::YesNo | Msg::Question | Msg::DefaultButton2, kTitulo)
           == Msg::Yes;
}

bool MismoValor(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a == b)
        return true;
    QString x = a.toString(), y = b.toString();
    while (x.endsWith(u' '))
        x.chop(1);
    while (y.endsWith(u' '))
        y.chop(1);
    return x == y;
}

}  // namespace OtraEstacion
