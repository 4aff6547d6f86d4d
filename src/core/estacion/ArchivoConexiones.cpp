/*
 * Keeps the list of connections in a text file, one record per line ended by a carriage return,
 * and moves it to and from the shared state in modModulo. Before a write, each record becomes an
 * EscritorLinea, and one that would not read back stops the operation before the file is touched.
 * Reading splits the file at carriage returns, parses each line with RegistroDeLinea and notes the
 * lines of the wrong shape without dropping them. Saving replaces the whole file, while adding a
 * connection appends one line to it.
 */
#include "core/estacion/ArchivoConexiones.h"

#include <algorithm>
#include <cctype>

#include <QFile>
#include <QSaveFile>

#include "core/ArchivoCompleto.h"
#include "core/ArchivoPrivado.h"
#include "core/Instalacion.h"
#include "core/estacion/Encriptar.h"
#include "core/estacion/EscritorLinea.h"
#include "core/estacion/LectorLinea.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype maximoRegistros = 255; // NumeroConexiones is one byte

// The captions of the connection editor, which shows the refusal.
const QString campoContrasena = u"Contraseña"_s;

// Puts the twelve items in the order RegistroDeLinea reads them and TieneFormaDeRegistro checks
// them: eight texts, then four numbers. A change to one of the three needs the same change in the
// others. With an empty `clave` the check of the clear password is skipped.
EscritorLinea Escritor(const RegistroConexion& registro, const QByteArray& clave)
{
    EscritorLinea linea;
    linea.Texto(registro.Codigo, u"Código"_s)
        .Texto(registro.Descripcion, u"Descripción"_s)
        .Texto(registro.BaseDatos, u"Nombre de la BD"_s)
        .Texto(registro.Servidor, u"Nombre del Servidor"_s)
        .Texto(registro.Usuario, u"Usuario"_s);
    const QByteArray& revuelta = registro.Contrasena;
    // Checked on the scrambled bytes, as those are what the file holds: a harmless password may
    // scramble into a quote, which would end the item early, or a carriage return, which would end
    // the record.
    if (revuelta.contains('"') || revuelta.contains('\r') || revuelta.contains('\n'))
        linea.Rechazar(campoContrasena,
                       u"da, revuelta, comillas dobles o saltos de línea, que "
                       "el archivo no puede guardar; elija otra contraseña"_s);
    // The connector trims the password it is given: it would not be the one stored.
    const QByteArray clara = clave.isEmpty() ? QByteArray() : Encriptar(revuelta, 2, clave);
    // front and back need at least one byte, and isspace is undefined for negative values, so
    // accented bytes are cast to unsigned first.
    if (!clara.isEmpty()
        && (std::isspace(static_cast<unsigned char>(clara.front()))
            || std::isspace(static_cast<unsigned char>(clara.back()))))
        linea.Rechazar(campoContrasena,
                       u"empieza o termina con espacios, que el conector "
                       "quita"_s);
    linea.Bytes(revuelta, campoContrasena)
        .Texto(registro.NombreConexion, u"Nombre de la Conexión"_s)
        .Texto(registro.Puerto, u"Puerto de Conexión"_s)
        .Numero(registro.Posicion)
        .Numero(registro.CompartirClientes)
        .Numero(registro.CompartirProveedores)
        .Numero(registro.CompartirProductos);
    return linea;
}

bool Fallar(QString* error, const QString& mensaje)
{
    if (error)
        *error = mensaje;
    return false;
}

// The refusal of the first record that would not read back, or empty.
QString Ilegible(const QList<RegistroConexion>& registros, const QString& ruta,
                 QByteArrayList* lineas)
{
    // Read once and used for every record of the list.
    const QByteArray clave = Instalacion().ClaveContrasenas();
    for (const RegistroConexion& registro : registros) {
        const EscritorLinea escritor = Escritor(registro, clave);
        // The first refusal ends the loop, leaving in `lineas` only the records before it; the
        // callers drop them and write nothing.
        if (const QString mensaje = MensajeIlegible(escritor, ruta); !mensaje.isEmpty())
            return mensaje;
        lineas->append(escritor.Linea());
    }
    return {};
}

