#include "core/estacion/ArchivoConexiones.h"

#include <QFile>
#include <QSaveFile>

#include "core/estacion/EscritorLinea.h"
#include "core/ArchivoCompleto.h"
#include "core/estacion/LectorLinea.h"
#include "core/modModulo.h"

namespace {

// The file holds the scrambled database password: readable by its owner only.
constexpr QFileDevice::Permissions soloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

constexpr qsizetype maximoRegistros = 255;     // NumeroConexiones is one byte

} // namespace

QByteArray LineaConexion(const RegistroConexion& registro)
{
    return EscritorLinea()
        .Texto(registro.Codigo)
        .Texto(registro.Descripcion)
        .Texto(registro.BaseDatos)
        .Texto(registro.Servidor)
        .Texto(registro.Usuario)
        .Bytes(registro.Contrasena)
        .Texto(registro.NombreConexion)
        .Texto(registro.Puerto)
        .Numero(registro.Posicion)
        .Numero(registro.CompartirClientes)
        .Numero(registro.CompartirProveedores)
        .Numero(registro.CompartirProductos)
        .Linea();
}

RegistroConexion RegistroDeLinea(const QByteArray& linea)
{
    LectorLinea lector(linea);
    RegistroConexion registro;
    registro.Codigo = lector.Texto();
    registro.Descripcion = lector.Texto();
    registro.BaseDatos = lector.Texto();
    registro.Servidor = lector.Texto();
    registro.Usuario = lector.Texto();
    registro.Contrasena = lector.Bytes();
    registro.NombreConexion = lector.Texto();
    registro.Puerto = lector.Texto();
    registro.Posicion = lector.Numero();
    registro.CompartirClientes = lector.Numero();
    registro.CompartirProveedores = lector.Numero();
    registro.CompartirProductos = lector.Numero();
    return registro;
}

std::optional<ListaConexiones> LeerArchivoConexiones(const QString& ruta)
{
    const std::optional<QByteArray> leido = LeerArchivoCompleto(ruta);
    if (!leido)
        return std::nullopt;
    const QByteArray& contenido = *leido;

    ListaConexiones lista;
    lista.LineasArchivo = contenido.count('\r');
    lista.ConexionActual = 1;
    if (lista.LineasArchivo == 0) {
        lista.NumeroConexiones = 1;
        lista.Conexiones.append(RegistroConexion());
        return lista;
    }

    lista.NumeroConexiones = quint8(qMin(lista.LineasArchivo, maximoRegistros));
    qsizetype inicio = 0;
    for (int indice = 1; indice <= lista.NumeroConexiones; ++indice) {
        const qsizetype fin = contenido.indexOf('\r', inicio);
        const RegistroConexion registro = RegistroDeLinea(contenido.mid(inicio, fin - inicio));
        if (registro.Posicion == 1)
            lista.ConexionActual = quint8(indice);
        lista.Conexiones.append(registro);
        inicio = fin + 1;
        if (inicio < contenido.size() && contenido[inicio] == '\n')
            ++inicio;
    }
    return lista;
}

bool EscribirArchivoConexiones(const QString& ruta, const QList<RegistroConexion>& registros)
{
    // Written aside and renamed, so a failed write never loses the list.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || !archivo.setPermissions(soloDueno))
        return false;
    for (const RegistroConexion& registro : registros) {
        const QByteArray linea = LineaConexion(registro);
        if (archivo.write(linea) != linea.size())
            return false;
    }
    return archivo.commit();
}

bool AgregarArchivoConexiones(const QString& ruta, const RegistroConexion& registro)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append)
        || !archivo.setPermissions(soloDueno))
        return false;
    const QByteArray linea = LineaConexion(registro);
    if (archivo.write(linea) != linea.size() || !archivo.flush())
        return false;
    archivo.close();
    return archivo.error() == QFileDevice::NoError;
}

bool CargarConexiones()
{
    std::optional<ListaConexiones> lista = LeerArchivoConexiones(modModulo::RutaArchivoConexiones);
    if (!lista)
        return false;
    modModulo::Conexiones = std::move(lista->Conexiones);
    modModulo::NumeroConexiones = lista->NumeroConexiones;
    modModulo::ConexionActual = lista->ConexionActual;
    return true;
}

bool GuardarConexiones()
{
    return EscribirArchivoConexiones(modModulo::RutaArchivoConexiones,
                                     modModulo::Conexiones.mid(1, modModulo::NumeroConexiones));
}

bool AgregarConexion(const RegistroConexion& registro)
{
    return AgregarArchivoConexiones(modModulo::RutaArchivoConexiones, registro);
}
