/*
 * Turns the station values into one line of a file and back, and joins that to the program's
 * shared copy of them. One helper fixes the order of the items, and the writer, the line builder
 * and its refusal check go through it; the reader takes the items in the same order, so a change
 * to one side needs the other. LeerEstacion and GuardarEstacion add the shared path and values, so
 * the path has to be set before either is called.
 */
#include "core/estacion/ArchivoEstacion.h"

#include <QFile>
#include <QSaveFile>

#include "core/ArchivoCompleto.h"
#include "core/estacion/EscritorLinea.h"
#include "core/estacion/LectorLinea.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// The captions the program options show for the printers, in file order.
const char16_t* const nombresImpresoras[] = {
    u"Impresora Caja",
    u"Impresora Cobros",
    u"Impresora Codigos de Barra",
    u"Impresora Compras",
    u"Impresora Exportaciones",
    u"Impresora Facturas",
    u"Impresora Pagos",
    u"Impresora Reportes",
    u"Impresora Ventas",
    u"Impresora Ventas de Mostrador",
};

EscritorLinea Escritor(const ValoresEstacion& valores)
{
    EscritorLinea linea;
    linea.Numero(valores.SegundosConexiones)
        .Texto(valores.ValorConservado, u"segundo valor de la estación"_s)
        .Texto(valores.EstiloImpresion, u"Estilo de impresión"_s)
        .Texto(valores.CajaEstacion, u"Caja de la estación"_s)
        .Numero(valores.CodigoCajon);
    // Each printer takes its caption by index, so the table needs at least as many entries as
    // ImpresorasEstacion, in the same order.
    for (size_t i = 0; i < valores.ImpresorasEstacion.size(); ++i)
        linea.Texto(valores.ImpresorasEstacion[i], QString::fromUtf16(nombresImpresoras[i]));
    return linea;
}

} // namespace

QByteArray LineaEstacion(const ValoresEstacion& valores)
{
    return Escritor(valores).Linea();
}

std::optional<ValoresEstacion> LeerArchivoEstacion(const QString& ruta, QString* causa)
{
    const std::optional<QByteArray> leido = LeerArchivoCompleto(ruta, causa);
    if (!leido)
        return std::nullopt;
    const QByteArray& contenido = *leido;

    LectorLinea lector(contenido);
    ValoresEstacion valores;
    // The items carry no names, so position alone decides which value is which: five single
    // values, then the printers.
    valores.SegundosConexiones = lector.Numero();
    valores.ValorConservado = lector.Texto();
    valores.EstiloImpresion = lector.Texto();
    valores.CajaEstacion = lector.Texto();
    valores.CodigoCajon = lector.Numero();
    for (QString& impresora : valores.ImpresorasEstacion)
        impresora = lector.Texto();
    return valores;
}

bool EscribirArchivoEstacion(const QString& ruta, const ValoresEstacion& valores, QString* error)
{
    const EscritorLinea escritor = Escritor(valores);
    // Checked before the file is opened, so a refused value leaves the old file alone.
    if (const QString mensaje = MensajeIlegible(escritor, ruta); !mensaje.isEmpty()) {
        if (error)
            *error = mensaje;
        return false;
    }
    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile archivo(ruta);
    const QByteArray linea = escritor.Linea();
    // A short write counts as a failure, and the old file is replaced only by commit().
    if (archivo.open(QIODevice::WriteOnly) && archivo.write(linea) == linea.size()
        && archivo.commit())
        return true;
    if (error)
        *error = u"No se puede guardar el archivo %1: %2."_s.arg(ruta, archivo.errorString());
    return false;
}

bool LeerEstacion(QString* causa)
{
    const std::optional<ValoresEstacion> valores =
        LeerArchivoEstacion(modModulo::RutaArchivoEstacion, causa);
    if (!valores)
        return false;
    // Assigned only after a successful read, so a failure keeps the values in use.
    modModulo::Estacion = *valores;
    return true;
}

bool GuardarEstacion(QString* error)
{
    return EscribirArchivoEstacion(modModulo::RutaArchivoEstacion, modModulo::Estacion, error);
}
