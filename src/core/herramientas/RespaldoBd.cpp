/*
 * Handles the backup command from the save dialog to the final report. The chosen name gets its
 * extension before the dump starts, because the same path is given to the tool and checked
 * afterwards. The advice is shown right after the start, and a later message appears only when the
 * backup did not succeed.
 */
#include "core/herramientas/RespaldoBd.h"

#include <QDate>
#include <QFileInfo>

#include "core/Dialogos.h"
#include "core/herramientas/HerramientasBd.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloDialogo = u"Indicar Directorio para el respaldo"_s;
const QString filtroRespaldo = u"Archivos MySql(sql) (*.sql)"_s;
const QString consejo =
    u"Si no se genera el archivo correctamente, pruebe cambiando el \"Directorio Destino\",\r\n"
    "elimine los espacios en el \"Nombre de Archivo\"\r\n"
    "o compruebe que la propiedad \"Lock Tables\" este activada para este usuario."_s;
const QString falloRespaldo = u"No se pudo generar el respaldo."_s;
const QString tituloAviso = u"Aviso"_s;

} // namespace

QString NombreRespaldo(const QDate& fecha)
{
    return u"Korvatel_"_s + fecha.toString(u"dd-MM-yyyy"_s);
}

QString ConExtensionRespaldo(const QString& archivo)
{
    if (!QFileInfo(archivo).suffix().isEmpty())
        return archivo;
    // "datos" and "datos." both become "datos.sql", while "datos.txt" is left alone.
    return archivo.endsWith(u'.') ? archivo + u"sql"_s : archivo + u".sql"_s;
}

bool RespaldoCorrecto(const ResultadoHerramienta& resultado, const QString& archivo)
{
    const QFileInfo salida(archivo);
    return resultado.Correcto() && salida.isFile() && salida.size() > 0;
}

bool RespaldarDatos()
{
    const std::optional<QString> archivo = Dialogos::Actual().GuardarArchivo(
        tituloDialogo, filtroRespaldo, NombreRespaldo(QDate::currentDate()));
    // A cancelled dialog and an empty name end alike, with nothing started.
    if (!archivo || archivo->isEmpty())
        return false;
    const QString ruta = ConExtensionRespaldo(*archivo);
    // `ruta` is captured by value because the callback runs from the event loop, possibly after
    // this function has returned. The returned flag is not needed: a refusal reaches the callback
    // too.
    EjecutarHerramientaBd(HerramientaBd::Respaldo, ruta, [ruta](const ResultadoHerramienta& r) {
        if (RespaldoCorrecto(r, ruta))
            return;
        QString texto = falloRespaldo;
        if (!r.error.isEmpty())
            texto += u"\r\n"_s + r.error;
        MsgBox(texto, Botones::Aceptar, Icono::Advertencia, tituloAviso);
    });
    // The outcome is reported when the tool has ended; this comes first in any case.
    MsgBox(consejo, Botones::Aceptar, Icono::Informacion, tituloAviso);
    return true;
}
