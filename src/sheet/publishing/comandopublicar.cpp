/*
 * Publishes one catalogue to the web shop: it sends the data to the store, then the item and
 * category pictures by FTP, and ends with the public link. Ejecuta runs the steps in a fixed
 * order; a step that returns false ends the run, and r_ collects what happened for Fallas and
 * Resumen. The steps share the lists of pictures and categories, and also the setting
 * DIR_WEB_IMG_TMP, which tells where uploads go and is rewritten between stages. The operator can
 * cancel at the numbered steps, up to the start of the picture upload.
 */
#include "sheet/publishing/comandopublicar.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <vector>

#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/conexiontienda.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/transaccion.h"
#include "platform/operador.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"
#include "sheet/publishing/configuracionweb.h"
#include "sheet/publishing/enlacepublico.h"
#include "sheet/publishing/transferencia.h"
#include "ui/dll_display.h"

namespace {

const QString kTitulo = QStringLiteral("Subiendo lista a la web");
const QString kRubros = QStringLiteral("/rubros");
constexpr long kRojo = 255;

QString cfgComandopublicar(const char* clave) { return ModGlobal::Cfg(QLatin1String(clave)); }

// A column the recordset does not have gives an empty text, not an error.
QString campo(AdoRecordset& rs, const char* nombre)
{
    AdoField* f = rs.findField(QLatin1String(nombre));
    return f ? Utilidades::ValorCampoTexto(f->Value()) : QString();
}

// ModificoImagen as the look-up gives it: Null or empty (no item, or never
// flagged) and a set bit ("1", or the bit's text "Verdadero") mean changed.
bool cambiada(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    const QString t = v.toString().trimmed();
    // Texts outside this list, such as "0" or "Falso", mean unchanged.
    for (const char* si : {"", "1", "-1", "true", "verdadero"})
        if (t.compare(QLatin1String(si), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString leidos(int i, int n)
{
    return QStringLiteral("Leidos: ") + QString::number(i) + QStringLiteral(" de ") + QString::number(n);
}

}  // namespace

// ---- the outcome

bool ComandoPublicar::Resultado::tiendaCompleta() const { return conectado && tienda.sinFallas(); }

bool ComandoPublicar::Resultado::imagenesCompletas() const
{
    // Comparing sizes is enough because SubeImagenes adds a name to the sent list once, and only
    // if it was listed. With nothing listed, 0 equals 0 and the pictures count as complete.
    return imagenesEnviadas.size() == imagenesListadas.size() && rubrosFallidos == 0;
}

bool ComandoPublicar::Resultado::completo() const
{
    // A run without a link is not complete, even if all its data and pictures went.
    return fin == Enviado && tiendaCompleta() && finalizado && imagenesCompletas() && !enlace.trimmed().isEmpty();
}

QStringList ComandoPublicar::Resultado::Fallas() const
{
    QStringList f;
    // A run that was stopped or had no store sent nothing, so it has no send failures; its reason
    // is told by Resumen. A cancelled run may have sent part, so its failures are still listed.
    if (fin != Enviado && fin != Cancelado)
        return f;
    // Without a connection no table was tried, so this one reason stands for the rest.
    if (!conectado) {
        f << QStringLiteral("tienda: sin conexion (") + errorConexion + QLatin1Char(')');
        return f;
    }
    f << tienda.Fallas();
    if (tienda.fin == QOLMySQL::Resultado::Abandonada)
        f << QStringLiteral("tienda: envio interrumpido por un error");
    if (!errorFinalizado.isEmpty())
        f << QStringLiteral("V_MV_INSERT: no se marco como publicado (") + errorFinalizado + QLatin1Char(')');
    const auto noEnviados = [](int n) {
        return n == 1 ? QStringLiteral("1 archivo no se envio por FTP")
                      : QString::number(n) + QStringLiteral(" archivos no se enviaron por FTP");
    };
    const int imagenes = int(imagenesListadas.size() - imagenesEnviadas.size());
    if (imagenes > 0)
        f << QStringLiteral("imagenes: ") + noEnviados(imagenes);
    if (rubrosFallidos > 0)
        f << QStringLiteral("imagenes de rubros: ") + noEnviados(rubrosFallidos);
    return f;
}

QString ComandoPublicar::Resultado::Resumen() const
{
    QString t;
    switch (fin) {
    case Detenido: return QStringLiteral("no se publico (") + motivo + QLatin1Char(')');
    case Cancelado: return QStringLiteral("cancelado por el operador");
    case SinTienda: return QStringLiteral("no se publico (no hay una fila de la tienda, puerto 3306, con servidor en V_TA_TPV)");
    case Enviado: break;
    }
    // The order of the tests matters: a run without a connection is not complete either, and must
    // read "no se publico" and not "con errores".
    t = completo()    ? QStringLiteral("publicado")
        : !conectado    ? QStringLiteral("no se publico")
                        : QStringLiteral("publicado con errores");
    // The table has no result when the send did not reach it; that counts as 0 rows.
    const QOLMySQL::ResultadoTabla* c = tienda.tabla(QStringLiteral("catalogos"));
    t += QStringLiteral(" (catalogos ") + QString::number(c ? c->Guardadas() : 0) + QStringLiteral(", imagenes ")
       + QString::number(imagenesEnviadas.size()) + QStringLiteral(" de ") + QString::number(imagenesListadas.size())
       + QStringLiteral(", rubros ") + QString::number(rubrosEnviados.size()) + QStringLiteral(" de ")
       + QString::number(rubros) + QStringLiteral(", enlace ")
       + (enlace.trimmed().isEmpty() ? QStringLiteral("ninguno") : enlace.trimmed()) + QLatin1Char(')');
    const QStringList f = Fallas();
    if (!f.isEmpty())
        t += QStringLiteral("; fallas: ") + f.join(QStringLiteral("; "));
    return t;
}

// ---- the command

ComandoPublicar::ComandoPublicar(Ventana& ventana, const QString& catalogo, bool publicarTodo, bool automatico,
                                 bool desdeCatalogo)
    : v_(ventana),
      catalogo_(catalogo.trimmed()),
      publicarTodo_(publicarTodo),
      automatico_(automatico),
      desdeCatalogo_(desdeCatalogo)
{
    numero_ = EnlacePublico::Numero(catalogo_);
}

// With n at 0 the result is i itself, which avoids the division. 3 of 4 gives 75.
double ComandoPublicar::Porcentaje(int i, int n) { return n == 0 ? double(i) : double(i) * 100.0 / n; }

QString ComandoPublicar::CarpetaCatalogo(const QString& dirWebImg, const QString& actual, const QString& cuenta,
                                         int catalogo)
{
    // With "/web", account "A12" and catalogue 7 the folder is "/web/A127"; a slash already at the
    // end is not doubled.
    if (!dirWebImg.isEmpty()) {
        QString c = dirWebImg;
        if (!c.endsWith(QLatin1Char('/')))
            c += QLatin1Char('/');
        return (c + cuenta.trimmed() + QString::number(catalogo)).trimmed();
    }
    // The families' folder of an earlier run is not the catalogue's.
    QString c = actual.trimmed();
    // SubeRubros leaves DIR_WEB_IMG_TMP ending in "/rubros". Without this loop the next run would
    // take that as the catalogue's folder and add another "/rubros". It repeats because a value
    // may carry several: "x/rubros/rubros" gives "x".
    while (c.endsWith(kRubros, Qt::CaseInsensitive))
        c.chop(kRubros.size());
    return c;
}

// Asks the notice whether a cancel is pending, without giving it a new text.
bool ComandoPublicar::cancelado()
{
    bool c = false;
    ModGlobal::gDisplay().CartelMostrar(c);
    return c;
}

// Shows the step's name and sees a cancel asked for since the last call. On a cancel it closes the
// notice and sets the outcome, so the caller just has to return false.
bool ComandoPublicar::paso(const QString& nombre)
{
    bool c = false;
    ModGlobal::gDisplay().CartelMostrar(c, kTitulo, QStringLiteral("Espere por favor"), nombre);
    if (c) {
        ModGlobal::gDisplay().CartelCerrar();
        r_.fin = Resultado::Cancelado;
        return false;
    }
    return true;
}

// Checks what the run needs before anything is sent. On a failure it sets only the reason, and the
// outcome keeps its starting value. An automatic run is not stopped by a message box for a missing
// account code, but a missing catalogue is told in both modes.
bool ComandoPublicar::Verifica()
{
    v_.LimpiaEnlace();
    if (catalogo_.isEmpty()) {
        r_.motivo = QStringLiteral("no hay catalogo");
        operador().msgBox(QStringLiteral("Debe seleccionar un catalogo!"), int(Msg::OkOnly) | int(Msg::Information),
                          QStringLiteral("Aviso"));
        return false;
    }
    if (cfgComandopublicar("FTP_CODIGOCTA").trimmed().isEmpty()) {
        r_.motivo = QStringLiteral("falta el codigo de cuenta FTP_CODIGOCTA");
        if (!automatico_)
            operador().msgBox(QStringLiteral("Debe configurar el codigo quelta para poder continuar."),
                              int(Msg::OkOnly) | int(Msg::Information), QStringLiteral("Aviso"));
        return false;
    }
    // The catalogue's folder is taken now, from the settings as they are
    // before this run writes any of them.
    carpetaCatalogo_ = CarpetaCatalogo(cfgComandopublicar("DIR_WEB_IMG"), cfgComandopublicar("DIR_WEB_IMG_TMP"), cfgComandopublicar("FTP_CODIGOCTA"), numero_);
    carpetaRubros_ = carpetaCatalogo_ + kRubros;
    return true;
}

bool ComandoPublicar::Catalogo()
{
    // A run started from the catalogue itself finds it already saved, so it is not created again.
    if (!desdeCatalogo_ && !v_.CrearCatalogo()) {
        // A cancel leaves the notice open with its request: it is seen at
        // "paso 1".  A failure was already said.
        const bool pedido = ModGlobal::gDisplay().ventana() && cancelado();
        ModGlobal::gDisplay().CartelCerrar();
        r_.fin = pedido ? Resultado::Cancelado : Resultado::Detenido;
        r_.motivo = QStringLiteral("no se pudo preparar el catalogo");
        return false;
    }
    // The notice must be open from here on, because paso and ListaImagenes use it to see a cancel.
    ModGlobal::gDisplay().CartelInicio(kTitulo, true);
    return true;
}

bool ComandoPublicar::LeeTienda()
{
    const ConfiguracionWeb::DatosTienda t = ConfiguracionWeb::LeeDatosTienda(ModGlobal::gDB());
    Server = t.server;
    Dbname = t.dbname;
    User = t.usuario;
    Pass = t.password;
    puerto_ = t.puerto.trimmed();
    // A row counts as the store's only with a server and port 3306; anything else ends the run as
    // SinTienda, before any sending.
    if (Server.trimmed().isEmpty() || puerto_.compare(QLatin1String("3306"), Qt::CaseInsensitive) != 0) {
        r_.fin = Resultado::SinTienda;
        return false;
    }
    return true;
}

bool ComandoPublicar::EnviaTienda()
{
    v_.LblGrabado(QStringLiteral(" ENVIANDO AL SITIO WEB, ESPERE POR FAVOR... "));
    // A failed connection does not end the run: the tables are skipped, but the pictures travel by
    // FTP and are still sent. The error is kept here because later calls may replace it.
    r_.conectado = QOLMySQL::ConectaMySQL(Server, Dbname, User, Pass);
    if (!r_.conectado)
        r_.errorConexion = QOLMySQL::Conexion().PrimerError();
    // This comes after the connection and before the first table, so a cancel here leaves the
    // store's data untouched.
    if (!paso(QStringLiteral("paso 1")))
        return false;
    // Without a connection every table would only fail again.
    if (r_.conectado) {
        QString lista;
        r_.tienda = QOLMySQL::EnviaInformacionWeb(catalogo_, &v_, QString(), 0, lista);
        if (r_.tienda.fin == QOLMySQL::Resultado::Cancelada) {
            ModGlobal::gDisplay().CartelCerrar();
            r_.fin = Resultado::Cancelado;
            return false;
        }
        // "Anular" on a store error ends the run here: no catalogue marked
        // as published, no pictures; the errors are told at once.
        if (r_.tienda.fin == QOLMySQL::Resultado::Abandonada) {
            ModGlobal::gDisplay().CartelCerrar();
            // Termina sets the outcome, tells the errors and makes the link; the false below then
            // keeps Ejecuta from going on to the pictures and from calling it a second time.
            Termina();
            return false;
        }
    }
    return true;
}

bool ComandoPublicar::Finaliza()
{
    // The cancel is checked before the catalogue is marked, so a run cancelled here leaves it
    // unmarked.
    if (!paso(QStringLiteral("paso 2")))
        return false;
    // Only a catalogue the store took whole is marked as published.
    if (!r_.tiendaCompleta())
        return true;
    // A failure here is shown and kept for Fallas, but the method still returns true: the store
    // already has the data, so the pictures should follow.
    try {
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("UPDATE V_MV_INSERT SET FINALIZADO=1 WHERE IDINSERT=")
                                        + QString::number(numero_));
        r_.finalizado = true;
    } catch (const AdoException& e) {
        r_.errorFinalizado = e.description();
        operador().msgBox(e.description(), int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("Aviso"));
    }
    return true;
}

// Points the uploads at the catalogue's folder. It has to run after the store's part, because
// EnviaCatalogo sets the same setting to the logos folder, and before SubeImagenes. Without
// DIR_WEB_IMG it writes only when the value differs, for instance when "/rubros" was taken off.
void ComandoPublicar::CarpetaRemota()
{
    const QString dirWebImg = cfgComandopublicar("DIR_WEB_IMG");
    if (!dirWebImg.isEmpty() || carpetaCatalogo_ != cfgComandopublicar("DIR_WEB_IMG_TMP").trimmed())
        ModGlobal::GrabaCfg(QStringLiteral("DIR_WEB_IMG_TMP"), carpetaCatalogo_);
}

QString ComandoPublicar::sentenciaLineas() const
{
    // The left join keeps a line whose item is not found; its category is then empty.
    return QStringLiteral("SELECT CATALOGOS_DETALLE.IDCATALOGO,CATALOGOS_DETALLE.IDARTICULO,CATALOGOS_DETALLE.Precio,"
                          "V_TARMENO.IDRUBRO, V_TARMENO.SexoDefault FROM CATALOGOS_DETALLE LEFT JOIN V_TARMENO ON "
                          "CATALOGOS_DETALLE.IDARTICULO=V_TARMENO.IDARTICULO where IdCatalogo = ")
         + QString::number(numero_) + QLatin1Char(' ');
}

// Fills imagenes_ and rubros_ from the catalogue's lines and sends nothing. An item "A" with
// related rows 1 and 3 gives "A", "A_1" and "A_3". SubeImagenes decides later which of these names
// have a file.
bool ComandoPublicar::ListaImagenes()
{
    if (!paso(QStringLiteral("paso 3")))
        return false;
    // The lines are read whole before the next statement runs.
    struct Linea {
        QString articulo, rubro;
    };
    std::vector<Linea> lineas;
    {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(sentenciaLineas(), rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            lineas.push_back({campo(rs, "IDARTICULO").trimmed(), campo(rs, "IDRUBRO").trimmed()});
        rs.Close();
    }
    QSet<QString> vistos;
    for (const Linea& l : lineas) {
        imagenes_ << l.articulo;
        bool c = false;
        // The notice is refreshed for each line, so a long catalogue can be cancelled in the
        // middle.
        ModGlobal::gDisplay().CartelMostrar(c, QStringLiteral("PROCESANDO ") + imagenes_.join(QLatin1Char(',')),
                                            QStringLiteral("ESPERE POR FAVOR"));
        if (c) {
            ModGlobal::gDisplay().CartelCerrar();
            r_.fin = Resultado::Cancelado;
            return false;
        }
        AdoRecordset rel;
        ModGlobal::gDB().AbrirRecordset(
            QStringLiteral("SELECT * FROM V_TARMENO_REL WHERE (observaciones='1' or observaciones='2' or "
                           "observaciones='3') AND idarticulo=")
                + DB_Dll::Comillas(Utilidades::FormateaCodigo(l.articulo, 25)),
            rel);
        for (; rel.isOpen() && !rel.EOF_(); rel.MoveNext())
            imagenes_ << l.articulo + QLatin1Char('_') + campo(rel, "OBSERVACIONES").trimmed();
        rel.Close();
        // Categories are compared without regard to case, and the first spelling met is kept. An
        // item without a category adds one empty entry.
        if (!vistos.contains(l.rubro.toUpper())) {
            vistos.insert(l.rubro.toUpper());
            rubros_ << l.rubro;
        }
    }
    return true;
}

// The categories were already gathered by ListaImagenes; this is the last point where a cancel is
// seen.
bool ComandoPublicar::ListaRubros() { return paso(QStringLiteral("paso 4")); }

void ComandoPublicar::SubeImagenes()
{
    if (imagenes_.isEmpty())
        return;
    const QString lista = QOLMySQL::RutaListaArchivos();
    // A list left by an earlier run goes first, so that its names do not mix with this run's.
    if (ModGlobal::ExisteArchivo(lista))
        QFile::remove(lista);
    const QString carpeta = Utilidades::AgregaBarra(QOLMySQL::CarpetaMiniaturas());
    // The flag update needs the item code, but the upload reports file names, and NombreEnCarpeta
    // may change a name. This map leads back from one to the other.
    QHash<QString, QString> nombreDe;   // listed file -> picture name
    // n is the last index, not the count, hence the + 1 in the loop's progress calls.
    const int n = int(imagenes_.size()) - 1;
    for (int i = 0; i <= n; ++i) {
        const QString nombre = imagenes_[i].trimmed();
        const QString archivo = RutaImagen::NombreEnCarpeta(nombre + QStringLiteral(".bmp"));
        const QString ruta = carpeta + archivo;
        // A picture without a file is passed over and does not count as a failure, because it is
        // not listed.
        if (ModGlobal::PuedeAbrirArchivo(ruta)) {
            // A name such as "A_1" that matches no item gives Null, which cambiada takes as
            // changed, so it is sent.
            const bool va = publicarTodo_
                         || cambiada(ModGlobal::gDB().DatosTabla(QStringLiteral("V_TARMENO"),
                                                                 Utilidades::FormateaCodigo(nombre, 25),
                                                                 QStringLiteral("ModificoImagen"),
                                                                 QStringLiteral("idarticulo"), 8, QString(), true, false));
            // Empty files are left out. An item on two catalogue lines gives the same file twice,
            // and the map lets it be listed once.
            if (va && QFileInfo(ruta).size() > 0 && !nombreDe.contains(archivo)) {
                QOLMySQL::GrabaLinea(lista, archivo, false);
                r_.imagenesListadas << archivo;
                nombreDe.insert(archivo, nombre);
            }
        }
        v_.LblGrabado(QStringLiteral("CREANDO ARCHIVO ") + nombre);
        // counted from 1: the last one reads "Leidos: n de n 100%"
        v_.PicMsg(Porcentaje(i + 1, n + 1), kRojo, leidos(i + 1, n + 1));
    }
    if (!r_.imagenesListadas.isEmpty()) {
        v_.LblGrabado(QStringLiteral("Subiendo Imagenes... "));
        bool ok = false;
        const SWFTPc::ResultadoFTP f = QOLMySQL::SubeMiniaturasArticulos(r_.imagenesListadas, ok);
        for (const QString& e : f.enviados)
            if (nombreDe.contains(e) && !r_.imagenesEnviadas.contains(e))
                r_.imagenesEnviadas << e;
        // Only a picture that went loses its flag; all of them or none.
        if (!r_.imagenesEnviadas.isEmpty()) {
            // If the update fails the pictures have already gone. Their flags stay set, so the
            // next run sends them again; the failure is shown but does not change the result.
            try {
                DB_Dll& db = ModGlobal::gDB();
                Transaccion tx(db.gCnn());
                for (const QString& e : r_.imagenesEnviadas)
                    db.gCnn().Execute(
                        QStringLiteral("update V_TARMENO set ModificoImagen = 0  WHERE LTRIM(RTRIM(idarticulo)) = ")
                        + DB_Dll::Comillas(nombreDe.value(e)));
                tx.Confirmar();
            } catch (const AdoException& e) {
                operador().msgBox(QStringLiteral("No se pudieron marcar las imagenes enviadas: ") + e.description(),
                                  int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("Aviso"));
            }
        }
        v_.LblGrabado(QStringLiteral("... "));
    }
    ModGlobal::gDisplay().CartelCerrar();
}

// Sends the pictures of each category. It comes after SubeImagenes because it moves the upload
// folder to "/rubros" and leaves the setting there.
void ComandoPublicar::SubeRubros()
{
    if (rubros_.isEmpty())
        return;
    ModGlobal::GrabaCfg(QStringLiteral("DIR_WEB_IMG_TMP"), carpetaRubros_);
    const int m = int(rubros_.size()) - 1;
    for (int i = 0; i <= m; ++i) {
        const QString& rubro = rubros_[i];
        const SWFTPc::ResultadoFTP f = QOLMySQL::SubeImagenRubro(rubro);
        ++r_.rubros;
        r_.rubrosEnviados << f.enviados;
        // One category can account for several files, so files sent and failed are counted apart
        // from the categories in r_.rubros.
        r_.rubrosFallidos += f.fallidos;
        // A store that did not open is not asked for again per family.
        if (r_.conectado)
            QOLMySQL::ConectaMySQL(Server, Dbname, User, Pass);
        v_.LblGrabado(QStringLiteral("SUBIENDO RUBROS ") + rubro.trimmed());
        v_.PicMsg(Porcentaje(i + 1, m + 1), kRojo, leidos(i + 1, m + 1));
    }
    ModGlobal::gDisplay().CartelCerrar();
}

// Replaces the last loop's progress with the real totals. With 9 of 10 pictures sent, 3 category
// files sent and 1 failed, it shows 12 of 14, about 86%. With nothing to send it shows 100 rather
// than dividing by zero.
void ComandoPublicar::CuentaEnviados()
{
    const int enviados = int(r_.imagenesEnviadas.size() + r_.rubrosEnviados.size());
    const int total = int(r_.imagenesListadas.size() + r_.rubrosEnviados.size()) + r_.rubrosFallidos;
    v_.PicMsg(total == 0 ? 100.0 : Porcentaje(enviados, total), kRojo, leidos(enviados, total));
}

void ComandoPublicar::Termina()
{
    // The outcome is set before Fallas is called, because Fallas gives an empty list for a run
    // that is neither sent nor cancelled.
    r_.fin = Resultado::Enviado;
    const QStringList fallas = r_.Fallas();
    if (fallas.isEmpty()) {
        v_.LblGrabado(QStringLiteral("FINALIZADO!"));
    } else {
        v_.LblGrabado(QStringLiteral("FINALIZADO CON ERRORES"));
        operador().msgBox(QStringLiteral("No se pudieron enviar a la tienda:\r\n") + fallas.join(QStringLiteral("\r\n")),
                          int(Msg::OkOnly) | int(Msg::Exclamation), QStringLiteral("Aviso"));
    }
    // The link is made even when some parts failed; the warning has been shown by then.
    r_.enlace = v_.GeneraEnlace();
}

ComandoPublicar::Resultado ComandoPublicar::Ejecuta()
{
    // The && chain stops at the first step that returns false, which has already noted its reason
    // in r_. LeeTienda must come before EnviaTienda, which connects with the fields it fills.
    if (Verifica() && Catalogo() && LeeTienda() && EnviaTienda() && Finaliza()) {
        CarpetaRemota();
        if (ListaImagenes() && ListaRubros()) {
            SubeImagenes();
            SubeRubros();
            CuentaEnviados();
            Termina();
        }
    }
    // The steps that see a cancel close the notice themselves; other endings, such as a missing
    // store, may still have it open.
    if (r_.fin != Resultado::Cancelado)
        ModGlobal::gDisplay().CartelCerrar();
    return r_;
}
