/*
 * Keeps the connection list in memory and its file in step, and supplies the lookups and checks
 * the dialogs use. Records occupy indices 1 to NumeroConexiones of modModulo::Conexiones, and slot
 * 0 is not a connection. Each change either reaches both the file and the memory or, when writing
 * fails, leaves the memory as it was and returns false with a message.
 */
#include "core/conexiones/ListaDeConexiones.h"

#include "core/Registro.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/CadenaConexion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/EscritorLinea.h"
#include "core/estacion/clsConexion.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// Lets a refusal be reported and returned in one statement; error may be null when the caller
// wants no text.
bool Fallar(QString* error, const QString& mensaje)
{
    if (error)
        *error = mensaje;
    return false;
}

// The field a refusal names between « and ».
QString CampoNombrado(const QString& mensaje)
{
    const qsizetype inicio = mensaje.indexOf(u'«');
    const qsizetype fin = mensaje.indexOf(u'»', inicio + 1);
    // In a text that begins with «Usuario», inicio is 0 and fin is 8, so seven characters from
    // index 1 are taken. If either mark is absent the name is empty.
    return inicio < 0 || fin < 0 ? QString() : mensaje.mid(inicio + 1, fin - inicio - 1);
}

} // namespace

QStringList FilasConexiones(const QList<RegistroConexion>& conexiones, int numero)
{
    QStringList filas;
    for (int i = 1; i <= numero && i < conexiones.size(); ++i) {
        const RegistroConexion& registro = conexiones[i];
        // A position of 0, or one beyond the next free row, cannot be an insertion point and goes
        // to the end. With A at 2 and B at 1, A is appended to the empty list, then B is inserted
        // at row 0, giving B, A. Of two equal positions the later record lands in front.
        if (registro.Posicion > filas.size() + 1 || registro.Posicion < 1)
            filas.append(registro.Descripcion);
        else
            filas.insert(registro.Posicion - 1, registro.Descripcion);
    }
    return filas;
}

int IndiceConexion(const QString& descripcion)
{
    // The comparison is exact, letter case included, and the first match wins. 0 can mean "none"
    // because no record has that index.
    for (int i = 1; i <= modModulo::NumeroConexiones && i < modModulo::Conexiones.size(); ++i)
        if (modModulo::Conexiones[i].Descripcion == descripcion)
            return i;
    return 0;
}

QString RechazoConexion(const RegistroConexion& registro, QString* campo)
{
    QString mensaje = MotivoIlegible(registro, modModulo::RutaArchivoConexiones);
    // The driver string is tried only once the file check has passed, so the message reports one
    // problem at a time. An empty result from CadenaDriver is the refusal, with its reason in
    // causa.
    if (mensaje.isEmpty()) {
        QString causa;
        const QString cadena =
            CadenaConexion(registro, Registro().GetSetting(ajusteVersionConector));
        if (CadenaDriver(cadena, &causa).isEmpty())
            mensaje = u"No se puede guardar la conexión: %1."_s.arg(causa);
    }
    if (campo)
        *campo = CampoNombrado(mensaje);
    return mensaje;
}

// Tests the password as typed, before it is encoded, by writing it to a line that is then
// discarded. An empty result means it is accepted.
QString RechazoContrasena(const QString& contrasena)
{
    EscritorLinea linea;
    linea.Texto(contrasena, u"Contraseña"_s);
    return MensajeIlegible(linea, modModulo::RutaArchivoConexiones);
}

bool GuardarConexionEditada(int indice, const RegistroConexion& registro, QString* error)
{
    const int numero = modModulo::NumeroConexiones;
    if (indice < 1 || indice > numero + 1)
        return Fallar(error, u"La conexión %1 no existe."_s.arg(indice));
    if (const QString rechazo = RechazoConexion(registro); !rechazo.isEmpty())
        return Fallar(error, rechazo);

    if (indice == numero + 1) {
        if (numero >= MaximoConexiones)
            return Fallar(error,
                          u"La lista ya tiene %1 conexiones; no se pueden agregar más."_s.arg(
                              MaximoConexiones));
        if (!AgregarConexion(registro, error))
            return false;
        // Sizing the list to slot 0 plus the existing records makes the append land on the new
        // index: with 2 connections the size becomes 3 and the record goes to 3. It also creates
        // slot 0 when the list was empty.
        modModulo::Conexiones.resize(numero + 1);
        modModulo::Conexiones.append(registro);
        modModulo::NumeroConexiones = quint8(numero + 1);
        return true;
    }

    const RegistroConexion anterior = modModulo::Conexiones[indice];
    // GuardarConexiones is not handed the record, so it has to be in the list before the call; the
    // old one is put back if writing fails.
    modModulo::Conexiones[indice] = registro;
    if (GuardarConexiones(error))
        return true;
    modModulo::Conexiones[indice] = anterior;
    return false;
}

bool EliminarConexion(int indice, QString* error)
{
    const int numero = modModulo::NumeroConexiones;
    if (indice < 1 || indice > numero)
        return Fallar(error, u"La conexión %1 no existe."_s.arg(indice));
    if (indice == modModulo::ConexionActual)
        return Fallar(error, u"No se puede eliminar la conexión que está en uso."_s);
    QList<RegistroConexion> quedan = modModulo::Conexiones.mid(1, numero);
    // The copy starts at record 1, so its indices are one lower: record 2 of 3 is element 1 here.
    // The list in memory is touched only after the file has been written.
    quedan.removeAt(indice - 1);
    if (!EscribirArchivoConexiones(modModulo::RutaArchivoConexiones, quedan, error))
        return false;
    modModulo::Conexiones.removeAt(indice);
    modModulo::NumeroConexiones = quint8(numero - 1);
    // Later records move down one index, so the connection in use must follow: deleting 2 while 3
    // is in use makes it 2.
    if (modModulo::ConexionActual > indice)
        --modModulo::ConexionActual;
    return true;
}

bool GuardarOrdenConexiones(const QStringList& filas, QString* error)
{
    const QList<RegistroConexion> anteriores = modModulo::Conexiones;
    // Row 0 becomes position 1. A row whose text names no record is skipped, and a record without
    // a row keeps its position.
    for (int fila = 0; fila < filas.size(); ++fila)
        if (const int indice = IndiceConexion(filas[fila]); indice > 0)
            modModulo::Conexiones[indice].Posicion = quint8(qMin(fila + 1, MaximoConexiones));
    if (GuardarConexiones(error))
        return true;
    modModulo::Conexiones = anteriores;
    return false;
}
