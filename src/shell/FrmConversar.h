#pragma once

#include <QString>
#include <QWidget>

#include "shell/SenalAtencion.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Winsock;
class WinsockEscucha;

/// A station chat window: one TCP conversation with another station, in plain text lines in
/// Windows-1252. Top-level, deleted when it is unloaded.
class FrmConversar : public QWidget
{
    Q_OBJECT

public:
    /// Loads the window: the station addresses, the stored sound setting.
    explicit FrmConversar(QWidget* parent = nullptr);
    ~FrmConversar() override;

    /// Takes the pending incoming call `solicitud` of `escucha`. False when it is gone.
    bool Aceptar(WinsockEscucha& escucha, quint32 solicitud);
    /// Whether the window took an incoming call.
    bool Entrante() const { return m_entrante; }

    /// Enter in `IpRemota`: calls the station named there.
    void Conectar();
    /// "Enviar", or Enter in `Texto`.
    void EnviarTexto();

    /// The transcript as received and sent, line ends as they travel (CR LF).
    QString Transcripcion() const { return m_transcripcion; }
    /// The caption without the attention flash.
    QString Caption() const { return m_caption; }
    SenalAtencion& Atencion() { return m_atencion; }
    bool VentanaActiva() const { return m_ventanaActiva; }

    /// Most bytes one receive event reads: the peer is not trusted.
    static constexpr qint64 LecturaMaxima = 64 * 1024;

    QComboBox* IpRemota = nullptr;
    QCheckBox* ChkSonido = nullptr;
    QPlainTextEdit* Mensajes = nullptr;
    QLineEdit* Texto = nullptr;
    QPushButton* Enviar = nullptr;
    QPushButton* CmdCerrar = nullptr;
    Winsock* Sock1 = nullptr;
    QTimer* Timer = nullptr;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void ConstruirControles();
    void PonerCaption(const QString& caption);
    void Agregar(const QString& texto);
    void Recibir();
    void CerroElOtro();
    void InvertirCaption();

    SenalAtencion m_atencion;
    QString m_caption;
    QString m_transcripcion;
    bool m_invertido = false;
    bool m_ventanaActiva = false;
    bool m_entrante = false;
    bool m_descargada = false;
};