// Whether `linea` holds a record's items as the file writes them: eight texts (quoted, or
// bare without a quote) and four numbers 0..255, separated by commas, nothing after.
bool TieneFormaDeRegistro(const QByteArray& linea)
{
    // The reader splits at carriage returns and skips one line feed after each, so a line feed
    // still here is a stray one.
    if (linea.contains('\n'))
        return false;
    // Splits at commas outside quotes: "A, B",3 gives two items, the first with its quotes still
    // on. A comma at the very end adds an empty item, and an empty list stands for a broken line.
    const QByteArrayList items = [&] {
        QByteArrayList partes;
        qsizetype i = 0;
        for (;;) {
            while (i < linea.size() && linea[i] == ' ')
                ++i;
            qsizetype fin = i;
            if (fin < linea.size() && linea[fin] == '"') {
                fin = linea.indexOf('"', fin + 1);
                if (fin < 0)
                    return QByteArrayList(); // no closing quote
                ++fin;
            } else {
                while (fin < linea.size() && linea[fin] != ',')
                    ++fin;
            }
            partes.append(linea.mid(i, fin - i));
            if (fin == linea.size())
                return partes;
            if (linea[fin] != ',')
                return QByteArrayList(); // something after the closing quote
            i = fin + 1;
        }
    }();
    if (items.size() != 12)
        return false;
    for (int i = 0; i < 8; ++i)
        if (!items[i].startsWith('"') && items[i].contains('"'))
            return false;
    for (int i = 8; i < 12; ++i) {
        const QByteArray& numero = items[i];
        // At most three digits, so toInt cannot overflow: 255 passes, 256 and -1 do not.
        if (numero.isEmpty() || numero.size() > 3
            || !std::all_of(numero.begin(), numero.end(),
                            [](char c) { return c >= '0' && c <= '9'; })
            || numero.toInt() > 255)
            return false;
    }
    return true;
}

} // namespace

QByteArray LineaConexion(const RegistroConexion& registro)
{
    // No key is passed, so the spaces around the clear password go unchecked here; MotivoIlegible
    // makes that check.
    return Escritor(registro, QByteArray()).Linea();
}

QString MotivoIlegible(const RegistroConexion& registro, const QString& archivo)
{
    return MensajeIlegible(Escritor(registro, Instalacion().ClaveContrasenas()), archivo);
}

