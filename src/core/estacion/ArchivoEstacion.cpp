#include "core/estacion/ArchivoEstacion.h"

#include <QFile>
#include <QSaveFile>

#include "core/estacion/EscritorLinea.h"
#include "core/ArchivoCompleto.h"
#include "core/estacion/LectorLinea.h"
#include "core/modModulo.h"

QByteArray LineaEstacion(const ValoresEstacion& valores)
{
    EscritorLinea linea;
    linea.Numero(valores.SegundosConexiones)
        .Texto(valores.ValorConservado)
        .Texto(valores.EstiloImpresion)
        .Texto(valores.CajaEstacion)
        .Numero(valores.CodigoCajon);
    for (const QString& impresora : valores.ImpresorasEstacion)
        linea.Texto(impresora);
    return linea.Linea();
}

std::optional<ValoresEstacion> LeerArchivoEstacion(const QString& ruta)
{
    const std::optional<QByteArray> leido = LeerArchivoCompleto(ruta);
    if (!leido)
        return std::nullopt;
    const QByteArray& contenido = *leido;

    LectorLinea lector(contenido);
    ValoresEstacion valores;
    valores.SegundosConexiones = lector.Numero();
    valores.ValorConservado = lector.Texto();
    valores.EstiloImpresion = lector.Texto();
    valores.CajaEstacion = lector.Texto();
    valores.CodigoCajon = lector.Numero();
    for (QString& impresora : valores.ImpresorasEstacion)
        impresora = lector.Texto();
    return valores;
}

bool EscribirArchivoEstacion(const QString& ruta, const ValoresEstacion& valores)
{
    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    const QByteArray linea = LineaEstacion(valores);
    return archivo.write(linea) == linea.size() && archivo.commit();
}

bool LeerEstacion()
{
    const std::optional<ValoresEstacion> valores =
        LeerArchivoEstacion(modModulo::RutaArchivoEstacion);
    if (!valores)
        return false;
    modModulo::Estacion = *valores;
    return true;
}

bool GuardarEstacion()
{
    return EscribirArchivoEstacion(modModulo::RutaArchivoEstacion, modModulo::Estacion);
}
