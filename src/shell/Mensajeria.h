#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class FrmConversar;
class QWidget;
class WinsockEscucha;

/// The station chat of the main window: the listener `Escucha` and the chat windows it
/// opens. Each window keeps its own state: the first one stays the main window's until it is
/// unloaded, and a call never goes to a window that is already talking.
class Mensajeria : public QObject
{
    Q_OBJECT

public:
    /// The chat of `principal`, the window that keeps the focus when a call comes in.
    /// Installed as `Servicio<Mensajeria>` while it lives.
    explicit Mensajeria(QWidget* principal);
    ~Mensajeria() override;

    /// Listens on the `dato` port `PuertoMensajeria`. Without a valid port nothing listens,
    /// and nothing is said. True when listening.
    bool Escuchar();

    /// The chat command: shows the first chat window, or a new one while the first is open.
    /// On an incoming call the new window takes the call and stays inactive.
    FrmConversar* Conversar();

    /// The main window closes: its first chat window is unloaded; the others stay.
    void DescargarPrimera();

    FrmConversar* Primera() const;
    /// The chat windows open now, in the order they opened.
    QList<FrmConversar*> Ventanas() const;

    /// Incoming chat windows open at once; a further call is hung up on.
    static constexpr int EntrantesMaximas = 10;

    WinsockEscucha* Escucha = nullptr;
    quint8 ConexionEntrante = 0;
    quint32 SolicitudEntrante = 0;

private:
    void AlSolicitar(quint32 solicitud);
    int EntrantesAbiertas() const;

    QWidget* m_principal;
    QPointer<FrmConversar> m_primera;
    QList<QPointer<FrmConversar>> m_ventanas;
};

/// Registers the chat window "FrmConversar": the chat command of the installed `Mensajeria`.
void RegistrarVentanasMensajeria();