RegistroConexion RegistroDeLinea(const QByteArray& linea)
{
    // Each call takes the next item of the line, so the order of these reads is the file's format.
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

std::optional<ListaConexiones> LeerArchivoConexiones(const QString& ruta, QString* causa)
{
    const std::optional<QByteArray> leido = LeerArchivoCompleto(ruta, causa);
    if (!leido)
        return std::nullopt;
    const QByteArray& contenido = *leido;

    ListaConexiones lista;
    // Only text ended by a carriage return counts as a record; what follows the last one is not
    // read.
    lista.LineasArchivo = contenido.count('\r');
    lista.TamanoArchivo = contenido.size();
    lista.ConexionActual = 1;
    // A file without a single complete line still gives one blank record, so the list has a
    // current connection.
    if (lista.LineasArchivo == 0) {
        lista.NumeroConexiones = 1;
        lista.Conexiones.append(RegistroConexion());
        return lista;
    }

    // Capped before the cast, so the count fits its byte: 300 lines give 255.
    lista.NumeroConexiones = quint8(qMin(lista.LineasArchivo, maximoRegistros));
    qsizetype inicio = 0;
    // `indice` is an int because a one-byte counter would wrap after 255 and the loop would not
    // end. There are at least as many carriage returns as turns, so `fin` is always found.
    for (int indice = 1; indice <= lista.NumeroConexiones; ++indice) {
        const qsizetype fin = contenido.indexOf('\r', inicio);
        const QByteArray linea = contenido.mid(inicio, fin - inicio);
        const RegistroConexion registro = RegistroDeLinea(linea);
        // The record is kept even so: leaving it out would shift the numbers of those after it.
        if (!TieneFormaDeRegistro(linea))
            lista.LineasIlegibles.append(indice);
        // With several records marked 1 the last one wins; with none, the first stays current.
        if (registro.Posicion == 1)
            lista.ConexionActual = quint8(indice);
        lista.Conexiones.append(registro);
        inicio = fin + 1;
        // Lines may end in a carriage return alone or with a line feed after it.
        if (inicio < contenido.size() && contenido[inicio] == '\n')
            ++inicio;
    }
    // A current record past the ones read must not leave the station on another one.
    for (qsizetype linea = lista.NumeroConexiones + 1; linea <= lista.LineasArchivo; ++linea) {
        const qsizetype fin = contenido.indexOf('\r', inicio);
        if (RegistroDeLinea(contenido.mid(inicio, fin - inicio)).Posicion == 1)
            lista.LineaActualNoLeida = linea;
        inicio = fin + 1;
        if (inicio < contenido.size() && contenido[inicio] == '\n')
            ++inicio;
    }
    return lista;
}

bool EscribirArchivoConexiones(const QString& ruta, const QList<RegistroConexion>& registros,
                               QString* error)
{
    QByteArrayList lineas;
    // All the lines are built before the disk is touched, so one refused record leaves the old
    // file as it was.
    if (const QString mensaje = Ilegible(registros, ruta, &lineas); !mensaje.isEmpty())
        return Fallar(error, mensaje);

    // The file holds the scrambled password: 0600 before any of it is written. Written
    // aside and renamed (keeping that mode), so a failed write never loses the list.
    bool creado = false;
    if (!PrepararArchivoPrivado(ruta, &creado))
        return Fallar(error, u"No se puede guardar el archivo %1."_s.arg(ruta));
    QSaveFile archivo(ruta);
    bool bien = archivo.open(QIODevice::WriteOnly);
    for (const QByteArray& linea : lineas)
        bien = bien && archivo.write(linea) == linea.size();
    if (bien && archivo.commit())
        return true;
    // Taken before cancelWriting, which sets an error message of its own.
    const QString causa = archivo.errorString();
    archivo.cancelWriting();
    // Removes only a file this call created; a list that was there before stays.
    if (creado)
        QFile::remove(ruta);
    return Fallar(error, u"No se puede guardar el archivo %1: %2."_s.arg(ruta, causa));
}

bool AgregarArchivoConexiones(const QString& ruta, const RegistroConexion& registro, QString* error)
{
    QByteArrayList lineas;
    if (const QString mensaje = Ilegible({registro}, ruta, &lineas); !mensaje.isEmpty())
        return Fallar(error, mensaje);
    if (!PrepararArchivoPrivado(ruta))
        return Fallar(error, u"No se puede guardar el archivo %1."_s.arg(ruta));
    QFile archivo(ruta);
    const QByteArray& linea = lineas.front();
    // Appends in place, so the records already there are not rewritten. The flush brings out a
    // write error, such as a full disk, before success is reported, and the error is read again
    // after closing, which can fail too.
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Append)
        && archivo.write(linea) == linea.size() && archivo.flush()) {
        archivo.close();
        if (archivo.error() == QFileDevice::NoError)
            return true;
    }
    return Fallar(error,
                  u"No se puede guardar el archivo %1: %2."_s.arg(ruta, archivo.errorString()));
}

bool CargarConexiones(QString* causa)
{
    // Read into a local list first: when it fails, the connections in modModulo keep their values.
    // The notes on unreadable lines are not passed on; LeerArchivoConexiones gives them.
    std::optional<ListaConexiones> lista =
        LeerArchivoConexiones(modModulo::RutaArchivoConexiones, causa);
    if (!lista)
        return false;
    modModulo::Conexiones = std::move(lista->Conexiones);
    modModulo::NumeroConexiones = lista->NumeroConexiones;
    modModulo::ConexionActual = lista->ConexionActual;
    return true;
}

bool GuardarConexiones(QString* error)
{
    // Records are numbered from 1, so the element at index 0 is not written.
    return EscribirArchivoConexiones(modModulo::RutaArchivoConexiones,
                                     modModulo::Conexiones.mid(1, modModulo::NumeroConexiones),
                                     error);
}

bool AgregarConexion(const RegistroConexion& registro, QString* error)
{
    // Only the file grows: modModulo::Conexiones and its count do not change until
    // CargarConexiones runs again.
    return AgregarArchivoConexiones(modModulo::RutaArchivoConexiones, registro, error);
}
