/*
 * Reads one weight from a serial scale: opens the port with the registry's settings, sends one
 * request byte and gathers the reply until the end marker or the time limit. Window events run
 * during the wait, so a second reading can start on the same port before the first has ended; the
 * count of openings tells the first that the port is no longer its own. Settings the line cannot
 * take give `std::nullopt`, while failures after that point go through `Fallo`, which shows a
 * message and gives an empty text.
 */
#include "sales/LeerBascula.h"

#include <cerrno>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/Windows1252.h"
#include "core/salida/SalidaCruda.h"

using namespace Qt::StringLiterals;

namespace {

const QString seccionBascula = u"BASCULA"_s;
const Ajuste puerto{seccionBascula, u"Puerto"_s, u"COM1"_s};
const Ajuste baudios{seccionBascula, u"Baudios"_s, u"9600"_s};
const Ajuste paridad{seccionBascula, u"Paridad"_s, u"Ninguna"_s};
const Ajuste bitsDatos{seccionBascula, u"BitsDatos"_s, u"8"_s};
const Ajuste bitsParada{seccionBascula, u"BitsParada"_s, u"1"_s};
const Ajuste solicitud{seccionBascula, u"Solicitud"_s, u"080"_s};
const Ajuste marcaFin{seccionBascula, u"Eliminar0"_s, u"kg"_s};

// Only a serial port of the device table; a printer queue or a path is no scale.
QString DispositivoDe(const QString& nombre)
{
    // The test is case-sensitive: "com1" gives no device, and the reading ends without a result.
    if (!nombre.startsWith(u"COM"_s))
        return QString();
    const DestinoCrudo destino = InterpretarDestino(nombre);
    return destino.tipo == DestinoCrudo::Tipo::Puerto ? destino.dispositivo : QString();
}

std::optional<Paridad> ParidadDe(const QString& texto)
{
    static const std::pair<QString, Paridad> nombres[] = {
        {u"Ninguna"_s, Paridad::Ninguna}, {u"Par"_s, Paridad::Par},
        {u"Impar"_s, Paridad::Impar},     {u"Marca"_s, Paridad::Marca},
        {u"Espacio"_s, Paridad::Espacio},
    };
    // The words must match exactly; an unknown one gives `std::nullopt`, which makes `AjustesDe`
    // refuse the settings as a whole.
    for (const auto& [nombre, valor] : nombres)
        if (texto == nombre)
            return valor;
    return std::nullopt;
}

std::optional<AjustesLinea> AjustesDe(const Registro& registro)
{
    AjustesLinea ajustes;
    bool baudiosValidos = false;
    bool datosValidos = false;
    ajustes.baudios = registro.GetSetting(baudios).toInt(&baudiosValidos);
    ajustes.bitsDatos = registro.GetSetting(bitsDatos).toInt(&datosValidos);
    const QString parada = registro.GetSetting(bitsParada);
    // termios has no 1.5 stop bits; a receiver takes 2 for 1.5.
    if (parada == u"1"_s)
        ajustes.bitsParada = 1;
    else if (parada == u"1.5"_s || parada == u"2"_s)
        ajustes.bitsParada = 2;
    else
        return std::nullopt;
    const std::optional<Paridad> conParidad = ParidadDe(registro.GetSetting(paridad));
    if (!baudiosValidos || !datosValidos || !conParidad)
        return std::nullopt;
    ajustes.paridad = *conParidad;
    return ajustes;
}

// Steps past the opening fail with the system's words for what went wrong.
QString Fallo(const ErrorSistema& error)
{
    // The empty text, unlike `std::nullopt`, tells the caller that the user has already seen a
    // message.
    MsgBox(u"No se pudo abrir la bascula "_s + error.descripcion + u" - "_s
               + QString::number(error.numero),
           Botones::Aceptar, Icono::Ninguno, TituloAplicacion);
    return QString();
}

} // namespace

std::optional<QString> LeerBascula::Leer()
{
    const Registro registro;
    const QString marca = registro.GetSetting(marcaFin);
    // Closes the port if an earlier reading still waits on it; that reading notices when its loop
    // resumes.
    MSComm1.Cerrar();

    const QString dispositivo = DispositivoDe(registro.GetSetting(puerto));
    const std::optional<AjustesLinea> ajustes = AjustesDe(registro);
    // No such port, or settings the line cannot take: no weight, and nothing to tell.
    if (dispositivo.isEmpty() || !ajustes)
        return std::nullopt;
    switch (MSComm1.Abrir(dispositivo, *ajustes)) {
    case AperturaLinea::Abierta: break;
    case AperturaLinea::NoExiste:
    case AperturaLinea::AjustesRechazados: return std::nullopt;
    case AperturaLinea::Fallida: return Fallo(MSComm1.Error());
    }
    // Noted right after the opening, so that a later difference can only come from another
    // reading.
    const quint64 apertura = MSComm1.Aperturas();

    bool numero = false;
    // Read in base 10 despite the leading zero: "080" is 80. The range test below keeps the code
    // within the one byte that is sent.
    const int codigo = registro.GetSetting(solicitud).toInt(&numero);
    if (!numero || codigo < 0 || codigo > 255) {
        MSComm1.Cerrar();
        return Fallo(ErrorDeSistema(EINVAL));
    }
    if (!MSComm1.Escribir(QByteArray(1, static_cast<char>(codigo)))) {
        MSComm1.Cerrar();
        return Fallo(MSComm1.Error());
    }

    QByteArray recibido;
    QElapsedTimer reloj;
    reloj.start();
    while (true) {
        // Keeps the window alive, but may also run another `Leer` or close the port, so the state
        // is checked again before the port is touched.
        QCoreApplication::processEvents();
        // A reading started meanwhile closed this one's port; the port is that one's now.
        if (MSComm1.Aperturas() != apertura || !MSComm1.Abierta())
            return Fallo(ErrorDeSistema(EBADF));
        const std::optional<QByteArray> llegado = MSComm1.Leer();
        if (!llegado) {
            const ErrorSistema error = MSComm1.Error();
            MSComm1.Cerrar();
            return Fallo(error);
        }
        recibido += *llegado;
        // The whole reply is decoded again each time, so a marker split between two arrivals is
        // found: "1.250k" and then "g" still end with "kg".
        QString texto = Windows1252::Decodificar(recibido);
        if (texto.contains(marca)) {
            MSComm1.Cerrar();
            // Only the marker goes: " 1.250kg" gives " 1.250", with its space kept.
            return texto.remove(marca);
        }
        // Tested after the marker, so a reply completed on the last turn still counts. `Limite` is
        // in milliseconds, as `elapsed` gives them.
        if (reloj.elapsed() >= Limite) {
            MSComm1.Cerrar();
            return QString();
        }
        MSComm1.Esperar(10);
    }
}
