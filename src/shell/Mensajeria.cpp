/*
 * Runs the station chat: a listener takes incoming calls, and each call or chat command gets a new
 * window. For a call, `AlSolicitar` leaves the request in `ConexionEntrante` and
 * `SolicitudEntrante`, which `Conversar` reads to choose between answering and just opening.
 */
#include "shell/Mensajeria.h"

#include <QLineEdit>
#include <QWidget>

#include "core/CargarDatos.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/Winsock.h"
#include "shell/FrmConversar.h"

using namespace Qt::StringLiterals;

Mensajeria::Mensajeria(QWidget* principal)
    : QObject(principal)
    , m_principal(principal)
{
    Escucha = new WinsockEscucha(this);
    connect(Escucha, &WinsockEscucha::ConnectionRequest, this, &Mensajeria::AlSolicitar);
    Servicio<Mensajeria>::Instalar(this);
}

Mensajeria::~Mensajeria()
{
    // Only its own registration is withdrawn; another `Mensajeria` installed since then stays.
    if (Servicio<Mensajeria>::Actual() == this)
        Servicio<Mensajeria>::Instalar(nullptr);
}

bool Mensajeria::Escuchar()
{
    const std::optional<QString> valor = BuscarDato(u"PuertoMensajeria"_s);
    bool bien = false;
    // A missing or non-numeric value leaves `bien` false. The upper bound matters because the cast
    // to `quint16` would turn 70000 into 4464.
    const uint puerto = valor ? valor->trimmed().toUInt(&bien) : 0;
    if (!bien || puerto == 0 || puerto > 65535)
        return false;
    Escucha->LocalPort = quint16(puerto);
    return Escucha->Listen();
}

void Mensajeria::AlSolicitar(quint32 solicitud)
{
    // Left unaccepted, the listener hangs up on the caller when this returns.
    if (EntrantesAbiertas() >= EntrantesMaximas)
        return;
    // Set before `Conversar` and cleared after it, or the next chat command would try to accept
    // this old request.
    ConexionEntrante = 1;
    SolicitudEntrante = solicitud;
    Conversar();
    ConexionEntrante = 0;
}

FrmConversar* Mensajeria::Conversar()
{
    // A `QPointer` turns null once its window is destroyed, so dead entries are dropped here
    // before the list grows.
    m_ventanas.removeIf([](const QPointer<FrmConversar>& v) { return v.isNull(); });
    auto* ventana = new FrmConversar;
    if (!m_primera)
        m_primera = ventana;
    m_ventanas.append(ventana);
    if (ConexionEntrante == 1)
        ventana->Aceptar(*Escucha, SolicitudEntrante);
    ventana->show();
    if (ConexionEntrante == 1) {
        // The user's work goes on: the chat window waits, inactive, until it is looked at.
        ventana->Texto->setFocus();
        if (m_principal) {
            m_principal->activateWindow();
            m_principal->setFocus();
        }
    } else {
        ventana->activateWindow();
        ventana->Texto->setFocus();
    }
    return ventana;
}

void Mensajeria::DescargarPrimera()
{
    if (m_primera)
        m_primera->close();
}

FrmConversar* Mensajeria::Primera() const
{
    return m_primera;
}

QList<FrmConversar*> Mensajeria::Ventanas() const
{
    QList<FrmConversar*> abiertas;
    for (const QPointer<FrmConversar>& ventana : m_ventanas)
        if (ventana && ventana->isVisible())
            abiertas.append(ventana);
    return abiertas;
}

int Mensajeria::EntrantesAbiertas() const
{
    // Closed windows do not count even if they still exist, since `Ventanas` lists only visible
    // ones.
    int entrantes = 0;
    for (FrmConversar* ventana : Ventanas())
        if (ventana->Entrante())
            ++entrantes;
    return entrantes;
}

void RegistrarVentanasMensajeria()
{
    RegistroVentanas::Registrar(u"FrmConversar"_s, [] {
        if (Mensajeria* mensajeria = Servicio<Mensajeria>::Actual())
            mensajeria->Conversar();
    });
}
